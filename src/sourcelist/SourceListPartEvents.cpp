// The source list's events: the list made, clicks and their marks, the
// context menus and their commands, folders opened and closed, the
// selection, keys, double clicks, in-place renames and the painting of the
// rows. The rules live in sourcelist/SourceMarks, SourceMenus, SourceNodes
// and SourceTargets; these handlers apply them to the list and its state.

#include "sourcelist/SourceListPart.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "controls/ListBox.h"
#include "controls/SourceListModel.h"
#include "sourcelist/BookStore.h"
#include "sourcelist/SourceListPaint.h"
#include "sourcelist/SourceListView.h"
#include "sourcelist/SourceMarks.h"
#include "sourcelist/SourceMenus.h"
#include "sourcelist/SourceNodes.h"
#include "sourcelist/SourceTargets.h"
#include "tags/BookColorMenu.h"
#include "tags/TagRows.h"
#include "tags/TagText.h"
#include "texts/MenuRules.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPersistentModelIndex>
#include <optional>

using namespace SourceNodes;

namespace {

// Builds the menu from the items in their order and calls itself for submenus. An item's tag
// travels as the action's data, which SubListDBMenu turns back into a command once the user has
// chosen.
void fill(QMenu &menu, const QList<SourceMenus::Item> &items)
{
    for (const SourceMenus::Item &item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
        } else if (!item.submenu.isEmpty()) {
            // The new submenu belongs to its parent menu and is deleted with it.
            fill(*menu.addMenu(MenuRules::escapedCaption(item.caption)), item.submenu);
        } else {
            QAction *a = menu.addAction(MenuRules::escapedCaption(item.caption));
            a->setData(item.tag);
            // Only an item that is checked becomes checkable; the others are plain commands.
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            a->setEnabled(item.enabled);
            // Swatch 0 is a valid number; a negative one means no icon.
            if (item.swatch >= 0)
                a->setIcon(BookColorMenu::swatch(item.swatch));
        }
    }
}

} // namespace

// ---------------------------------------------------------------- the control

ListBox *SourceListPart::makeListDB()
{
    // The model is a child of the view, so it is deleted with it. ListDB and ListDBRows are both
    // set here, and the other methods rely on them.
    auto *view = new SourceListView;
    ListDBRows = new SourceListModel(view);
    view->setModel(ListDBRows);
    // The end of an in-place rename is handled once the editor has closed.
    ListDB = view;
    // The queued call runs after control returns to the event loop. Rows may come or go until
    // then: the persistent index follows its row, and if the row is removed it turns invalid and
    // the rename is dropped.
    connect(ListDBRows, &SourceListModel::captionEdited, this, [this](const QModelIndex &index) {
        const QPersistentModelIndex edited(index);
        QMetaObject::invokeMethod(
            this,
            [this, edited]() {
                if (edited.isValid())
                    ListDB_CellAction(ListDB, ListDBRows->rowOf(edited), SourceRow::Caption);
            },
            Qt::QueuedConnection);
    });
    return view;
}

// The list follows the open archive: its books, then its captions (the tags
// read their list themselves).
void SourceListPart::archiveOpened()
{
    // The books are read first because captionsRead writes into a row it has to find in the list.
    SubDBReadBook();
    captionsRead();
}

void SourceListPart::captionsRead()
{
    // Without a Categories row, or with an empty caption in the state, the list keeps the caption
    // it has.
    const int row = ListDBRows->firstRowWith(SourceRow::NodeKind, Categories);
    if (row != -1 && !m_state.Var_Category.isEmpty())
        ListDBRows->setCell(row, SourceRow::Caption, m_state.Var_Category);
}

QList<SourceRow> SourceListPart::rows() const
{
    return ListDBRows ? ListDBRows->sourceRows() : QList<SourceRow>();
}

