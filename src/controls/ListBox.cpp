/*
 * Shows rows of text cells and offers painting, keys, clicks and row moves to the owner's handlers
 * before the tree view's own handling. Public calls take a row number, which indexOfRow() and
 * rowOf() turn into a model index and back by the rows as shown, so expanding a branch renumbers
 * the rows below it. AddRow(), setCell() and setCellCheck() write under m_filling, which keeps
 * their changes from raising CellAction. Widths are kept as text and applied by fitColumns()
 * whenever the widths or the column count are set.
 */
#include "controls/ListBox.h"

#include "controls/KeyCodes.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

// Paints a cell: the owner's background or the list's, the list's tick box,
// then the owner's text or the list's.
class ListBoxDelegate : public QStyledItemDelegate
{
public:
    explicit ListBoxDelegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    // Works in layers: the owner's background, then the style's item without its text, then the
    // text. With neither paint handler set, the standard delegate does the whole job.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!m_list->CellBackgroundPaint && !m_list->CellTextPaint) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const int row = m_list->rowOf(index);
        const int column = index.column();
        const QRect cell = o.rect;
        // Gives the owner a painter whose origin is the cell's corner. The clip is set after the
        // translation because it is read in the moved coordinates, and restore() undoes both
        // whatever the handler changed.
        const auto inCell = [&](const std::function<bool()> &draw) {
            p->save();
            p->translate(cell.topLeft());
            p->setClipRect(QRect(QPoint(0, 0), cell.size()));
            const bool taken = draw();
            p->restore();
            return taken;
        };

        const bool ownBackground = m_list->CellBackgroundPaint
                                   && inCell([&]() { return m_list->CellBackgroundPaint(*p, row, column); });
        // The style would fill the row's brush or the selection over what the owner has just
        // painted, so both are taken out of the option.
        if (ownBackground) {
            o.backgroundBrush = Qt::NoBrush;
            o.state &= ~QStyle::State_Selected;
        }
        // The text is lifted out so that the style draws the tick box and ground but no text; it
        // is drawn below, once the owner has had the chance to do it.
        const QString text = o.text;
        o.text.clear();
        const QWidget *widget = o.widget;
        QStyle *style = widget ? widget->style() : m_list->style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, widget);
        if (m_list->CheckOutline.isValid() && (o.features & QStyleOptionViewItem::HasCheckIndicator)) {
            // Over the style's outline, on the same pixels (its box is the
            // indicator's rectangle less one pixel, on pixel centres).
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, widget);
            p->save();
            p->setRenderHint(QPainter::Antialiasing, true);
            p->translate(0.5, 0.5);
            p->setPen(QPen(m_list->CheckOutline, 1));
            p->setBrush(Qt::NoBrush);
            p->drawRect(box.adjusted(0, 0, -1, -1));
            p->restore();
        }

        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &o, widget);
        // The highlighted text colour is meant for the selection's ground, so it is used only
        // where that ground has not been replaced by the owner's.
        const QPalette::ColorRole role =
            (option.state & QStyle::State_Selected) && !ownBackground ? QPalette::HighlightedText : QPalette::Text;
        // The handler gets the text's left edge and baseline inside the cell: a text area 2 pixels
        // below the cell's top with an ascent of 11 gives y = 13.
        const bool ownText = m_list->CellTextPaint && inCell([&]() {
            p->setPen(o.palette.color(role));
            return m_list->CellTextPaint(*p, row, column, textRect.left() - cell.left(),
                                         textRect.top() - cell.top() + o.fontMetrics.ascent());
        });
        if (!ownText) {
            const QString shown = o.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
            style->drawItemText(p, textRect, int(o.displayAlignment), o.palette, true, shown, role);
        }
    }

private:
    ListBox *m_list;
};

ListBox::ListBox(QWidget *parent) : QTreeView(parent), m_rows(new QStandardItemModel(0, 1, this))
{
    setModel(m_rows);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt reports moves with no button held only when tracking is on, and MouseMove depends on
    // them.
    setMouseTracking(true);
    setItemDelegate(new ListBoxDelegate(this));
    // Reports changes such as a tick or an edit by the user. A write through rows() outside
    // m_filling is reported as well.
    connect(m_rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!m_filling)
            emit CellAction(rowOf(item->index()), item->column());
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) { emit ExpandRow(rowOf(index)); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) { emit CollapseRow(rowOf(index)); });
}

