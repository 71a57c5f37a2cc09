/*
 * Reads from a row what dropping documents on it does and which fields it gives a new entry, and
 * works out the size of the count badge. The functions only read cells and return values, so
 * acting on them is left to the caller.
 */
#include "sourcelist/SourceTargets.h"

#include "controls/SourceListModel.h"
#include "sourcelist/SourceNodes.h"
#include "texts/SharedTexts.h"

#include <algorithm>
#include <cmath>

namespace SourceTargets {

using namespace SourceNodes;

Drop dropOn(const SourceListModel &rows, int row)
{
    Drop d;
    if (row < 0 || row >= rows.ListCount())
        return d;
    const QString caption = rows.Cell(row, SourceRow::Caption);
    const QString kind = rows.Cell(row, SourceRow::NodeKind);
    const QString menu = rows.Cell(row, SourceRow::MenuKind);
    const int parent = rows.parentRow(row);
    const QString moveTo = Languages::Cons_MoveTo() + QStringLiteral(": ");
    // A book's sub-folder stands for the whole book, so caption and code come from the parent; its
    // own caption is only a company, reference or category.
    if (parent != -1 && same(rows.Cell(parent, SourceRow::MenuKind), BookMenu)) {
        d = {Operation::MoveToBook, moveTo, rows.Cell(parent, SourceRow::Caption),
             rows.Cell(parent, SourceRow::NodeKind)};
    } else if (parent == -1 && same(menu, BookMenu)) {
        d = {Operation::MoveToBook, moveTo, caption, kind};
    } else if (same(kind, Category)) {
        d = {Operation::SetCategory, Languages::Cons_ChangeCategorie() + QStringLiteral(": "), caption, caption};
    } else if (same(kind, Tag)) {
        d = {Operation::AddTag, Languages::Cons_AddTag() + QStringLiteral(": "), caption, caption};
    } else if (same(kind, Trash)) {
        d = {Operation::MoveToTrash, QString(), Languages::Cons_MoveToTrash(), QString()};
    }
    // A row that matched no branch, such as all data or a date row, returns the Drop as it was
    // created.
    return d;
}

EntryFill entryFill(const SourceRow &row, int folderValue)
{
    EntryFill f;
    const QString kind = row.cells[SourceRow::NodeKind];
    const QString caption = row.cells[SourceRow::Caption];
    // Holds a book code for a book and its sub-folders; other rows put their own kind here, such
    // as "SCAT".
    f.book = kind;
    // A book's own row fills in nothing more, whatever folderValue says.
    if (same(row.cells[SourceRow::MenuKind], BookMenu))
        return f;
    if (folderValue == 1)
        f.company = caption;
    if (folderValue == 2)
        f.reference = caption;
    if (folderValue == 3 || same(kind, Category))
        f.category = caption;
    if (same(kind, Tag))
        f.tag = caption;
    if (same(kind, InWarranty))
        f.warranty = true;
    if (same(kind, WarrantyEnded))
        f.warranty = false;
    if (kind.startsWith(QLatin1String("CNT"), Qt::CaseInsensitive)) {
        bool ok = false;
        // "CNT3" gives 3; a last character outside 1 to 4 leaves the contract untouched.
        const int n = kind.right(1).toInt(&ok);
        if (ok && n >= 1 && n <= 4)
            f.contract = n;
    }
    return f;
}

int badgeWidth(double textWidth)
{
    // The minimum holds up to a text width of 16: width 10 gives 24 + 2 = 26, and width 20 gives
    // 30 + 2 = 32.
    return int(std::floor(std::max(24.0, 1.5 * textWidth))) + 2;
}

int badgeNumberOffset(double textWidth, int width)
{
    // Centres the number and shifts it by one: text 10 wide in a badge of 26 starts at 1 + 8 = 9.
    return int(std::floor(1.0 + (width - textWidth) / 2.0));
}

} // namespace SourceTargets