// Gives no point when the list is missing, when the row has no visible rectangle, or when its
// centre is scrolled out of the viewport. A row cut off at the edge still counts while its centre
// shows.
std::optional<QPoint> SourceListPart::rowCentreOnScreen(int row) const
{
    if (!ListDB || !ListDB->model())
        return std::nullopt;
    const QRect r = ListDB->visualRect(ListDB->model()->index(row, 0));
    if (r.isEmpty() || !ListDB->viewport()->rect().contains(r.center()))
        return std::nullopt;
    return ListDB->viewport()->mapToGlobal(r.center());
}

// The row marked "1" is the one the document list is filtered by. The first such row in list order
// gives its code; without one the result is empty.
QString SourceListPart::filterBookCode() const
{
    for (const SourceRow &row : rows()) {
        if (row.cells[SourceRow::FilterMark] == QLatin1String("1"))
            return row.cells[SourceRow::NodeKind];
    }
    return QString();
}

int SourceListPart::ListDB_ListIndex() const
{
    if (!ListDB || !ListDB->selectionModel())
        return -1;
    // selectedRows reports a row only when all its columns are selected, which is why
    // ListDB_SetListIndex selects with the Rows flag.
    const QModelIndexList selected = ListDB->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : ListDBRows->rowOf(selected.first());
}

void SourceListPart::ListDB_SetListIndex(int row)
{
    if (!ListDB || !ListDB->selectionModel())
        return;
    const QModelIndex index = ListDBRows->indexOfRow(row);
    // A number that belongs to no row, such as -1, clears both the selection and the current row.
    if (!index.isValid()) {
        ListDB->selectionModel()->clear();
        return;
    }
    ListDB->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListDB->scrollTo(index);
}

bool SourceListPart::ListDB_Expanded(int row) const
{
    return ListDB && ListDB->isExpanded(ListDBRows->indexOfRow(row));
}

// Does nothing for a row that does not exist or is not a folder, so callers can pass a row without
// testing it first.
void SourceListPart::ListDB_SetExpanded(int row, bool expanded)
{
    const QModelIndex index = ListDBRows->indexOfRow(row);
    if (ListDB && index.isValid() && ListDBRows->isFolder(index))
        ListDB->setExpanded(index, expanded);
}

void SourceListPart::ListDB_Open(ListBox *list)
{
    // Documents dragged out of the document list arrive as files.
    list->setAcceptDrops(true);
    // An item view gets its drag events through the viewport, so accepting drops on the list alone
    // would not be enough.
    list->viewport()->setAcceptDrops(true);
    list->setDropIndicatorShown(false);
    // Lends the document list a lookup from book code to shown name. It captures this part, so it
    // may be called only while the part exists.
    m_links.setListBookNames([this](const QString &code) { return SubFolderText(code); });
}

// ---------------------------------------------------------------- clicks and menus

bool SourceListPart::ListDB_CellClick(ListBox *list, int row, int column, int x, int y)
{
    Q_UNUSED(column)
    Q_UNUSED(x)
    Q_UNUSED(y)
    const auto *view = qobject_cast<SourceListView *>(list);
    const bool contextual = view && view->IsContextualClick();
    if (row < 0 || row >= ListDBRows->ListCount())
        return false;
    // Clicking the selected row that already carries its mark lists nothing new.
    const bool reread = row != ListDB_ListIndex() || ListDBRows->Cell(row, SourceRow::FilterMark).isEmpty();
    // reread was worked out above because this call changes the selection and place() changes the
    // marks, the two things it depends on.
    ListDB_SetListIndex(row);
    // place() stands first so that it runs on every valid click, even when nothing has to be read
    // again.
    if (SourceMarks::place(*ListDBRows, row) && reread)
        m_links.readDocuments();
    ListDB->viewport()->update();
    if (!contextual)
        return false;
    return SubListDBMenu(list, row);
}

