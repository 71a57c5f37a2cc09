#pragma once
// The menus of the document list as data: the context menu of its rows (the
// document menu, or the trash menu when the current document is in the
// trash), the menu of its column header, the database files documents may
// be copied into, the column a copy entry copies, and the texts the copy
// commands put on the clipboard (a chosen entry's tag splits by
// MenuRules::command). The window turns the entries into a
// menu and runs the chosen command.
//
// Entries that do not apply are left out, never disabled. Texts from the
// documents are captions as they are; the window shows them as plain text.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

namespace ListMenus {

enum class Icon { None, Book, Bookmark, Database };

struct Entry
{
    QString caption;
    QString tag;             // command word, or word "|" argument; empty for headings and separators
    Icon icon = Icon::None;
    QString book;            // the book code of a book icon
    bool checked = false;
    bool separator = false;
    bool submenu = false;    // a heading whose entries are children (there may be none)
    QString fileName;        // the archive file a "CopyTo" entry copies into, as listed
    QList<Entry> children;
};

// Another archive of the database folder that documents can be copied into.
struct CopyTarget
{
    QString caption;   // the file name before its ".vellumrydb"
    QString fileName;  // the file of the database folder, as listed
};

// What the context menu is built from.
struct RowMenuInput
{
    int selCount = 0;
    QStringList current;            // cells of the current row (the first selected)
    QString clickedBook;            // cell 0 of the clicked row
    QString clickedCategory;        // cell 3 of the clicked row
    QList<std::pair<QString, QString>> books;   // code and name, in the books' order
    QStringList categories;         // the categories in use (none: no category submenu)
    QString categoryCaption;        // the user's caption of the category field
    QList<CopyTarget> targets;      // none: no copy-to submenu
};

// The trash menu when the current row's document is in the trash (cell 13
// "X"), else the document menu.
QList<Entry> rowMenu(const RowMenuInput &input);

// The header menu of the renamable columns: rename, then the hide entries of
// columns 3, 5, 7 and 8, checked while hidden (hidden is indexed by column).
QList<Entry> headerMenu(const QString &categoryCaption, const QString &date2Caption,
                        const std::array<bool, 13> &hidden);

// The command word of a copy-field entry ("CopyComp" …) as the column it
// copies (1 to 6); 0 for any other word.
int copiedColumn(const QString &word);

// The data of the selected documents: the headings of columns 1 to 8, then
// per row a line feed and its cells 1 to 8, all joined by tabs.
QString selectedDataText(const QStringList &headings, const QList<QStringList> &rows);

} // namespace ListMenus
