#pragma once
// The book colours on screen: the colour of a colour number and the swatch
// its entry of the colour menu shows, one for the source list's book menu
// and the add-book window alike.

#include <QColor>
#include <QIcon>

namespace BookColorMenu {

// The colour of a colour number (BookColors::of), opaque.
QColor colour(int number);

// The swatch of a colour entry: 32 by 18 pixels of the colour under the
// shared swatch mask, scaled from its whole picture.
QIcon swatch(int number);

} // namespace BookColorMenu
