#pragma once
// Fonts shared by the dialogs of this folder.

#include <QFont>

namespace DatabaseWindows {

// The small system font of explanations and captions.
inline QFont smallFont(QFont font)
{
    font.setPointSizeF(qMax(8.0, font.pointSizeF() - 2.0));
    return font;
}

inline QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace DatabaseWindows
