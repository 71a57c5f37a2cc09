// The menus of the document list: the context menu of its
// rows with the commands it offers, and its column header (sorting, the
// header menu that renames a field caption or hides a column).

#include "commands/CommandsPart.h"

#include "app/KtColor.h"
#include "app/WindowState.h"
#include "commands/ListCommandRules.h"
#include "commands/ListMenuWidgets.h"
#include "commands/ListMenus.h"
#include "databases/DatabasesPart.h"
#include "doclist/ListRowStore.h"
#include "doclist/ListSearchMenu.h"
#include "doclist/ListTypes.h"
#include "tags/TagsPart.h"
#include "texts/Languages.h"
#include "texts/MenuRules.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

namespace {

// Copies all the cells of a row, column 0 included, so an index into the result is the column
// number.
QStringList cellsOf(const DocumentListRows &list, int row)
{
    // The row is held in a local so that begin() and end() below belong to the same object.
    const ListRow cells = list.row(row);
    return QStringList(cells.cells.begin(), cells.cells.end());
}

// Pops the menu up where the mouse is (through the window's seam); the
// entry chosen, if any.
std::optional<ListMenuWidgets::Chosen> popUp(const CommandsPart::Links &m, const QList<ListMenus::Entry> &entries)
{
    QMenu menu(m.window);
    // The icon callback borrows the links by reference, which holds because they outlive this
    // call. It picks the book icon for the dark or light mode in force as the menu is filled.
    ListMenuWidgets::fill(menu, entries, [&m](const ListMenus::Entry &e) {
        return ListMenuWidgets::entryIcon(e, [&m](const QString &book) { return m.bookIcon(book, KtColor::KtdarkMode()); });
    });
    const QPoint at = QCursor::pos();
    return ListMenuWidgets::chosen(m.popUp(menu, at));
}

} // namespace

// Two rows matter here: the clicked one, passed in, and the list's current one. The menu is built
// from both, and most commands then act on the current row or the selection. The Sub... commands
// put their own questions.
void CommandsPart::KtListItems_CellClick(KtListBox *, int row)
{
    const DocumentListRows &list = m_links.documents;
    if (!m_links.contextualPress())
        return;
    // Without a current row there is no document for the menu.
    const int current = list.currentRow();
    if (current < 0)
        return;

    // The book and category come from the clicked row, while the cells in "current" come from the
    // current row; the two can differ.
    ListMenus::RowMenuInput in;
    in.selCount = list.selectedCount();
    in.current = cellsOf(list, current);
    in.clickedBook = list.cell(row, 0);
    in.clickedCategory = list.cell(row, 3);
    in.books = m_links.books();
    in.categories = MenuRules::categoriesInUse(m_state.db);
    in.categoryCaption = m_state.Var_Category;
    for (const QString &name : m_links.otherArchives())
        in.targets.append({ListSearchMenu::caption(name), name});

    const auto chosen = popUp(m_links, ListMenus::rowMenu(in));
    if (!chosen)
        return;
    // Only the command word is lowered, to match the literals below; the argument keeps its case,
    // as it is stored as the book code.
    const MenuRules::Command command = MenuRules::command(chosen->tag);
    const QString word = command.word.toLower();
    const QString currentId = list.cell(current, ListRow::KeyColumn);

    // Column 0 means that the word is no copy command, so the chain goes on.
    if (const int column = ListMenus::copiedColumn(word)) {
        QGuiApplication::clipboard()->setText(list.cell(current, column));
    } else if (word == QLatin1String("display")) {
        // Selecting the clicked row can move the current row, so the key is read again from
        // currentRow() instead of taken from currentId.
        m_links.selectListRow(row);
        m_links.viewDocument(list.cell(list.currentRow(), ListRow::KeyColumn));
    } else if (word == QLatin1String("edit")) {
        m_links.editDocument(currentId);
    } else if (word == QLatin1String("open")) {
        m_links.openDocument(currentId);
    } else if (word == QLatin1String("copymeta")) {
        QStringList headings;
        // Headings 1 to 8 pair with mid(1, 8) below, which skips cell 0: the first entry of both
        // is column 1, the last column 8.
        for (int c = 1; c <= 8; ++c)
            headings << m_links.listHeading(c);
        QList<QStringList> rows;
        for (const int r : list.selectedRows())
            rows << cellsOf(list, r).mid(1, 8);
        QGuiApplication::clipboard()->setText(ListMenus::selectedDataText(headings, rows));
    } else if (word == QLatin1String("print")) {
        m_links.printDocuments();
    } else if (word == QLatin1String("export")) {
        m_links.exportDocuments();
    } else if (word == QLatin1String("copyto")) {
        // The file as listed, not a name made again from the caption.
        m_links.copyTo(chosen->fileName);
    } else if (word == QLatin1String("remove")) {
        // SubConfirmDel takes its document from the record ID unless several are selected, so the
        // ID must be set first.
        m_links.setRecordId(currentId);
        SubConfirmDel();
    } else if (word == QLatin1String("group")) {
        SubGroupItems();
    } else if (word == QLatin1String("recover")) {
        SubRecoverTrash();
    } else if (word == QLatin1String("delfromtrash")) {
        SubConfirmDelFromTrash();
    } else if (word == QLatin1String("emptytrash")) {
        SubConfirmEmptyTrash();
    } else if (word == QLatin1String("cat")) {
        SubUpdateCategory(chosen->caption);
    } else if (word == QLatin1String("delcat")) {
        SubUpdateCategory(QString());
    } else if (word == QLatin1String("tag")) {
        m_links.editTags();
    } else if (word == QLatin1String("doctyp")) {
        SubUpdateTypeAll(command.argument);
    }
}

