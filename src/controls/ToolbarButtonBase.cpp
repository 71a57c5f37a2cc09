/*
 * Tracks the hover, held and selected states of a button and repaints when they may have changed.
 * Mouse events pass through m_click, whose answer tells whether the pointer is inside; a subclass
 * supplies opened() and clicked().
 */
#include "controls/ToolbarButtonBase.h"

#include "app/KtModuleServices.h"

ToolbarButtonBase::ToolbarButtonBase(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ToolbarButtonBase::open()
{
    if (m_opened)
        return;
    // Set before opened() runs, so a nested call returns at once.
    m_opened = true;
    const QImage backdrop = m_backdrop;
    m_backdrop = QImage();
    opened(backdrop);
}

bool ToolbarButtonBase::event(QEvent *e)
{
    // The opening waits for this event because opened() is pure virtual and cannot be reached from
    // the base constructor.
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
    // Cleared for a disabled button too; leaveEvent sets it again.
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
    if (!m_click.press(e))
        return;
    if (isEnabled()) {
        m_down = true;
        m_over = true;
    }
    update();
}

void ToolbarButtonBase::mouseMoveEvent(QMouseEvent *e)
{
    const auto in = m_click.move(e, this);
    if (!in)
        return;
    const bool inside = isEnabled() && *in;
    m_over = inside;
    m_down = inside;
    update();
}

void ToolbarButtonBase::mouseReleaseEvent(QMouseEvent *e)
{
    const auto in = m_click.release(e, this);
    if (!in)
        return;
    // clicked() runs before the hover and held states are cleared.
    if (*in)
        clicked();
    m_over = false;
    m_down = false;
    update();
}