// Change hangs on the selection model, which the base call replaces, so the connection has to be
// made after that call.
void ListBox::setModel(QAbstractItemModel *rows)
{
    // A model brings its own selection model.
    QTreeView::setModel(rows);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() { emit Change(); });
}

// The count changes first because fitColumns() goes over the columns the model has by then.
void ListBox::setColumnCount(int count)
{
    m_rows->setColumnCount(count);
    fitColumns();
}

int ListBox::ColumnCount() const
{
    return model() ? model()->columnCount() : 0;
}

// Makes one item for each column, at least one, with the text in column 0 and the others empty.
// The new row goes to the end of the list's own model, even while an owner's model is shown.
void ListBox::AddRow(const QString &text)
{
    m_filling = true;
    QList<QStandardItem *> cells;
    for (int c = 0; c < std::max(1, m_rows->columnCount()); ++c) {
        auto *item = new QStandardItem(c == 0 ? text : QString());
        // Rows move between rows, never into one another.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
        item->setSizeHint(QSize(0, m_rowHeight));
        cells.append(item);
    }
    m_rows->appendRow(cells);
    m_filling = false;
}

// Clearing the selection before the removal makes Change go out while the row still exists, with
// ListIndex() already -1. A row number out of range does nothing.
void ListBox::RemoveRow(int row)
{
    const QModelIndex index = indexOfRow(row);
    if (!index.isValid())
        return;
    // The selected (or current) row goes without a neighbour taking its
    // place: the view would choose one by itself, and the owner would take
    // that for the user's choice.
    if (QItemSelectionModel *chosen = selectionModel()) {
        if (chosen->isRowSelected(index.row(), index.parent()))
            clearSelection();
        // The current index may stand in any column, so both sides are brought to column 0 before
        // they are compared.
        if (chosen->currentIndex().isValid() && chosen->currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0))
            chosen->clearCurrentIndex();
    }
    model()->removeRow(index.row(), index.parent());
}

// Removes rows but keeps the columns, which the model's clear() would drop too.
void ListBox::DeleteAllRows()
{
    m_rows->removeRows(0, m_rows->rowCount());
}

// Counts by walking down the view, so children of a collapsed row are left out: two top rows, the
// first with three children, count 5 when it is expanded and 2 when it is not.
int ListBox::ListCount() const
{
    int n = 0;
    for (QModelIndex i = model() ? model()->index(0, 0) : QModelIndex(); i.isValid(); i = indexBelow(i))
        ++n;
    return n;
}

// Steps down from the first row, so the cost grows with the row number. A negative row, or one
// past the end, gives an invalid index, which the callers test for.
QModelIndex ListBox::indexOfRow(int row, int column) const
{
    if (row < 0 || !model())
        return QModelIndex();
    QModelIndex i = model()->index(0, 0);
    for (int n = 0; i.isValid() && n < row; ++n)
        i = indexBelow(i);
    return i.isValid() ? i.siblingAtColumn(column) : QModelIndex();
}

int ListBox::rowOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    // The list's own rows are flat.
    if (model() == m_rows)
        return index.row();
    // The walk goes down column 0, so an index from another column would match nothing without
    // this step.
    const QModelIndex target = index.siblingAtColumn(0);
    int n = 0;
    for (QModelIndex i = model()->index(0, 0); i.isValid(); i = indexBelow(i), ++n) {
        if (i == target)
            return n;
    }
    return -1;
}

// Reads the selection, not the current index, so a row that is current but not selected does not
// count.
int ListBox::ListIndex() const
{
    const QModelIndexList chosen = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return chosen.isEmpty() ? -1 : rowOf(chosen.first());
}

void ListBox::setListIndex(int row)
{
    const QModelIndex index = indexOfRow(row);
    if (!index.isValid()) {
        clearSelection();
        return;
    }
    setCurrentIndex(index);
}

