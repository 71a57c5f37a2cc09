/*
 * Two tree widgets for choosing currencies: a personal list the user reorders, its top row in
 * bold, and a sortable catalogue that rows are dragged out of. The personal list treats its own
 * drags as row moves and foreign text as a copy handed to a hook. Hooks may be left empty; the
 * boolean ones decide whether the default handling still runs. Neither widget keeps codes apart
 * from its items: column 0 is read back each time.
 */
#include "prefs/CurrencyLists.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Row 0 of the personal list is the default currency: drawn in bold.
class FirstRowBold : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The row is tested at each paint, so after a move the bold follows whichever code is now on
    // top, with no item to update.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(index.row() == 0);
    }
};

// A row that can be moved but takes no other row into itself.
QTreeWidgetItem *codeItem(const QString &code)
{
    auto *item = new QTreeWidgetItem(QStringList{code});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    return item;
}

void commonLook(QTreeWidget *list)
{
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setDropIndicatorShown(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    list->header()->setStretchLastSection(true);
}

} // namespace

CurrencyPersonalList::CurrencyPersonalList(QWidget *parent) : QTreeWidget(parent)
{
    commonLook(this);
    setColumnCount(1);
    setItemDelegate(new FirstRowBold(this));
    // Rows move within the list only; text comes in from anywhere.
    setDragEnabled(true);
    setAcceptDrops(true);
    // This mode makes the base class refuse drags from elsewhere, hence the overridden drag events
    // below that let foreign text in.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    // A click on the heading never sorts: the order is the user's.
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    // A drop between two rows is a drop on the root, so the root must accept drops while the rows
    // refuse them.
    invisibleRootItem()->setFlags(invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);
}

QStringList CurrencyPersonalList::codes() const
{
    QStringList result;
    for (int i = 0; i < topLevelItemCount(); ++i)
        result << topLevelItem(i)->text(0);
    return result;
}

void CurrencyPersonalList::setCodes(const QStringList &codes)
{
    clear();
    for (const QString &code : codes)
        addTopLevelItem(codeItem(code));
}

void CurrencyPersonalList::appendCode(const QString &code)
{
    addTopLevelItem(codeItem(code));
}

QList<int> CurrencyPersonalList::selectedRows() const
{
    QList<int> rows;
    for (const QTreeWidgetItem *item : selectedItems())
        rows << indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
    // selectedItems() promises no row order; ascending rows can be walked backwards to remove them
    // without shifting those still to come.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList CurrencyPersonalList::mimeTypes() const
{
    // The base type stays first because the model encodes dragged rows under the first type
    // listed.
    return QTreeWidget::mimeTypes() << QStringLiteral("text/plain");
}

void CurrencyPersonalList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this) {
        QTreeWidget::dragEnterEvent(event);
    } else if (event->mimeData()->hasText()) {
        // accept() rather than acceptProposedAction() keeps the copy set here, so a source
        // proposing a move is not told to delete its text.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CurrencyPersonalList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == this) {
        QTreeWidget::dragMoveEvent(event);
    } else if (event->mimeData()->hasText()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CurrencyPersonalList::dropEvent(QDropEvent *event)
{
    if (event->source() == this) {
        if (DragReorderRows && DragReorderRows()) {
            // True means the hook dealt with the rows. Ignoring the event ends the drag without a
            // move; after an accepted one the view would remove the dragged rows itself.
            event->ignore();
            return;
        }
        QTreeWidget::dropEvent(event);
        return;
    }
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // No row is inserted here: without the hook, dropped text is accepted but changes nothing.
    if (DropObject)
        DropObject(event->mimeData()->text());
}

void CurrencyPersonalList::keyPressEvent(QKeyEvent *event)
{
    if (KeyDown && KeyDown(event->key())) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

CurrencyCatalogueList::CurrencyCatalogueList(QWidget *parent) : QTreeWidget(parent)
{
    commonLook(this);
    setColumnCount(2);
    setColumnWidth(0, 50);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // A click on a heading sorts the catalogue by that column.
    header()->setSectionsClickable(true);
    // Section -1 marks no column: until a heading is clicked the rows stay in the order they were
    // added.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        const bool same = header()->sortIndicatorSection() == column;
        const Qt::SortOrder order = same && header()->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        header()->setSortIndicator(column, order);
        sortItems(column, order);
    });
}

QStringList CurrencyCatalogueList::selectedCodes() const
{
    QStringList codes;
    // Walking the rows yields the codes as displayed, top to bottom, whatever order they were
    // selected in.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            codes << topLevelItem(i)->text(0);
    return codes;
}

void CurrencyCatalogueList::startDrag(Qt::DropActions supportedActions)
{
    // A hook returning false cancels the drag before it begins; without a hook it starts.
    if (!DragRow || DragRow())
        QTreeWidget::startDrag(supportedActions);
}
