/*
 * Copies the cells an export needs out of one list row by fixed column number, so a change to the
 * list's column order must be followed here.
 */
#include "output/ExportRow.h"

ExportRow ExportRow::fromListRow(int listRow, const ListRow &row, const QString &bookName)
{
    const auto &c = row.cells;
    ExportRow r;
    r.listRow = listRow;
    r.documentId = c[ListRow::KeyColumn];
    r.bookCode = c[0];
    r.bookName = bookName;
    r.company = c[1];
    r.reference = c[2];
    r.category = c[3];
    r.date = c[4];
    r.date2 = c[5];
    r.amount = c[6];
    r.warrantyEnd = c[7];
    r.contractDate = c[8];
    r.currency = c[12];
    r.contractKind = c[14];
    return r;
}