// Collects what is known of the clicked book, lets SourceMenus choose the items, shows them and
// runs the chosen command. The answer is false for a row out of range or a menu closed without a
// choice, and true when the row has no menu or a choice was handled.
bool SourceListPart::SubListDBMenu(ListBox *list, int row)
{
    if (!ListDBRows || row < 0 || row >= ListDBRows->ListCount())
        return false;
    const SourceRow clicked = ListDBRows->row(ListDBRows->indexOfRow(row));
    // clicked and code are copies, so they still describe the clicked row after a command has
    // rebuilt the list.
    const QString code = clicked.cells[SourceRow::NodeKind];
    SourceMenus::Book book;
    // Each lookup is made only for a code the map holds; otherwise book keeps its default. Colours
    // are compared by value: the test says whether a swatch number gives the book's current
    // colour.
    if (Var_Color.contains(code)) {
        const QColor current = Var_Color.value(code);
        book.isColour = [current](int number) { return BookColorMenu::colour(number) == current; };
    }
    if (Var_Option.contains(code))
        book.option = Var_Option.value(code);
    if (Var_Total.contains(code))
        book.total = Var_Total.value(code);
    book.company = m_state.Var_Company;
    book.reference = m_state.Var_Reference;
    book.category = m_state.Var_Category;
    const QList<SourceMenus::Item> items = SourceMenus::menuFor(clicked, book);
    if (items.isEmpty())
        return true;
    // The menu lives on the stack and owns its actions, so chosen is valid only until this method
    // returns.
    QMenu menu(m_links.window);
    fill(menu, items);
    QAction *chosen = m_links.popUp(menu, QCursor::pos());
    if (!chosen)
        return false;

    // The tag text splits into a word, which picks the branch below, and an argument, which the
    // colour and folder option branches read as a number.
    const MenuRules::Command command = MenuRules::command(chosen->data().toString());
    const QString &word = command.word;
    if (word == QLatin1String("Rename")) {
        // Editing starts on the selected row, which ListDB_CellClick has just set to the clicked
        // one. The typed name comes back later through captionEdited and ListDB_CellAction.
        list->edit(ListDBRows->indexOfRow(ListDB_ListIndex()));
    } else if (word == QLatin1String("HSV")) {
        // The books are read again only when the colour update reports success.
        if (SubUpdateBookColor(code, int(command.argument.toDouble())))
            SubDBReadBook();
    } else if (word == QLatin1String("VAL")) {
        // The open state is noted before SubDBReadBook reads the books again, and is given back to
        // the book's new row below.
        const bool expanded = ListDB_Expanded(row);
        Var_Option.insert(code, command.argument.toInt());
        const bool saved = SubDBSaveBook();
        SubDBReadBook();
        // Starts at 1, so row 0 is never looked at. The book is found again by its code because
        // its row number may have changed; older filter marks met on the way are cleared.
        for (int i = 1; i < ListDBRows->ListCount(); ++i) {
            if (ListDBRows->Cell(i, SourceRow::FilterMark) == SourceMarks::Filter)
                ListDBRows->setCell(i, SourceRow::FilterMark, QString());
            if (same(ListDBRows->Cell(i, SourceRow::NodeKind), code)) {
                ListDB_SetListIndex(i);
                // The mark is set before the folder opens because ListDB_ExpandRow ends by
                // selecting the first marked row.
                ListDBRows->setCell(i, SourceRow::FilterMark, SourceMarks::Filter.toString());
                ListDB_SetExpanded(i, expanded);
                m_links.readDocuments();
                // The documents are read again either way, but the archive counts as changed only
                // when the new option was stored.
                if (saved)
                    m_links.archiveChanged();
                break;
            }
        }
    } else if (word == QLatin1String("NoTotal") || word == QLatin1String("WithTotal")) {
        // The save takes no arguments, so the new flag has to be in Var_Total before it; the
        // earlier value is kept in case the save fails.
        const bool before = Var_Total.value(code);
        Var_Total.insert(code, word == QLatin1String("WithTotal"));
        if (SubDBSaveBook())
            m_links.archiveChanged();
        else
            Var_Total.insert(code, before);   // not stored: the flag stays as it was
        m_links.readDocuments();
    } else if (word == QLatin1String("AddFolder")) {
        m_links.addBook();
    } else if (word == QLatin1String("DelFolder")) {
        SubDeleteBook(code);
    } else if (word == QLatin1String("NoDelFolder")) {
        KtMsgDialog::Info(Languages::Cons_NoDelFolder(), Languages::Cons_NoDelFolderMsg());
    } else if (word == QLatin1String("DelTag")) {
        m_links.deleteTag(clicked.cells[SourceRow::Caption]);
    } else if (word == QLatin1String("EmptyTrash")) {
        m_links.emptyTrash();
    }
    return true;
}

