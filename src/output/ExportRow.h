#pragma once
// One selected document as the export reads it: the cells of its row in the
// document list, taken once when the export starts, so the run and the
// index files never go back to the list.

#include "doclist/ListRowStore.h"

#include <QString>

struct ExportRow
{
    int listRow = -1;       // the row's index in the document list
    QString documentId;     // cell 20: Item.ID as text
    QString bookCode;       // cell 0
    QString bookName;       // the book's display name for that code
    QString company;        // cell 1
    QString reference;      // cell 2
    QString category;       // cell 3
    QString date;           // cell 4, as displayed
    QString date2;          // cell 5, as displayed
    QString amount;         // cell 6, as displayed
    QString warrantyEnd;    // cell 7, or empty
    QString contractDate;   // cell 8: the date as displayed, " " for none
    QString currency;       // cell 12
    QString contractKind;   // cell 14

    // The export's copy of a row of the list.
    static ExportRow fromListRow(int listRow, const ListRow &row, const QString &bookName);
};