// The sort is built afresh from the two arguments, and an empty one is handed on as well.
void CommandsPart::KtListItems_HeaderPressed(KtListBox *, int column, bool descending)
{
    ListSort sort;
    sort.column = column;
    sort.descending = descending;
    if (sort.isEmpty())
        sort.clear();
    m_links.setSort(sort);
}

void CommandsPart::KtListItems_HeaderMenu(KtListBox *, int column, int x, int y)
{
    // This range also guards the index into the five captions below.
    if (column < 1 || column > 5)
        return;
    m_links.hideRename();
    // A reference, so the toggle below changes the window's own flags before they are saved.
    std::array<bool, 13> &ListHideColumn = m_links.hiddenColumns();
    const auto chosen = popUp(m_links, ListMenus::headerMenu(m_state.Var_Category, m_state.Var_Date2, ListHideColumn));
    if (!chosen)
        return;

    if (chosen->tag.compare(QLatin1String("Rename"), Qt::CaseInsensitive) == 0) {
        const QString heading = m_links.listHeading(column);
        const QPoint at = m_links.listPointInWindow(QPoint(x, y));
        const QString answer = m_links.renameHeading(column, heading, at);
        // Without an accepted caption nothing is changed or saved.
        const std::optional<QString> caption = ListCommandRules::renamedCaption(answer, column, heading);
        if (!caption)
            return;
        // The order must follow the list's columns: column 3 gives captions[2], the category
        // caption.
        QString *const captions[] = {&m_state.Var_Company, &m_state.Var_Reference, &m_state.Var_Category,
                                     &m_state.Var_Date, &m_state.Var_Date2};
        *captions[column - 1] = *caption;
        m_links.saveCaptions();
    } else if (const int hidden = ListCommandRules::hiddenColumnOfTag(chosen->tag)) {
        // The column comes from the chosen entry, not from the header pressed. Flipping the flag
        // lets the same entry hide a column and show it again.
        ListHideColumn[size_t(hidden)] = !ListHideColumn[size_t(hidden)];
        m_links.saveHiddenColumns();
    }
}
