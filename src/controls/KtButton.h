#pragma once
// A push button that draws nothing of its own: it keeps Pressed while held
// with the pointer inside and raises Action on a release inside. The owner
// paints it through the Paint hook, reading Pressed and WinActive.

#include <QWidget>

#include "controls/ClickTracker.h"
#include <functional>

class KtButton : public QWidget
{
    Q_OBJECT
public:
    explicit KtButton(QWidget *parent = nullptr);

    bool Pressed() const { return m_pressed; }
    void setPressed(bool pressed) { m_pressed = pressed; }
    // True once the button has opened (its window was first shown).
    bool WinActive() const { return m_winActive; }
    void setWinActive(bool active) { m_winActive = active; }

    std::function<void(KtButton *, QPainter &)> Paint;
    // Paints the round close icon of a title band, with a dark disc about
    // a third opaque over it while held down in an active window.
    void paintClose(QPainter &g) const;

signals:
    void Action(KtButton *sender);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    bool m_pressed = false;
    bool m_winActive = false;
    ClickTracker m_click;
};
