#pragma once
// Busy indicator: one picture turned about its centre in steps of 22.5
// degrees every 100 ms while on; nothing is drawn while off. The picture's
// shapes are drawn in the palette's window-text colour.

#include <QImage>
#include <QTimer>
#include <QWidget>

class KtSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit KtSpinner(QWidget *parent = nullptr);

    void ON();
    void OFF();
    bool isOn() const { return m_isEnabled; }
    double angle() const { return m_myPos; }
    QTimer *timer() { return &m_timer; }
    // One tick of the rotation.
    void TimerAction();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_myPic;
    QImage m_inked; // m_myPic in m_ink
    QColor m_ink;
    QTimer m_timer;
    double m_myPos = 0;
    bool m_isEnabled = false;
};
