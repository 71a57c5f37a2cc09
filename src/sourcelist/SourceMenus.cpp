/*
 * Builds the menu of a row from its cells and, for a book, from the book's present settings.
 * menuFor chooses by menu kind, or by node kind for the trash, and bookMenu puts the book's items
 * together. Nothing is carried out here: the tags tell the caller what was chosen, and the check
 * marks show the present state.
 */
#include "sourcelist/SourceMenus.h"

#include "sourcelist/SourceNodes.h"
#include "tags/BookColors.h"
#include "texts/SharedTexts.h"

namespace SourceMenus {

namespace {

Item item(const QString &caption, const QString &tag, bool checked = false)
{
    Item i;
    i.caption = caption;
    i.tag = tag;
    i.checked = checked;
    return i;
}

// The "-" caption together with the empty tag is what isSeparator() tests, so no tag may be given
// here.
Item separator()
{
    Item i;
    i.caption = QStringLiteral("-");
    return i;
}

Item submenu(const QString &caption, const QList<Item> &items)
{
    Item i;
    i.caption = caption;
    i.submenu = items;
    return i;
}

// A count cell read as a number: empty (not counted) reads 0.
qint64 countOf(const SourceRow &row)
{
    // Text that is not a number reads 0 as well, because toLongLong returns 0 when it fails.
    return row.cells[SourceRow::NodeCount].trimmed().toLongLong();
}

QList<Item> bookMenu(const SourceRow &row, const Book &book)
{
    const QString code = row.cells[SourceRow::NodeKind];
    QList<Item> colours;
    const QList<BookColors::Item> offered =
        BookColors::menu(Languages::Cons_Color(), Languages::Cons_Grayscale(), book.isColour);
    // Turns the colour list into this menu's own items; the swatch takes the colour number, while
    // separators keep -1.
    for (const BookColors::Item &c : offered) {
        if (c.separator) {
            colours << separator();
            continue;
        }
        Item i = item(c.text, c.tag, c.checked);
        i.swatch = c.number;
        colours << i;
    }

    // An unknown option checks none of the four items. Option 2 checks only "VAL|2", and 0 checks
    // the none item.
    auto grouped = [&book](int option) { return book.option && *book.option == option; };
    const QList<Item> grouping = {item(book.company, QStringLiteral("VAL|1"), grouped(1)),
                                  item(book.reference, QStringLiteral("VAL|2"), grouped(2)),
                                  item(book.category, QStringLiteral("VAL|3"), grouped(3)), separator(),
                                  item(Languages::Cons_None(), QStringLiteral("VAL|0"), grouped(0))};
    // The flag is tested for being set before it is read, so an unknown total leaves both items
    // unchecked.
    const QList<Item> totals = {item(Languages::Cons_NO(), QStringLiteral("NoTotal"), book.total && !*book.total),
                                item(Languages::Cons_Yes(), QStringLiteral("WithTotal"), book.total && *book.total)};

    QList<Item> menu = {item(Languages::Cons_Rename(), QStringLiteral("Rename")),
                        submenu(Languages::Cons_ColorChoice(), colours),
                        submenu(Languages::Cons_CreateSubfolders(), grouping),
                        submenu(Languages::Cons_UseForTotal(), totals),
                        separator(),
                        item(Languages::Cons_AddFolder(), QStringLiteral("AddFolder"))};
    // Default books end with the add item. For a user's book the count decides the last item's
    // tag: DelFolder at 0, NoDelFolder for a book that still counts documents.
    if (isUserBook(code)) {
        menu << separator();
        if (countOf(row) == 0)
            menu << item(Languages::Cons_DelFolder(), QStringLiteral("DelFolder"));
        else
            menu << item(Languages::Cons_NoDelFolder(), QStringLiteral("NoDelFolder"));
    }
    return menu;
}

} // namespace

bool isUserBook(const QString &code)
{
    bool ok = false;
    const int n = code.toInt(&ok);
    // Writing the number back must give the same text: "07" reads 7 and becomes "07" again, while
    // "7" would become "07" and is refused, as is a code with letters.
    return ok && QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) == code;
}

QList<Item> menuFor(const SourceRow &row, const Book &book)
{
    using namespace SourceNodes;
    const QString menu = row.cells[SourceRow::MenuKind];
    if (same(menu, BookMenu))
        return bookMenu(row, book);
    if (same(menu, TagMenu)) {
        Item rename = item(Languages::Cons_Rename(), QStringLiteral("Rename"));
        rename.enabled = countOf(row) != 0;
        return {rename, item(Languages::Cons_DelTag(), QStringLiteral("DelTag"))};
    }
    // topRows gives the trash row no menu kind, so it is known by its node kind. Its one item is
    // disabled while the count is 0.
    if (same(row.cells[SourceRow::NodeKind], Trash)) {
        Item empty = item(Languages::Cons_EmptyTrash(), QStringLiteral("EmptyTrash"));
        empty.enabled = countOf(row) != 0;
        return {empty};
    }
    if (same(menu, AddBookMenu))
        return {item(Languages::Cons_AddFolder(), QStringLiteral("AddFolder"))};
    return {};
}

} // namespace SourceMenus