// ---------------------------------------------------------------- folders

namespace {

// The rows of a folder as the archive gives them now; nullopt when they
// cannot be read.
std::optional<QList<SourceRow>> folderRows(const SourceListPart &m, Database &db, const QStringList &tags,
                                           const QString &kind, bool *fromDocuments = nullptr)
{
    // An empty list is a valid answer, a folder without rows, and differs from nullopt, which
    // means the read failed.
    QList<SourceRow> children;
    const int option = m.SubFolderValue(kind);
    // Set before anything is read, so the caller gets it even when the result is nullopt. It is
    // true for folders whose rows come from the archive, and false for tags, warranties and
    // contracts.
    if (fromDocuments)
        *fromDocuments = (option >= 1 && option <= 3) || same(kind, Categories) || same(kind, Period);
    // An option from 1 to 3 decides before the kind does; any other value falls through to the
    // fixed folders below.
    if (option >= 1 && option <= 3) {
        const auto values = BookStore::bookValues(db, kind, option);
        if (!values)
            return std::nullopt;
        children = bookChildren(kind, option, *values);
    } else if (same(kind, Categories)) {
        const auto values = BookStore::categories(db);
        if (!values)
            return std::nullopt;
        children = categoryChildren(*values);
    } else if (same(kind, Tags)) {
        children = tagChildren(tags);
    } else if (same(kind, Warranties)) {
        children = warrantyChildren();
    } else if (same(kind, Contracts)) {
        children = contractChildren();
    } else if (same(kind, Period)) {
        const auto years = BookStore::years(db);
        if (!years)
            return std::nullopt;
        children = yearChildren(*years, m.Today().year());
    }
    return children;
}

// Whether two lists of rows select alike: same captions, conditions and values.
bool sameRows(const QList<SourceRow> &a, const QList<SourceRow> &b)
{
    // Equal sizes keep b[i] in range in the loop.
    if (a.size() != b.size())
        return false;
    // Rows are compared position by position, so the same rows in another order count as
    // different. Marks and counts are left out: a row that differs only in those is no reason to
    // rebuild a folder.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].cells[SourceRow::Caption] != b[i].cells[SourceRow::Caption]
            || a[i].cells[SourceRow::FilterClause] != b[i].cells[SourceRow::FilterClause] || a[i].values != b[i].values)
            return false;
    }
    return true;
}

} // namespace

// Fills the folder from the archive when it has no rows, counts the documents and moves the
// selection back to the filter row. With the archive closed or the read failed the folder opens
// empty, and the next opening tries again.
void SourceListPart::ListDB_ExpandRow(ListBox *list, int row)
{
    Q_UNUSED(list)
    const QModelIndex folder = ListDBRows->indexOfRow(row);
    if (!folder.isValid())
        return;
    // A folder opens empty; one that holds its rows already keeps them.
    QList<SourceRow> children;
    if (m_state.db.isOpen())
        children = folderRows(*this, m_state.db, m_links.tags(), ListDBRows->Cell(row, SourceRow::NodeKind))
                       .value_or(QList<SourceRow>());
    // Without this test a folder that already has its rows would show each of them twice.
    if (ListDBRows->rowCount(folder) == 0)
        ListDBRows->appendRows(children, folder);
    m_links.countDocuments();
    ListDB_SetListIndex(SourceMarks::firstMarked(*ListDBRows, SourceMarks::Filter));
}

