#pragma once
// The fonts the window designs name: "System" is the application's font,
// "SmallSystem" a smaller one (11 against 13 points, as the platforms that
// name them draw them); a size of 0 keeps the font's own size, and a size
// given in points is taken in the same proportion to the 13 points the
// designs count from, so that a title stays as much larger than the text
// around it as designed.

#include <QApplication>
#include <QFont>

namespace DesignFonts {

inline QFont system(int points = 0, bool bold = false)
{
    QFont font = QApplication::font();
    if (points > 0)
        font.setPointSizeF(points * font.pointSizeF() / 13.0);
    font.setBold(bold);
    return font;
}

inline QFont smallSystem(bool bold = false)
{
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    font.setBold(bold);
    return font;
}

} // namespace DesignFonts