// Cells past the model's columns are stored on the row's first cell, each under its own role: with
// 3 columns, cell 5 is found under Qt::UserRole + 105.
QString ListBox::Cell(int row, int column) const
{
    const QModelIndex first = indexOfRow(row);
    if (!first.isValid() || column < 0)
        return QString();
    if (column < model()->columnCount(first.parent()))
        return first.siblingAtColumn(column).data().toString();
    return first.data(HiddenCellRole + column).toString();
}

// The column count decides where a cell is stored, so set it before filling: a text stored as cell
// 1 of a one-column list is not found by Cell() once the list has three columns.
void ListBox::setCell(int row, int column, const QString &text)
{
    const QModelIndex first = indexOfRow(row);
    if (!first.isValid() || column < 0)
        return;
    m_filling = true;
    if (column < model()->columnCount(first.parent()))
        model()->setData(first.siblingAtColumn(column), text);
    else
        model()->setData(first, text, HiddenCellRole + column);
    m_filling = false;
}

// A cell that has no tick state reads as 0, which is unchecked; a partly checked one also gives
// false.
bool ListBox::CellCheck(int row, int column) const
{
    const QModelIndex index = indexOfRow(row, column);
    return index.isValid() && index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ListBox::setCellCheck(int row, int column, bool checked)
{
    const QModelIndex index = indexOfRow(row, column);
    if (!index.isValid())
        return;
    m_filling = true;
    // The user can tick an item only with this flag. An owner's model has no such items and must
    // report the flag itself.
    if (QStandardItem *item = model() == m_rows ? m_rows->itemFromIndex(index) : nullptr)
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    model()->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    m_filling = false;
}

// Widths may come before the columns exist; setColumnCount() applies them again.
void ListBox::setColumnWidths(const QString &widths)
{
    m_widths = widths.split(QLatin1Char(','));
    fitColumns();
}

void ListBox::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        if (QStandardItem *item = m_rows->item(r))
            item->setSizeHint(QSize(0, height));
    }
}

int ListBox::RowFromXY(int x, int y) const
{
    return rowOf(indexAt(QPoint(x, y)));
}

// With "*,0,60" on four columns, the first stretches, the second is hidden, the third is 60 pixels
// wide and the fourth, having no entry, stretches too. A number before a star has no effect.
// Hidden columns stay in the model, so Cell() still reads them.
void ListBox::fitColumns()
{
    QHeaderView *head = header();
    // Otherwise the last column would take the spare width even when it has a width in pixels.
    head->setStretchLastSection(false);
    for (int c = 0; c < ColumnCount(); ++c) {
        const QString w = m_widths.value(c).trimmed();
        if (w == QLatin1String("0")) {
            setColumnHidden(c, true);
            continue;
        }
        // Brings back a column that earlier widths had hidden.
        setColumnHidden(c, false);
        if (w.isEmpty() || w.endsWith(QLatin1Char('*'))) {
            head->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            head->setSectionResizeMode(c, QHeaderView::Interactive);
            setColumnWidth(c, w.toInt());
        }
    }
}

void ListBox::focusInEvent(QFocusEvent *e)
{
    QTreeView::focusInEvent(e);
    emit GotFocus();
}

// A key whose text comes out empty is not offered to the owner. A key the owner takes does not
// reach the view, so it moves no selection.
void ListBox::keyPressEvent(QKeyEvent *e)
{
    if (KeyDown) {
        const QString key = Keys::text(e->key(), e->text());
        if (!key.isEmpty() && KeyDown(key))
            return;
    }
    QTreeView::keyPressEvent(e);
}

// The owner gets the point relative to the cell: a press at (45, 40) in a cell starting at (30,
// 36) arrives as (15, 4). When the owner takes it, the view does not see the press and the
// selection stays.
void ListBox::mousePressEvent(QMouseEvent *e)
{
    if (CellClick && e->button() == Qt::LeftButton) {
        const QPoint at = e->position().toPoint();
        const QModelIndex index = indexAt(at);
        if (index.isValid()) {
            const QRect cell = visualRect(index);
            if (CellClick(rowOf(index), index.column(), at.x() - cell.left(), at.y() - cell.top()))
                return;
        }
    }
    QTreeView::mousePressEvent(e);
}