// Brings the open folders up to date after the documents changed. Each is read again and rebuilt
// only when its rows differ, and a mark on one of its rows is carried over. Closed folders need
// nothing, as they are read when opened.
void SourceListPart::SubRefreshFolders()
{
    if (!ListDB || !ListDBRows || !m_state.db.isOpen())
        return;
    const QStringList tags = m_links.tags();
    // The folders are collected first because the loop below adds and removes rows. Persistent
    // indexes keep pointing at the right folder while that happens.
    QList<QPersistentModelIndex> folders;
    for (const QModelIndex &i : ListDBRows->rowsInOrder()) {
        if (ListDB->isExpanded(i) && ListDBRows->rowCount(i) > 0)
            folders << i;
    }
    bool changed = false;
    bool reread = false;
    for (const QPersistentModelIndex &folder : folders) {
        // A folder inside another is gone once the outer one has been rebuilt.
        if (!folder.isValid())
            continue;
        bool fromDocuments = false;
        const auto fresh = folderRows(*this, m_state.db, tags, ListDBRows->row(folder).cells[SourceRow::NodeKind],
                                      &fromDocuments);
        // A failed read keeps the old rows; an empty but successful one goes on and may clear the
        // folder.
        if (!fromDocuments || !fresh)
            continue;
        QList<SourceRow> now;
        QString markedCaption, mark;
        // Copies the rows shown now for the comparison, and notes the caption and mark of a marked
        // one, since both are lost when the children are removed. If several are marked, the last
        // one counts.
        for (int c = 0; c < ListDBRows->rowCount(folder); ++c) {
            const SourceRow r = ListDBRows->row(ListDBRows->index(c, 0, folder));
            now << r;
            if (!r.cells[SourceRow::FilterMark].isEmpty()) {
                markedCaption = r.cells[SourceRow::Caption];
                mark = r.cells[SourceRow::FilterMark];
            }
        }
        // Leaving an unchanged folder alone spares its marks, counts and selection.
        if (sameRows(now, *fresh))
            continue;
        changed = true;
        ListDBRows->removeChildren(folder);
        ListDBRows->appendRows(*fresh, folder);
        ListDB->expand(folder);
        if (mark.isEmpty())
            continue;
        // The mark stays on the row of the same caption, else the folder takes it.
        int to = -1;
        for (int c = 0; c < ListDBRows->rowCount(folder) && to < 0; ++c) {
            if (ListDBRows->row(ListDBRows->index(c, 0, folder)).cells[SourceRow::Caption] == markedCaption)
                to = c;
        }
        // With the mark on "2021" and fresh rows "2023" and "2021", to is 1 and the second row
        // gets the mark. With only "2023" left, to stays -1 and the folder takes it; the filter is
        // then wider, so the documents must be read again.
        if (to >= 0) {
            ListDBRows->setCell(ListDBRows->index(to, 0, folder), SourceRow::FilterMark, mark);
        } else {
            ListDBRows->setCell(folder, SourceRow::FilterMark, mark);
            reread = true;
        }
    }
    if (!changed)
        return;
    // The selected row may have been among those removed, so the selection is put back on the
    // filter row.
    ListDB_SetListIndex(SourceMarks::firstMarked(*ListDBRows, SourceMarks::Filter));
    // While the filter row kept its caption only the counts are renewed; otherwise the documents
    // are listed anew.
    if (reread)
        m_links.readDocuments();
    else
        m_links.countDocuments();
}

// Closing a folder drops its rows, so that the next opening reads them afresh: ListDB_ExpandRow
// fills only a folder without rows.
void SourceListPart::ListDB_CollapseRow(ListBox *list, int row)
{
    Q_UNUSED(list)
    const QModelIndex folder = ListDBRows->indexOfRow(row);
    if (!folder.isValid())
        return;
    // A mark of a child goes to the folder before the children go.
    const bool reread = SourceMarks::handOver(*ListDBRows, row);
    ListDBRows->removeChildren(folder);
    if (reread)
        m_links.readDocuments();
    // Selected last, when the mark is in its final place and no child row is left to be chosen.
    ListDB_SetListIndex(SourceMarks::firstMarked(*ListDBRows, SourceMarks::Filter));
}

