#pragma once
// The preview pane's sizes and offsets, free of widgets: the slide down to
// its title bar and back up, the height the title-bar drag gives, the data
// sheet's scroll offset and where a click counts.

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace PreviewPaneMath {

constexpr int TitleHeight = 18;   // title bar, and the smallest pane height
constexpr int SlideStep = 100;    // pixels per tick of a slide
constexpr int MenuZone = 26;      // left part of the title bar kept for the menu
constexpr int MenuOffset = 22;    // the menu opens this far below its button's top

// Height of the page proportion (380 wide to 520 high) at this width.
int autoHeight(int width);

// One tick of the slide down; the slide ends when the title bar alone is left.
int slideDown(int height);
bool slideDownEnds(int height);

// One tick of the slide up, capped at the page proportion; the slide ends at
// the first height that exceeds the width.
int slideUp(int height, int width);
bool slideUpEnds(int height, int width);

// Height during a title-bar drag: anchor is the screen position at the press
// plus the height then; a smaller maximum wins over the title-bar floor.
int dragHeight(int anchor, int screenY, int maxHeight);

// Data-sheet offset after a wheel turn of dy (positive towards the end),
// kept between the end of the content at the bottom edge and 0.
int wheel(int scrollPos, int dy, int canvasHeight, int scrollHeight);

// Where a picture of this size is drawn in an area: shrunk to fit and never
// enlarged, centred both ways, unrounded.
QRectF fitPicture(QSize picture, QSize area);
// Where the placeholder of these pixels is drawn: at half its pixel size,
// shrunk further to fit, centred, in whole pixels.
QRect fitPlaceholder(QSize pixels, QSize area);

// A release counts only strictly inside the area, edges excluded.
bool strictlyInside(QPoint at, QSize area);

} // namespace PreviewPaneMath
