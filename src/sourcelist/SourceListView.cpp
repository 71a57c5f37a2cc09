/*
 * Hands painting and mouse input to handlers that the owner sets, and leaves Qt little more than
 * the opening and closing of folders. A repaint first lets the background handler fill the
 * viewport; the base view then calls drawRow, which goes straight to the delegate. A left press
 * beside the caption goes to QTreeView, while any other press asks CellClick first and reaches the
 * view only when that did not handle it. The contextual flag and the drag source hold only while
 * their press or drag lasts.
 */
#include "sourcelist/SourceListView.h"

#include "app/KtColor.h"
#include "controls/KeyCodes.h"
#include "controls/SourceListModel.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SourceListView::SourceListView(QWidget *parent) : ListBox(parent)
{
    setItemDelegate(new SourceListDelegate(this));
    setRootIsDecorated(true);
    setIndentation(14);
    // One measured row stands for all of them, which holds because the delegate's sizeHint gives a
    // fixed height.
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void SourceListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The owner paints the whole row; the view adds no selection look.
    QStyleOptionViewItem opt = option;
    // visualRect begins right of the indentation, at x 14 for a top row and 28 for a child; the
    // delegate works out the arrow's place from this left edge.
    opt.rect = visualRect(index);
    itemDelegate()->paint(painter, opt, index);
}

void SourceListView::paintEvent(QPaintEvent *event)
{
    // Must run before the base call, or it would cover the rows. The inner scope ends this painter
    // first, as a widget takes only one active painter at a time.
    if (CellBackgroundPaint) {
        // The area below the rows, as a cell beyond the last row.
        QPainter g(viewport());
        g.setClipRect(viewport()->rect());
        CellBackgroundPaint(g, ListCount(), 0);
    }
    ListBox::paintEvent(event);
}

void SourceListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The disclosure arrow left of a folder's caption opens and closes it.
    if (index.isValid() && at.x() < visualRect(index).left() && event->button() == Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // Set only around the CellClick call, so that IsContextualClick() answers for this press and
    // is false again afterwards.
    m_contextual = Keys::isContextClick(event->button());
    const int row = index.isValid() ? rowOf(index) : ListCount();
    const bool handled = CellClick && CellClick(row, 0, at.x(), at.y());
    m_contextual = false;
    if (!index.isValid() || handled || Keys::isContextClick(event->button()))
        return;
    QTreeView::mousePressEvent(event);
}

void SourceListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid() && at.x() < visualRect(index).left()) {
        QTreeView::mouseDoubleClickEvent(event);   // the arrow's own handling
        return;
    }
    // No row is required here, so a left double click below the rows is raised too.
    if (event->button() == Qt::LeftButton)
        emit DoubleClick();
}

void SourceListView::mouseMoveEvent(QMouseEvent *event)
{
    // Returning before the base call keeps Qt from extending the selection while the button is
    // held.
    if (event->buttons() & Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        emit MouseDrag(at.x(), at.y());
        return;
    }
    ListBox::mouseMoveEvent(event);
}

void SourceListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Set before the base call so that what it runs can already read dragSource(). A refused enter
    // clears it at once, since Qt then sends no leave or drop that would.
    m_dragSource = event->source();
    ListBox::dragEnterEvent(event);
    if (!event->isAccepted())
        m_dragSource = nullptr;
}

void SourceListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    ListBox::dragLeaveEvent(event);
    m_dragSource = nullptr;
}

void SourceListView::dropEvent(QDropEvent *event)
{
    ListBox::dropEvent(event);
    m_dragSource = nullptr;
}

// ---------------------------------------------------------------- delegate

void SourceListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const SourceListView *>(option.widget);
    if (!view)
        return;
    const auto *rows = qobject_cast<const SourceListModel *>(index.model());
    const int row = rows ? rows->rowOf(index) : view->rowOf(index);
    const QRect cell(0, 0, view->viewport()->width(), option.rect.height());
    painter->save();
    painter->translate(0, option.rect.top());
    painter->setClipRect(cell);
    if (view->CellBackgroundPaint)
        view->CellBackgroundPaint(*painter, row, index.column());
    if (index.model()->hasChildren(index)) {
        // The disclosure arrow in the indentation left of the caption.
        const QRectF box(option.rect.left() - view->indentation(), 0, view->indentation(), option.rect.height());
        // For a top row 20 high the box spans x 0 to 14, so the centre is (7, 10) and the open
        // arrow runs (3, 8), (11, 8), (7, 13).
        const QPointF c = box.center();
        QPainterPath arrow;
        if (view->isExpanded(index)) {
            arrow.moveTo(c.x() - 4, c.y() - 2);
            arrow.lineTo(c.x() + 4, c.y() - 2);
            arrow.lineTo(c.x(), c.y() + 3);
        } else {
            arrow.moveTo(c.x() - 2, c.y() - 4);
            arrow.lineTo(c.x() + 3, c.y());
            arrow.lineTo(c.x() - 2, c.y() + 4);
        }
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, KtColor::KtsystemGrayColor());
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    if (view->CellTextPaint)
        view->CellTextPaint(*painter, row, index.column(), option.rect.left(), 15);
    painter->restore();
}

QSize SourceListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), SourceListView::RowHeight);
}

void SourceListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    // A row rect from x 14, 186 wide and 20 high, gives an editor from x 44, 152 wide and 18 high.
    editor->setGeometry(option.rect.adjusted(30, 1, -4, -1));
}
