/*
 * Lets the user drag a control sideways with the left button. A press gives the pointer's x to
 * m_drag, a move while m_held is set asks it for a new left edge, and the release ends the drag
 * and raises Finisch. Both widgets share this path; they differ in what they paint and in the
 * events they keep from their parent.
 */
#include "controls/Splitter.h"

#include "app/KtColor.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

SplitterBase::SplitterBase(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The control's own cursor: shown over it and during its drag, and
    // nowhere else.
    setCursor(Qt::SplitHCursor);
}

int SplitterBase::pointerX(const QMouseEvent *e) const
{
    // Measured from the parent, because the control itself moves under the pointer during a drag.
    // With the parent's left edge at 100 and the pointer at 350.7, the result is 250. Rounding
    // down also holds for negative screen positions: -0.5 becomes -1, where a plain cast would
    // give 0.
    const int origin = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)).x() : 0;
    return int(std::floor(e->globalPosition().x())) - origin;
}

void SplitterBase::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = true;
    m_drag.press(pointerX(e));
}

void SplitterBase::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_held) {
        e->ignore();
        return;
    }
    // No value means no new position: the control stays and Moved is not raised.
    if (const std::optional<int> left = m_drag.drag(pointerX(e), x())) {
        move(*left, y());
        emit Moved();
    }
}

void SplitterBase::mouseReleaseEvent(QMouseEvent *e)
{
    // Letting go of another button leaves a running drag alone.
    if (!m_held || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = false;
    m_drag.release();
    emit Finisch();
}

Splitter::Splitter(QWidget *parent) : SplitterBase(parent)
{
    resize(12, 24);
}

void Splitter::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setPen(KtColor::KtbuttonColor());
    for (int x : {2, 5, 8})
        g.drawLine(x, 7, x, 17);
}

VSplit::VSplit(QWidget *parent) : SplitterBase(parent)
{
    resize(3, 100);
    setAcceptDrops(true);
}

void VSplit::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), KtColor::grey(127));
}

void VSplit::mouseMoveEvent(QMouseEvent *e)
{
    // The base ignores a move outside a drag; accepting afterwards overrides that, so the order
    // matters.
    SplitterBase::mouseMoveEvent(e);
    e->accept();
}

void VSplit::keyPressEvent(QKeyEvent *e) { e->accept(); }
void VSplit::keyReleaseEvent(QKeyEvent *e) { e->accept(); }
void VSplit::wheelEvent(QWheelEvent *e) { e->accept(); }
void VSplit::contextMenuEvent(QContextMenuEvent *e) { e->accept(); }

// Nothing can be dropped on the line, and the drag does not pass through it
// to the window behind.
void VSplit::dragEnterEvent(QDragEnterEvent *e)
{
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
}
void VSplit::dragMoveEvent(QDragMoveEvent *e)
{
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
}
void VSplit::dragLeaveEvent(QDragLeaveEvent *e) { e->accept(); }
void VSplit::dropEvent(QDropEvent *e)
{
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
}
