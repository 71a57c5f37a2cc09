#pragma once
// Fonts shared by the dialogs of this folder.

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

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

// Gives a one-line label the largest pixel size up to its design size at
// which its text fits its width (fonts are wider here than where the
// design was drawn).
inline void fitText(QLabel *label, int designPixels, int leastPixels = 12)
{
    QFont f = label->font();
    for (int px = designPixels; px >= leastPixels; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(label->text()) <= label->width() || px == leastPixels)
            break;
    }
    label->setFont(f);
}

} // namespace DatabaseWindows
