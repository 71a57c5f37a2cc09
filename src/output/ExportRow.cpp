#include "output/ExportRow.h"

ExportRow ExportRow::fromCells(int listRow, const QStringList &cells, const QString &bookName)
{
    ExportRow r;
    r.listRow = listRow;
    r.documentId = cells.value(20);
    r.bookCode = cells.value(0);
    r.bookName = bookName;
    r.company = cells.value(1);
    r.reference = cells.value(2);
    r.category = cells.value(3);
    r.date = cells.value(4);
    r.date2 = cells.value(5);
    r.amount = cells.value(6);
    r.warrantyEnd = cells.value(7);
    r.contractDate = cells.value(8);
    r.currency = cells.value(12);
    r.contractKind = cells.value(14);
    return r;
}
