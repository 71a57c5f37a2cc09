/*
 * Tracks a press on a widget whose look is supplied by its owner. Mouse events pass through the
 * ClickTracker into m_pressed, each change asks for a repaint, and paintEvent hands the painter to
 * the Paint hook, or draws nothing when none is set.
 */
#include "controls/KtButton.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlMath.h"

#include <QMouseEvent>
#include <QPainter>

KtButton::KtButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool KtButton::event(QEvent *e)
{
    // Qt sends Polish before the first show, not when the window gains or loses activation, so the
    // flag stays true until setWinActive(false).
    if (e->type() == QEvent::Polish)
        m_winActive = true;
    return QWidget::event(e);
}

void KtButton::paintEvent(QPaintEvent *)
{
    if (!Paint)
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    Paint(this, g);
}

void KtButton::mousePressEvent(QMouseEvent *e)
{
    if (!m_click.press(e))
        return;
    m_pressed = true;
    update();
}

void KtButton::mouseMoveEvent(QMouseEvent *e)
{
    const auto inside = m_click.move(e, this);
    if (inside && *inside != m_pressed) {
        m_pressed = *inside;
        update();
    }
}

void KtButton::mouseReleaseEvent(QMouseEvent *e)
{
    const auto inside = m_click.release(e, this);
    if (!inside)
        return;
    // Cleared before Action, so the handler reads Pressed() as false. The button must outlive the
    // signal, because update() follows it.
    m_pressed = false;
    if (*inside)
        emit Action(this);
    update();
}

void KtButton::leaveEvent(QEvent *)
{
    m_pressed = false;
    update();
}

void KtButton::paintClose(QPainter &g) const
{
    g.setRenderHint(QPainter::Antialiasing);
    KtModule::DrawRetina(&g, KtModule::IcClose, 0, 0);
    if (isEnabled() && WinActive() && Pressed()) {
        g.setPen(Qt::NoPen);
        g.setBrush(KtColor::rgbt(32, 32, 32, 172));
        g.drawEllipse(rect());
    }
}
