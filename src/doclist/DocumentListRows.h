#pragma once
// The document list's rows and selection as the other parts of the window
// read them. The list page (ListPagePart) answers each call; a part holds
// these calls, never the list control itself. Rows count from 0; a row or
// cell outside the list reads as none (-1, 0, an empty text or list).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The cells of one row (doclist/ListRowStore.h).
struct ListRow;

struct DocumentListRows
{
    // The current row (the first selected one); -1: none.
    std::function<int()> currentRow;
    std::function<int()> selectedCount;
    std::function<int()> rowCount;
    std::function<QString(int row, int column)> cell;
    std::function<ListRow(int row)> row;
    // The selected rows, top to bottom, and their document IDs (row keys).
    std::function<QList<int>()> selectedRows;
    std::function<QStringList()> selectedIds;
    // The view shown: 0 list, 1 table, 2 grid (ListGeometry::ViewModeValue).
    std::function<int()> displayMode;

    // A cell of the current row; empty without one.
    QString currentCell(int column) const
    {
        const int current = currentRow();
        return current >= 0 ? cell(current, column) : QString();
    }
};