// ---------------------------------------------------------------- selection, keys, double click, rename

void SourceListPart::ListDB_Change(ListBox *list)
{
    Q_UNUSED(list)
    if (m_links.page() == 1)
        m_links.showPage(0);
    // The page is asked for again instead of using an else, because the call above may just have
    // switched from page 1 to page 0, and then the preview has to be read too.
    if (m_links.page() == 0)
        m_links.readPreview();
}

bool SourceListPart::ListDB_KeyDown(ListBox *list, const QString &key)
{
    Q_UNUSED(list)
    if (key == QString(QChar(27)))
        m_links.clearSearch();
    // Whichever key was pressed, the focus is handed on through m_links; this is not the part's
    // own focusList, which focuses the source list.
    m_links.focusList();
    return false;
}

// Works on the selected row, as the event brings no row number. On page 2 the row fills the entry
// form; on other pages a double click opens or closes the folder.
void SourceListPart::ListDB_DoubleClick(ListBox *list)
{
    Q_UNUSED(list)
    const int row = ListDB_ListIndex();
    if (row < 0)
        return;
    if (m_links.page() != 2) {
        ListDB_SetExpanded(row, !ListDB_Expanded(row));
        return;
    }
    // The row is copied before the folder opens, because opening can add rows and move the
    // selection.
    const SourceRow clicked = ListDBRows->row(ListDBRows->indexOfRow(row));
    ListDB_SetExpanded(row, true);
    m_links.fillEntryForm(SourceTargets::entryFill(clicked, SubFolderValue(clicked.cells[SourceRow::NodeKind])));
}

// Finishes an in-place rename. By now the caption cell holds the typed text, so each refusal or
// failed save has to write the former name back. Rows that are neither books nor tags are left as
// they are.
void SourceListPart::ListDB_CellAction(ListBox *list, int row, int column)
{
    Q_UNUSED(list)
    if (column != SourceRow::Caption || row < 0 || row >= ListDBRows->ListCount())
        return;
    const QString menu = ListDBRows->Cell(row, SourceRow::MenuKind);
    const QString caption = ListDBRows->Cell(row, SourceRow::Caption);
    if (same(menu, BookMenu)) {
        const QString code = ListDBRows->Cell(row, SourceRow::NodeKind);
        const QString name = caption.trimmed();
        // Another book's name, whatever its letter case, is taken.
        bool taken = false;
        // A blank name skips the loop and so is never taken. The book's own code is passed over,
        // so "Home" may become "home"; if another book is called "Home", " home " is refused.
        for (auto it = Var_Book.constBegin(); it != Var_Book.constEnd() && !name.isEmpty(); ++it) {
            if (!same(it.key(), code) && it.value().trimmed().compare(name, Qt::CaseInsensitive) == 0)
                taken = true;
        }
        if (taken) {
            QApplication::beep();
            // Var_Book is still untouched here, so SubFolderText gives the name from before the
            // edit.
            ListDBRows->setCell(row, SourceRow::Caption, SubFolderText(code));
            return;
        }
        // SubDBSaveBook gets no arguments, so the new name has to be in Var_Book before the call.
        // The old one is kept to undo that if the save fails.
        const QString before = Var_Book.value(code);
        Var_Book.insert(code, name);
        ListDBRows->setCell(row, SourceRow::Caption, SubFolderText(code));
        if (SubDBSaveBook()) {
            m_links.refreshBookPopup();
            m_links.archiveChanged();
            return;
        }
        // Not stored: the book keeps its name.
        Var_Book.insert(code, before);
        ListDBRows->setCell(row, SourceRow::Caption, SubFolderText(code));
        return;
    }
    if (same(menu, TagMenu)) {
        // The old name comes from its own cell because the edit has already overwritten the
        // caption.
        const QString old = ListDBRows->Cell(row, SourceRow::TagName);
        // A blank name, or one holding the tag separator, is no tag; the name
        // of another tag is taken (a change of letter case only is not). The
        // tag's own name given back is kept whole, however long it is.
        const QString wanted = caption.trimmed() == old.trimmed() ? old.trimmed() : TagText::cleanTag(caption);
        // A name from the list is allowed when it equals the old one under TagText::same, so that
        // the tag does not collide with itself.
        const bool refused = wanted.isEmpty()
                             || (TagText::listHolds(m_links.tags(), wanted) && !TagText::same(wanted, old));
        if (refused) {
            QApplication::beep();
            ListDBRows->setCell(row, SourceRow::Caption, old);
            return;
        }
        if (!m_links.renameTag(caption, old))
            ListDBRows->setCell(row, SourceRow::Caption, old);
    }
}

