/*
 * Builds the status line from counts and totals by currency, and computes its position from a
 * measured text width. A selection takes precedence over the list for the count, the totals and
 * the wording. The text is composed last, from the currency and amount settled before it.
 */
#include "doclist/ListStatus.h"

#include "texts/Languages.h"
#include "texts/SharedTexts.h"

namespace ListStatus {

Line line(const Input &in)
{
    static const CurrencyTotals none;
    const bool selection = in.selCount > 0;
    if (in.searching && !selection && in.listCount == 0)
        return Line{};
    const int n = selection ? in.selCount : in.listCount;
    const CurrencyTotals &totals = selection ? (in.selected ? *in.selected : none)
                                             : (in.listed ? *in.listed : none);
    Line out;
    // The default currency wins even beside others, and a sole other currency comes next. With
    // several currencies but no default among them, and no single selected row to ask, the amount
    // stays as initialised beside the default currency's code.
    if (totals.contains(in.defaultCurrency)) {
        out.currency = in.defaultCurrency;
        out.amount = totals.value(in.defaultCurrency);
    } else if (totals.size() == 1) {
        out.currency = totals.firstKey();
        out.amount = totals.first();
    } else if (selection && in.selCount == 1 && in.firstSelectedCells) {
        const auto cells = in.firstSelectedCells();
        out.currency = cells.first;
        out.amount = KtFormat::KtFormat(cells.second);
    } else {
        out.currency = in.defaultCurrency;
    }
    QString templ;
    if (selection)
        templ = n == 1 ? Languages::Cons_Selected() : Languages::Cons_Selecteds();
    else
        templ = n <= 1 ? Languages::Cons_Found() : Languages::Cons_Founds();
    out.text = Languages::replaceFirst(templ, QStringLiteral("$$"), QString::number(n)) + QLatin1Char(' ')
               + KtFormat::KtFormat(out.amount, false) + QLatin1Char(' ') + out.currency;
    out.severalCurrencies = totals.size() >= 2;
    return out;
}

Placement place(double textWidth, int pageLeft, int pageWidth)
{
    // Text 100.7 wide under a page at 200, 500 wide: label 120, left 390, icon 510.
    Placement p;
    p.labelWidth = int(textWidth + 20);
    p.labelLeft = (pageWidth - p.labelWidth) / 2 + pageLeft;
    p.iconLeft = p.labelLeft + p.labelWidth;
    return p;
}

} // namespace ListStatus
