#pragma once
// The status line under the document list: how many documents the list
// holds or how many are selected, with their total in one currency, and
// whether the totals span several currencies (the information icon then
// offers the total of each); nothing while a search that has found nothing
// yet still looks. Also where the line and the icon go.

#include "doclist/ListTypes.h"

#include <QString>
#include <functional>
#include <utility>

namespace ListStatus {

struct Input
{
    int listCount = 0;                  // rows the list holds now
    int selCount = 0;                   // selected rows
    const CurrencyTotals *listed = nullptr;   // totals of the listed documents
    const CurrencyTotals *selected = nullptr; // totals of the selected documents
    QString defaultCurrency;
    // A search that has not ended yet: an empty list has found nothing so
    // far, and the line does not say that nothing was found.
    bool searching = false;
    // Currency code (cell 12) and displayed amount (cell 6) of the first
    // selected row; asked only for one selected row whose currency the
    // selection totals do not settle.
    std::function<std::pair<QString, QString>()> firstSelectedCells;
};

struct Line
{
    QString text;            // "Trouvé 3 entrées pour un total de 1,234.50 CHF"
    QString currency;
    KtAmount amount;
    bool severalCurrencies = false;  // the information icon is wanted
};

Line line(const Input &input);

struct Placement
{
    int labelWidth = 0;
    int labelLeft = 0;
    int iconLeft = 0;
};

// The line's width is its text's width plus 20 (fraction dropped); it is
// centred under the page panel; the icon touches its right end.
Placement place(double textWidth, int pageLeft, int pageWidth);

} // namespace ListStatus
