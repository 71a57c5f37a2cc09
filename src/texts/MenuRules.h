#pragma once
// Window-free rules of the menus: the key equivalents as Qt key texts, the
// entries of the two generated submenus (books and categories), the enabled
// state of the entries at a menu update of the main window, and the captions
// and tags of every menu, the context menus too.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Database;

namespace MenuRules {

// A key equivalent written with the menu's modifier names ("Cmd+Shift+S",
// "Cmd+Control+F", or a bare key such as "1", which takes the command
// modifier) as a portable Qt key text: Cmd becomes Ctrl, Control becomes Meta,
// Option becomes Alt. Empty stays empty.
QString portableShortcut(const QString &menuShortcut);

// A caption shown as plain text: "&" marks no shortcut, so it is doubled.
QString escapedCaption(const QString &plainText);

// The menu bar's titles, in bar order, as captions that show the same text
// with a keyboard mnemonic each (Alt and the letter opens the menu): the
// "&" goes before the title's first letter when no earlier title took that
// letter, else before its first letter that no title took and that begins
// no other title (an accented initial counts as its plain letter). Only the
// letters A to Z and digits serve, as every keyboard types them; letters
// compare without case. A title left without a free letter gets none.
QStringList mnemonicCaptions(const QStringList &plainTitles);

// A menu entry's tag split at its first "|" into the command word and its
// argument ("HSV|16" gives "HSV" and "16", "A|b|c" gives "A" and "b|c", a
// tag without "|" gives itself and the empty text).
struct Command {
    QString word;
    QString argument;
};
Command command(const QString &tag);

// One entry of a generated submenu.
struct GeneratedItem {
    QString text; // shown as plain text
    QString tag;  // book code, "CAT", "DELCAT" or empty for the separator
    bool checked = false;
    bool separator = false;
};

// The state of the document list the generated entries depend on.
struct ListSelection {
    int selCount = 0;     // selected rows
    int listIndex = -1;   // current row, -1 for none
    QString currentBook;  // column 0 of the current row (book code)
    QString currentCategory; // column 3 of the current row
    // One document chosen: the only case in which entries carry a check mark.
    bool single() const { return selCount == 1 && listIndex != -1; }
};

// Book submenu: one entry per book (code, name), in the order given; the
// document's own book is checked when exactly one document is selected.
QList<GeneratedItem> bookItems(const QList<std::pair<QString, QString>> &books, const ListSelection &list);

// Category submenu: one "CAT" entry per category, then a separator and the
// entry that removes the category ("DELCAT", captioned removeCaption). Empty
// when there are no categories or the first one is empty.
QList<GeneratedItem> categoryItems(const QStringList &categories, const ListSelection &list,
                                   const QString &removeCaption);

// The categories in use, grouped, from the open archive; empty when the
// database is not open or the query fails.
QStringList categoriesInUse(Database &db);

// What the main window's menu update needs to know.
struct MainWindowState {
    bool dontDisplayMsg = false; // the user has silenced some messages
    int selCount = 0;
    int listIndex = -1;
    int mainPage = 0;            // 0 list, 1 document view, 2 entry form
    bool listHasFocus = false;   // the document list has the keyboard focus
    bool addEnabled = true;      // toolbar buttons Add, Edit, Delete
    bool editEnabled = false;
    bool deleteEnabled = false;
    bool archiveOpen = true;     // an archive is open: its trash can be emptied
};

// Enabled state of the entries the main window decides, by entry name. The
// main window's own rules come first; while the document list has the focus
// its rules then decide the entries both set, so the result never depends on
// the order in which a toolkit would run two update steps.
QHash<QString, bool> mainWindowEnabling(const MainWindowState &state);

// Entries the preferences window disables while it is frontmost.
QHash<QString, bool> preferencesEnabling();

} // namespace MenuRules
