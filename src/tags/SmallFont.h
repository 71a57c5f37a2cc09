#pragma once
// The small interface font of the tag and add-book windows: the designs
// give 11 points where the regular interface font has 13, so the small
// font keeps that proportion to whatever the regular font is here.

#include <QFont>

#include <algorithm>

inline QFont smallFontOf(const QFont &regular)
{
    QFont f = regular;
    f.setPointSizeF(std::max(7.0, regular.pointSizeF() * 11.0 / 13.0));
    return f;
}
