#pragma once
// The rules of the personal currency list without widgets: the catalogue
// read from its text and filtered, the text a drag carries, the codes a
// drop adds, which rows a removal takes, and the main window's currency
// pop-up rebuilt from the list when the preferences close.

#include "controls/PopupRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace PrefsCurrency {

// The tag of the pop-up's last row, which opens the currency page.
inline constexpr auto OtherTag = "WinPrefs";

struct CatalogueRow
{
    QString code;        // the line up to its first TAB (all of it without one)
    QString description; // between the first and the second TAB

    bool operator==(const CatalogueRow &) const = default;
};

// The catalogue rows of the text (one line each, in file order; CR LF, CR
// and LF all end a line) whose whole line holds filter in any letter case;
// every line when the filter is empty. An empty line gives an empty row
// only while no filter is set.
QList<CatalogueRow> catalogue(const QString &text, const QString &filter);

// What a drag of catalogue rows carries: their codes joined by "-".
QString dragText(const QStringList &codes);

// The codes a dropped text adds to a list holding listed: its fields
// between "-", upper-cased, that are three letters A to Z and not listed
// yet (in any letter case), each once, in the order dropped. Anything else
// adds nothing.
QStringList droppedCodes(const QStringList &listed, const QString &text);

// The rows Backspace or Delete removes, last first; none when every row is
// selected (a currency must remain; the caller warns), which also holds for
// an empty list.
std::optional<QList<int>> removal(int rowCount, const QList<int> &selectedRows);

// The codes of a pop-up's rows: every row that is not a separator and whose
// text is exactly three characters long, in order.
QStringList personalCodes(const QList<PopupRow> &rows);

// The currency pop-up rebuilt from the list.
struct Popup
{
    QList<PopupRow> rows;     // the codes, a separator, then otherCaption tagged OtherTag
    int index = -1;           // the row to select: the code shown before when still listed, else 0
    QString defaultCurrency;  // the first code
    bool shownChanged = false; // a code was shown and is no longer listed: the form now shows another
};
Popup commit(const QStringList &codes, const QString &shownBefore, const QString &otherCaption);

} // namespace PrefsCurrency
