/*
 * Computes from plain strings and lists what the currency page shows, drags, adds and removes, and
 * what the pop-up becomes afterwards. The functions keep no state between calls; the caller passes
 * in the current list and applies the result. The text dragText joins is in the form droppedCodes
 * splits, and personalCodes can read the codes back from the rows commit builds.
 */
#include "prefs/PrefsCurrency.h"

#include <QRegularExpression>

#include <algorithm>

namespace PrefsCurrency {

namespace {

QStringList lines(const QString &text)
{
    // CR LF stands first in the pattern, otherwise it would count as two line ends and add an
    // empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList result = text.split(lineEnd);
    // A line end closes the last line; it does not open an empty one.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

QList<CatalogueRow> catalogue(const QString &text, const QString &filter)
{
    QList<CatalogueRow> rows;
    for (const QString &line : lines(text)) {
        if (!filter.isEmpty() && !line.contains(filter, Qt::CaseInsensitive))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // value() gives an empty string for a missing cell, so a line without a TAB gets an empty
        // description.
        rows.append({cells.value(0), cells.value(1)});
    }
    return rows;
}

QString dragText(const QStringList &codes)
{
    return codes.join(QLatin1Char('-'));
}

QStringList droppedCodes(const QStringList &listed, const QString &text)
{
    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    // With eur listed, "usd-EUR-usd-x1" adds only USD: EUR is in seen from the start, the second
    // usd since the first, and X1 fails the pattern.
    QStringList seen;
    for (const QString &row : listed)
        seen << row.toUpper();
    QStringList added;
    for (const QString &field : text.split(QLatin1Char('-'))) {
        const QString upper = field.toUpper();
        if (!code.match(upper).hasMatch() || seen.contains(upper))
            continue;
        seen << upper;
        added << upper;
    }
    return added;
}

std::optional<QList<int>> removal(int rowCount, const QList<int> &selectedRows)
{
    // Repeats and rows out of range are left out, so the size equals rowCount only when every row
    // is selected.
    QList<int> rows;
    for (const int row : selectedRows)
        if (row >= 0 && row < rowCount && !rows.contains(row))
            rows << row;
    if (rows.size() == rowCount)
        return std::nullopt;
    // Last row first, so that removing one does not shift those still to go.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

QStringList personalCodes(const QList<PopupRow> &rows)
{
    QStringList codes;
    for (const PopupRow &row : rows)
        if (!row.separator && row.text.size() == 3)
            codes << row.text;
    return codes;
}

Popup commit(const QStringList &codes, const QString &shownBefore, const QString &otherCaption)
{
    Popup p;
    for (const QString &c : codes)
        p.rows.append({c, QString(), false});
    p.rows.append({QString(), QString(), true});
    p.rows.append({otherCaption, QString::fromLatin1(OtherTag), false});
    if (!codes.isEmpty()) {
        // With USD and CHF listed, CHF shown before gives index 1 and no change; EUR gives index 0
        // and shownChanged. With nothing shown before, row 0 is selected but not reported as a
        // change.
        const qsizetype kept = shownBefore.isEmpty() ? -1 : codes.indexOf(shownBefore);
        p.index = kept >= 0 ? int(kept) : 0;
        p.defaultCurrency = codes.first();
        p.shownChanged = !shownBefore.isEmpty() && codes.at(p.index) != shownBefore;
    }
    return p;
}

} // namespace PrefsCurrency
