/*
 * Keeps the marks in the FilterMark cells of the list model, with no state of its own. A click
 * goes through place, a folder about to lose its children through handOver, and a freshly built
 * list through markAgain; firstMarked reads the result.
 */
#include "sourcelist/SourceMarks.h"

#include "controls/SourceListModel.h"
#include "sourcelist/SourceNodes.h"

namespace SourceMarks {

int firstMarked(const SourceListModel &rows, QLatin1StringView mark)
{
    const int n = rows.ListCount();
    for (int i = 0; i < n; ++i) {
        if (rows.Cell(i, SourceRow::FilterMark) == mark)
            return i;
    }
    return -1;
}

bool place(SourceListModel &rows, int row)
{
    if (row < 0 || row >= rows.ListCount())
        return false;
    const QString kind = rows.Cell(row, SourceRow::NodeKind);
    if (SourceNodes::isHeadingKind(kind))
        return false;
    // The row's kind picks the mark, and only that mark is cleared elsewhere: a click on a year
    // row takes "2" from the all-dates row and leaves "1" where it is.
    const QLatin1StringView mark = SourceNodes::isDateKind(kind) ? Date : Filter;
    const int n = rows.ListCount();
    for (int i = 0; i < n; ++i) {
        if (i != row && !SourceNodes::same(rows.Cell(i, SourceRow::NodeKind), SourceNodes::Spacer)
            && rows.Cell(i, SourceRow::FilterMark) == mark)
            rows.setCell(i, SourceRow::FilterMark, QString());
    }
    rows.setCell(row, SourceRow::FilterMark, mark.toString());
    return true;
}

bool handOver(SourceListModel &rows, int folder)
{
    if (folder < 0 || folder >= rows.ListCount())
        return false;
    const QString kind = rows.Cell(folder, SourceRow::NodeKind);
    if (SourceNodes::same(kind, SourceNodes::Heading))
        return false;
    bool filter = false;
    bool date = false;
    const int n = rows.ListCount();
    // Relies on descendants standing directly below their folder. With folder 3 and children 4 and
    // 5, row 6 climbs to -1 without meeting 3 and ends the scan.
    for (int i = folder + 1; i < n; ++i) {
        // The children follow their folder; the first row that is not one
        // ends them.
        int p = rows.parentRow(i);
        while (p != -1 && p != folder)
            p = rows.parentRow(p);
        if (p != folder)
            break;
        const QString mark = rows.Cell(i, SourceRow::FilterMark);
        filter = filter || mark == Filter;
        date = date || mark == Date;
    }
    const bool book = SourceNodes::same(rows.Cell(folder, SourceRow::MenuKind), SourceNodes::BookMenu);
    if (book && rows.Cell(folder, SourceRow::FilterMark) == Filter)
        filter = true;
    // "1" wins when the children hold both marks, as the cell has room for one. With neither
    // found, the folder's own cell stays untouched.
    if (filter)
        rows.setCell(folder, SourceRow::FilterMark, Filter.toString());
    else if (date)
        rows.setCell(folder, SourceRow::FilterMark, Date.toString());
    return filter || date;
}

// Clears no other row, so it expects a list without a "1", as topRows lays it out. A list of one
// row gets no mark and returns -1.
int markAgain(SourceListModel &rows, const QString &noted)
{
    int row = noted.isEmpty() ? -1 : rows.firstRowWith(SourceRow::NodeKind, noted);
    if (row == -1)
        row = rows.ListCount() > 1 ? 1 : -1;
    if (row != -1)
        rows.setCell(row, SourceRow::FilterMark, Filter.toString());
    return row;
}

} // namespace SourceMarks
