#include "controls/KtButton.h"

#include "controls/ControlMath.h"

#include <QMouseEvent>
#include <QPainter>

KtButton::KtButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool KtButton::event(QEvent *e)
{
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
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = true;
    m_pressed = true;
    update();
}

void KtButton::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_held) {
        e->ignore();
        return;
    }
    const bool inside = ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height());
    if (inside != m_pressed) {
        m_pressed = inside;
        update();
    }
}

void KtButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_held || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = false;
    m_pressed = false;
    if (ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height()))
        emit Action(this);
    update();
}

void KtButton::leaveEvent(QEvent *)
{
    m_pressed = false;
    update();
}