void SourceListPart::ListDB_MouseDrag(ListBox *list, int x, int y)
{
    Q_UNUSED(list)
    Q_UNUSED(x)
    Q_UNUSED(y)
}

// ---------------------------------------------------------------- painting

namespace {

// The cell being painted: the painter is clipped to it, its top left at 0, 0.
QRect cellOf(ListBox *list, const QPainter &g)
{
    // The clip can have fractional edges; toAlignedRect rounds outwards, so a width of 199.5 from
    // 0 becomes 200 and no edge pixel is left unpainted.
    if (g.hasClipping())
        return g.clipBoundingRect().toAlignedRect();
    // Without a clip the cell is taken to be as wide as the viewport and one row high.
    return QRect(0, 0, list->viewport()->width(), SourceListView::RowHeight);
}

// Gathered anew for each paint call, so a change of theme, focus or drag target shows at the next
// repaint without anything being kept in step.
SourceListPaint::State paintState(const SourceListPart &m, bool showDBName, const QString &openDB)
{
    SourceListPaint::State s;
    s.dark = KtColor::KtdarkMode();
    s.active = KtModule::AppActive;
    s.enabled = m.ListDB && m.ListDB->isEnabled();
    s.dragTarget = m.DragedOnFolder;
    s.showDBName = showDBName;
    s.openDB = openDB;
    // A pointer into the part, not a copy: the state must not outlive the part.
    s.bookIcons = s.dark ? &m.Var_IconDark : &m.Var_Icon;
    s.font = m.ListDB ? m.ListDB->font() : QFont();
    return s;
}

} // namespace

bool SourceListPart::ListDB_CellBackgroundPaint(ListBox *list, QPainter &g, int row, int column)
{
    Q_UNUSED(column)
    SourceListPaint::background(g, cellOf(list, g), *ListDBRows, row, paintState(*this, m_links.showDBName(), m_state.LastOpenDB));
    return true;
}

bool SourceListPart::ListDB_CellTextPaint(ListBox *list, QPainter &g, int row, int column, int x, int y)
{
    Q_UNUSED(column)
    SourceListPaint::foreground(g, cellOf(list, g), *ListDBRows, row, x, y, paintState(*this, m_links.showDBName(), m_state.LastOpenDB));
    return true;
}

