#include "sourcelist/SourceListView.h"

#include "app/KtColor.h"
#include "controls/KeyCodes.h"
#include "controls/SourceListModel.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SourceListView::SourceListView(QWidget *parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setIndentation(14);
    setItemDelegate(new SourceListDelegate(this));
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAnimated(false);
    viewport()->setAutoFillBackground(false);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &i) {
        if (m_rows)
            emit openRow(m_rows->rowOf(i));
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &i) {
        if (m_rows)
            emit closeRow(m_rows->rowOf(i));
    });
}

void SourceListView::setRows(SourceListModel *rows)
{
    m_rows = rows;
    setModel(rows);
    for (int c = 1; c < SourceRow::CellCount; ++c)
        setColumnHidden(c, true);
}

int SourceListView::ListIndex() const
{
    if (!m_rows || !selectionModel())
        return -1;
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : m_rows->rowOf(selected.first());
}

void SourceListView::setListIndex(int row)
{
    if (!m_rows || !selectionModel())
        return;
    const QModelIndex index = m_rows->indexOfRow(row);
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

bool SourceListView::isExpandedRow(int row) const
{
    return m_rows && isExpanded(m_rows->indexOfRow(row));
}

void SourceListView::setExpandedRow(int row, bool expanded)
{
    if (!m_rows)
        return;
    const QModelIndex index = m_rows->indexOfRow(row);
    if (index.isValid() && m_rows->isFolder(index))
        setExpanded(index, expanded);
}

void SourceListView::editRow(int row)
{
    if (m_rows)
        edit(m_rows->indexOfRow(row));
}

int SourceListView::rowAt(const QPoint &point) const
{
    if (!m_rows)
        return 0;
    const QModelIndex index = indexAt(point);
    return index.isValid() ? m_rows->rowOf(index) : m_rows->ListCount();
}

void SourceListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The owner paints the whole row; the view adds no selection look.
    QStyleOptionViewItem opt = option;
    opt.rect = visualRect(index);
    itemDelegate()->paint(painter, opt, index);
}

void SourceListView::paintEvent(QPaintEvent *event)
{
    if (paintBackground && m_rows) {
        // The area below the rows.
        QPainter g(viewport());
        paintBackground(g, viewport()->rect(), m_rows->ListCount());
    }
    QTreeView::paintEvent(event);
}

void SourceListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // The disclosure arrow left of a folder's caption opens and closes it.
    if (index.isValid() && pos.x() < visualRect(index).left() && event->button() == Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const bool contextual = Keys::isContextClick(event->button());
    const int row = rowAt(pos);
    const QPoint inList = viewport()->mapTo(this, pos);
    const bool handled = cellClick && cellClick(row, 0, inList.x(), inList.y(), contextual);
    if (!index.isValid() || handled || contextual)
        return;
    QTreeView::mousePressEvent(event);
}

void SourceListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && pos.x() < visualRect(index).left()) {
        QTreeView::mouseDoubleClickEvent(event);   // the arrow's own handling
        return;
    }
    if (event->button() == Qt::LeftButton && doubleClick)
        doubleClick();
}

void SourceListView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    if (mouseDrag) {
        const QPoint inList = viewport()->mapTo(this, event->position().toPoint());
        mouseDrag(inList.x(), inList.y());
    }
}

void SourceListView::keyPressEvent(QKeyEvent *event)
{
    const QString key = Keys::text(event->key(), event->text());
    if (keyDown && !key.isEmpty() && keyDown(key)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void SourceListView::dragEnterEvent(QDragEnterEvent *event)
{
    m_dragTaken = accepts && accepts(event->mimeData(), event->source());
    if (!m_dragTaken || (dragEnter && dragEnter(event->mimeData(), event->proposedAction()))) {
        m_dragTaken = false;
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SourceListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dragTaken) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    int row = rowAt(pos);
    int parentRow = m_rows ? m_rows->parentRow(row) : -1;
    int location = 0;
    const QPoint inList = viewport()->mapTo(this, pos);
    if (dragOverRow && dragOverRow(inList.x(), inList.y(), event->mimeData(), event->proposedAction(), row, parentRow,
                                   location)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SourceListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_dragTaken && dragExit)
        dragExit(nullptr, Qt::IgnoreAction);
    m_dragTaken = false;
    event->accept();
}

void SourceListView::dropEvent(QDropEvent *event)
{
    if (!m_dragTaken) {
        event->ignore();
        return;
    }
    m_dragTaken = false;
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    const int parentRow = m_rows ? m_rows->parentRow(row) : -1;
    const QPoint inList = viewport()->mapTo(this, pos);
    event->acceptProposedAction();
    if (dropOnRow)
        dropOnRow(inList.x(), inList.y(), event->mimeData(), event->proposedAction(), row, parentRow, 0);
}

void SourceListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit listIndexChanged();
}

// ---------------------------------------------------------------- delegate

void SourceListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const SourceListView *>(option.widget);
    if (!view || !view->rows())
        return;
    const int row = view->rows()->rowOf(index);
    const QRect cell(0, option.rect.top(), view->viewport()->width(), option.rect.height());
    painter->save();
    if (view->paintBackground)
        view->paintBackground(*painter, cell, row);
    if (view->rows()->hasChildren(index)) {
        // The disclosure arrow in the indentation left of the caption.
        const QRectF box(option.rect.left() - view->indentation(), option.rect.top(), view->indentation(),
                         option.rect.height());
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
    if (view->paintText)
        view->paintText(*painter, cell, row, option.rect.left(), option.rect.top() + 15);
    painter->restore();
}

QSize SourceListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), SourceListView::RowHeight);
}

void SourceListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    editor->setGeometry(option.rect.adjusted(30, 1, -4, -1));
}
