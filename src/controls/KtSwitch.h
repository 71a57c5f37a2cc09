#pragma once
// An on/off switch: a rounded track with a 30-pixel knob that slides to the
// right end when on and to the left end when off, 10 pixels every 20 ms. The
// track left of the knob takes the owner's colour and shows "Oui" while on;
// the right part is grey and shows "Non" while off. A click toggles it.

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>

class KtSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit KtSwitch(QWidget *parent = nullptr);

    // The state itself and the knob position; setting them directly starts
    // no animation and raises nothing.
    bool isON() const { return m_isOn; }
    void setIsON(bool on) { m_isOn = on; }
    int PosX() const { return m_posX; }
    void setPosX(int x) { m_posX = x; }

    bool Value() const { return m_isOn; }
    // Takes the state and lets the knob slide to its end; no event.
    void setValue(bool on);

    QTimer *TimerSwitch() { return &m_timer; }
    // One step of the knob animation.
    void TimerSwitch_Action();

    // At every paint, with the default on-colour; the owner may replace it.
    std::function<void(QColor &)> ActiveColor;
    // Declared for owners that colour the track; the switch never asks it.
    std::function<void(QColor &)> BackgroundColor;

signals:
    // After a click has toggled the switch.
    void ValueChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    bool m_isOn = false;
    int m_posX = 0;
    QTimer m_timer;
};
