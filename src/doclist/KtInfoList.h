#pragma once
// KtInfoList: the floating bubble that lists a title and one total per
// currency, with an arrow on its lower edge pointing at the spot it was
// opened for. It hides itself 450 ms after Hide unless PopUp comes first,
// and swallows every click on it.

#include <QImage>
#include <QString>
#include <QWidget>

class ControlCanvas;
class QPainter;
class QTimer;

class KtInfoList : public QWidget
{
    Q_OBJECT
public:
    explicit KtInfoList(QWidget *parent = nullptr);

    QString myTitle;
    QString myInfo;      // lines "CODE|amount" joined by "\n"
    int arrowPos = 0;    // the arrow's offset from the centre (the body moves the other way)

    QTimer *TimerClose = nullptr;
    ControlCanvas *CanvasInfo = nullptr;

    // Shows the bubble so that its arrow marks x and its lower edge lies on
    // y (coordinates of the parent); a pending close is cancelled. The
    // bubble grows wider than designed when its title or a row would not
    // fit on one line.
    void PopUp(const QString &title, const QString &info, int x, int y, int arrowPos);
    // Hides the bubble when the close delay has passed.
    void Hide();
    void TimerClose_Action();
    void CanvasInfo_Paint(QPainter &g);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void placeCanvas();
    // The width the title and rows need (at least the designed one).
    int textWidth() const;

    // The bubble's shadow, made again when its size or arrow changes.
    QImage m_shadow;
    QSize m_shadowSize;
    int m_shadowArrow = 0;
};