void ListBox::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    if (e->buttons() & Qt::LeftButton)
        emit MouseDrag(at.x(), at.y());
    else
        emit MouseMove(at.x(), at.y());
    QTreeView::mouseMoveEvent(e);
}

// DoubleClick carries no row and is raised for the empty area below the rows too.
void ListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTreeView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DoubleClick();
}

void ListBox::leaveEvent(QEvent *e)
{
    emit MouseExit();
    QTreeView::leaveEvent(e);
}

// A menu appears only if the handler returns true and has put something in it. The menu lives on
// the stack, so actions it owns are gone after ContextualMenuAction returns and must not be kept.
void ListBox::contextMenuEvent(QContextMenuEvent *e)
{
    if (!ConstructContextualMenu)
        return;
    QMenu base(this);
    const QPoint at = viewport()->mapFrom(this, e->pos());
    if (!ConstructContextualMenu(&base, at.x(), at.y()) || base.isEmpty())
        return;
    if (QAction *hit = base.exec(e->globalPos()); hit && ContextualMenuAction)
        ContextualMenuAction(hit);
}

void ListBox::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->source() == this) {
        QTreeView::dragEnterEvent(e);
        return;
    }
    if (DragEnter && DragEnter(e->mimeData(), int(e->dropAction()))) {
        e->ignore();
        return;
    }
    // A leave event brings no data, so the pointer is kept here for DragExit. The list does not
    // own it, and it is cleared when the drag leaves or drops.
    m_dragData = e->mimeData();
    e->acceptProposedAction();
}

void ListBox::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->source() == this) {
        QTreeView::dragMoveEvent(e);
        return;
    }
    const QPoint at = e->position().toPoint();
    int row = RowFromXY(at.x(), at.y());
    // A top-level row has an invalid parent index, for which rowOf() gives -1.
    int parentRow = row >= 0 ? rowOf(indexOfRow(row).parent()) : -1;
    int location = 0;
    if (DragOverRow && DragOverRow(at.x(), at.y(), e->mimeData(), int(e->dropAction()), row, parentRow, location))
        e->ignore();
    else
        e->acceptProposedAction();
}

void ListBox::dragLeaveEvent(QDragLeaveEvent *e)
{
    emit DragExit(m_dragData, 0);
    m_dragData = nullptr;
    QTreeView::dragLeaveEvent(e);
}

// Data from elsewhere is only announced to the owner. A drag of the list's own row is offered to
// DragReorderRows first and otherwise moved by the view.
void ListBox::dropEvent(QDropEvent *e)
{
    const QPoint at = e->position().toPoint();
    if (e->source() != this) {
        const int row = RowFromXY(at.x(), at.y());
        const int parentRow = row >= 0 ? rowOf(indexOfRow(row).parent()) : -1;
        emit DropObjectOnRow(at.x(), at.y(), e->mimeData(), int(e->dropAction()), row, parentRow, 0);
        m_dragData = nullptr;
        e->acceptProposedAction();
        return;
    }
    // Single selection makes the selected row the dragged one.
    const int oldPosition = ListIndex();
    int newPosition = RowFromXY(at.x(), at.y());
    // A drop below the last row means the end: with rows 0 to 4 the new position is 5.
    if (newPosition < 0)
        newPosition = ListCount();
    if (DragReorderRows && DragReorderRows(newPosition, oldPosition)) {
        // Ending the drag without a move keeps the view from removing the dragged row after the
        // owner has dealt with it.
        e->ignore();
        return;
    }
    QTreeView::dropEvent(e);
}

void ListBox::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Read before the base call, which may move the current index to the next or previous cell.
    // CellLostFocus follows a cancelled edit as well.
    const QModelIndex index = currentIndex();
    QTreeView::closeEditor(editor, hint);
    if (index.isValid())
        emit CellLostFocus(rowOf(index), index.column());
}
