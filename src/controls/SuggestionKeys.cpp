/*
 * Decides from plain values how the popup answers a key, which letter case a text takes and where
 * the popup lies. It keeps no state: the caller carries out the returned result.
 */
#include "controls/SuggestionKeys.h"

#include <algorithm>

namespace SuggestionKeys {

PopupKey popupKey(ushort code, bool shift, int listCount, int listIndex)
{
    PopupKey k;
    k.listIndex = listIndex;
    switch (code) {
    case 30: // up
        k.taken = true;
        // An empty list is tested first, as std::clamp needs an upper bound not below the lower
        // one. With no highlight (-1), Up and Down both lead to row 0.
        k.listIndex = listCount > 0 ? std::clamp(listIndex - 1, 0, listCount - 1) : -1;
        break;
    case 31: // down
        k.taken = true;
        k.listIndex = listCount > 0 ? std::clamp(listIndex + 1, 0, listCount - 1) : -1;
        break;
    case 3:  // enter
    case 13: // return
        k.taken = true;
        k.takeRow = listIndex >= 0 && listIndex < listCount ? listIndex : -1;
        k.hide = true;
        break;
    case 9: // tab
        if (shift)
            break;
        k.taken = true;
        // With several rows and no highlight takeRow stays -1, yet the popup closes and the focus
        // moves on.
        if (listCount == 1)
            k.takeRow = 0;
        else if (listIndex >= 0 && listIndex < listCount)
            k.takeRow = listIndex;
        k.hide = true;
        k.nextField = true;
        break;
    case 27: // escape
        k.taken = true;
        k.hide = true;
        break;
    default:
        break;
    }
    return k;
}

QString adoptCase(const QString &typed, const QStringList &suggestions)
{
    QString out = typed;
    for (const QString &s : suggestions) {
        if (s.compare(typed, Qt::CaseInsensitive) == 0)
            out = s;
    }
    return out;
}

QRect popupPlace(const QRect &field, int popupHeight)
{
    // A field at left 100, 200 wide, gives a popup at 82, 236 wide: 18 pixels over on both sides.
    return QRect(field.left() - 18, field.top() + field.height(), field.width() + 36, popupHeight);
}

} // namespace SuggestionKeys