// Rebuilds the rows of an open Tags folder from the new tag list, then settles which row carries
// the filter mark and is selected. Without a current row nothing is done.
void SourceListPart::showTagRows(const QStringList &tags, bool selectTagsFolder)
{
    if (!ListDB || !ListDBRows || !ListDB->currentIndex().isValid())
        return;
    auto rowsOf = [this](const QList<QModelIndex> &indexes) {
        QList<TagRows::Row> rows;
        rows.reserve(indexes.size());
        for (const QModelIndex &i : indexes) {
            const SourceRow r = ListDBRows->row(i);
            rows << TagRows::Row{r.cells[SourceRow::Caption], r.cells[SourceRow::NodeKind],
                                 r.cells[SourceRow::FilterMark]};
        }
        return rows;
    };
    // The marked tag is noted before the rebuild, which removes its row and the mark with it.
    const TagRows::Marked marked = TagRows::markedTagRow(rowsOf(ListDBRows->rowsInOrder()));
    // The open Tags folder gets one row per tag of the new list; a closed
    // one gets its rows when it is opened.
    for (const QModelIndex &i : ListDBRows->rowsInOrder()) {
        if (ListDBRows->row(i).cells[SourceRow::NodeKind] != TagRows::TagsFolder)
            continue;
        // A folder that is closed but still holds rows is rebuilt as well, since ListDB_ExpandRow
        // would keep the outdated ones.
        if (ListDB->isExpanded(i) || ListDBRows->rowCount(i) > 0) {
            const QPersistentModelIndex folder(i);
            ListDBRows->removeChildren(folder);
            for (const QString &tag : tags)
                ListDBRows->appendRow(TagRows::tagRow(tag), folder);
            ListDB->expand(folder);
        }
        // The rebuild has changed the rows, so the remaining indexes of this loop must not be
        // used.
        break;
    }
    // Read afresh after the rebuild. rows is made from indexes in the same order, so one position
    // addresses the same row in both.
    const QList<QModelIndex> indexes = ListDBRows->rowsInOrder();
    QList<TagRows::Row> rows = rowsOf(indexes);
    const int chosen = TagRows::chosenRow(rows, marked, selectTagsFolder);
    // A negative result means that no row has to be chosen; the marks then stay as they are.
    if (chosen >= 0) {
        TagRows::markOnly(rows, chosen);
        for (int i = 0; i < indexes.size(); ++i)
            ListDBRows->setCell(indexes[i], SourceRow::FilterMark, rows[i].mark);
        ListDB->setCurrentIndex(indexes[chosen]);
    } else if (!ListDB->currentIndex().isValid()) {
        // The selected tag row went with the rebuild: the filter row is selected again.
        for (int i = 0; i < indexes.size(); ++i) {
            if (rows[i].mark == QLatin1String("1")) {
                ListDB->setCurrentIndex(indexes[i]);
                break;
            }
        }
    }
}

// Makes the book's row the filter row and the current one, and clears the mark "1" from the others
// in the same pass. Marks with another value stay. If no row has the code, the old filter mark is
// still cleared and nothing is selected.
void SourceListPart::markBookRow(const QString &code)
{
    if (!ListDB || !ListDBRows)
        return;
    for (const QModelIndex &i : ListDBRows->rowsInOrder()) {
        const SourceRow row = ListDBRows->row(i);
        const bool book = row.cells[SourceRow::NodeKind] == code;
        if (book) {
            ListDBRows->setCell(i, SourceRow::FilterMark, QStringLiteral("1"));
            ListDB->setCurrentIndex(i);
        } else if (row.cells[SourceRow::FilterMark] == QLatin1String("1")) {
            ListDBRows->setCell(i, SourceRow::FilterMark, QString());
        }
    }
}

// Gives the caption of the first row marked "1", or an empty text when there is no list or no such
// row.
QString SourceListPart::markedCaption() const
{
    if (!ListDBRows)
        return QString();
    for (const SourceRow &row : ListDBRows->sourceRows()) {
        if (row.cells[SourceRow::FilterMark] == QLatin1String("1"))
            return row.cells[SourceRow::Caption];
    }
    return QString();
}

// ---------------------------------------------------------------- the list page's counts

QList<QPersistentModelIndex> SourceListPart::rowPlaces() const
{
    // Persistent places stay tied to their rows, so a count that arrives after the list has
    // changed can still be put on the right one.
    QList<QPersistentModelIndex> places;
    if (ListDBRows) {
        for (const QModelIndex &i : ListDBRows->rowsInOrder())
            places.append(i);
    }
    return places;
}

SourceRow SourceListPart::rowAt(const QModelIndex &place) const
{
    return ListDBRows ? ListDBRows->row(place) : SourceRow();
}

// Writes only the count cell, which sameRows does not compare, so a new count never makes a folder
// look outdated.
void SourceListPart::showRowCount(const QModelIndex &place, const QString &count)
{
    if (ListDBRows)
        ListDBRows->setCell(place, SourceRow::NodeCount, count);
}

void SourceListPart::repaintRows()
{
    if (ListDB)
        ListDB->viewport()->update();
}
