#include "controls/ToolbarButtonBase.h"

#include "app/KtModuleServices.h"
#include "controls/ControlMath.h"

#include <QMouseEvent>

ToolbarButtonBase::ToolbarButtonBase(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ToolbarButtonBase::open()
{
    if (m_opened)
        return;
    m_opened = true;
    const QImage backdrop = m_backdrop;
    m_backdrop = QImage();
    opened(backdrop);
}

bool ToolbarButtonBase::event(QEvent *e)
{
    if (e->type() == QEvent::Polish)
        open();
    return QWidget::event(e);
}

void ToolbarButtonBase::Reset()
{
    m_selected = false;
    m_over = false;
    update();
}

void ToolbarButtonBase::Set()
{
    m_selected = true;
    m_over = false;
    update();
}

void ToolbarButtonBase::enterEvent(QEnterEvent *)
{
    if (isEnabled())
        m_over = true;
    KtModule::enableMove = false;
    update();
}

void ToolbarButtonBase::leaveEvent(QEvent *)
{
    m_over = false;
    m_down = false;
    KtModule::enableMove = true;
    update();
}

void ToolbarButtonBase::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = true;
    if (isEnabled()) {
        m_down = true;
        m_over = true;
    }
    update();
}

void ToolbarButtonBase::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_held) {
        e->ignore();
        return;
    }
    const bool inside = isEnabled() && ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height());
    m_over = inside;
    m_down = inside;
    update();
}

void ToolbarButtonBase::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_held || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = false;
    if (ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height()))
        clicked();
    m_over = false;
    m_down = false;
    update();
}
