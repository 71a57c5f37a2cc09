#pragma once
// The keys by which an entry field drives the suggestion popup hanging
// under it, where the popup hangs, and the letter case a typed text takes
// from a suggestion. GUI-free.

#include <QRect>
#include <QString>
#include <QStringList>

namespace SuggestionKeys {

// What a key typed in the field that owns a visible popup does: the
// highlight moves (Up and Down stay inside the list; on an empty list
// nothing gets highlighted), Return or Enter takes the highlighted row,
// Tab without Shift takes the only row or else the highlighted one and
// moves on, Escape closes. Any other key, Shift+Tab too, is the field's.
struct PopupKey {
    bool taken = false;     // the field must not act on the key
    int listIndex = -1;     // the highlight afterwards
    int takeRow = -1;       // the row whose text the field takes, or -1
    bool hide = false;      // the popup closes
    bool nextField = false; // the focus moves to the next field
};
PopupKey popupKey(ushort code, bool shift, int listCount, int listIndex);

// Where the popup hangs under a field (the field's frame in the popup
// parent's coordinates): 18 pixels further left, at the field's bottom
// edge, 36 pixels wider; popupHeight high.
QRect popupPlace(const QRect &field, int popupHeight);

// A typed text taken without a highlighted suggestion adopts the letter
// case of a suggestion equal to it (the last such one).
QString adoptCase(const QString &typed, const QStringList &suggestions);

} // namespace SuggestionKeys
