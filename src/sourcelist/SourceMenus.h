#pragma once
// The context menus of the source list as data: which menu a row offers and
// its items, each with a caption, a tag ("Rename", "HSV|16", "VAL|1" …), a
// check mark, an enabled state and, for the colour items, the colour number
// its swatch shows. The window turns them into a pop-up menu and carries
// out the command of the chosen tag (split by MenuRules::command).

#include "controls/SourceRow.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace SourceMenus {

struct Item
{
    QString caption;          // "-" for a separator
    QString tag;              // empty for separators and submenu titles
    bool checked = false;
    bool enabled = true;
    int swatch = -1;          // the colour number of a colour item, -1 for none
    QList<Item> submenu;

    bool isSeparator() const { return caption == QLatin1String("-") && tag.isEmpty(); }
};

// What the book menu shows of the book of the row.
struct Book
{
    // Whether a colour number gives the book's present colour (unset: none).
    std::function<bool(int number)> isColour;
    std::optional<int> option;    // its grouping option, when known
    std::optional<bool> total;    // its total flag, when known
    QString company, reference, category;  // the field captions of the archive
};

// A book added by the user: its code is its own number written with two
// digits ("01" … "63", "64"); never one of the five default books.
bool isUserBook(const QString &code);

// The menu of the row: the book menu (menu kind "FL"), the tag menu
// ("FTAG"), the trash menu (kind "TR") or the add-book menu ("NEW"); no
// items for any other row.
QList<Item> menuFor(const SourceRow &row, const Book &book = Book());

} // namespace SourceMenus
