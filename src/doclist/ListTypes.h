#pragma once
// Small value types of the document list's query and totals, shared by the
// main window and the classes that build and fill the list.

#include "app/KtFormat.h"

#include <QMap>
#include <QString>

// The order a click on a list column header chose: the column (0 book, 1
// company, 2 reference, 3 category, 4 date, 5 second date, 6 amount, 7
// warranty end, 8 contract date) and its direction. Empty (column -1): the
// default order of the settings applies.
struct ListSort
{
    int column = -1;
    bool descending = false;

    bool isEmpty() const { return column < 0 || column > 8; }
    void clear() { *this = ListSort(); }
    bool operator==(const ListSort &) const = default;
};

// Sums of amounts by currency code, in fixed point so that adding many
// amounts never drifts. Keys come out in code order.
using CurrencyTotals = QMap<QString, KtAmount>;
