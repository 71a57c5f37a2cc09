/*
 * Works out heights, offsets and rectangles from the arguments alone and keeps no state, so a
 * slide goes on only as its last height is passed in again. Each slide has one function for the
 * next height and one that tells from a height whether to stop.
 */
#include "viewer/PreviewPaneMath.h"

#include <algorithm>

namespace PreviewPaneMath {

int autoHeight(int width)
{
    // The fraction is cut off: a width of 200 gives 273, not 273.68.
    return int(double(width) * 520.0 / 380.0);
}

int slideDown(int height)
{
    return std::max(TitleHeight, height - SlideStep);
}

bool slideDownEnds(int height)
{
    return height <= TitleHeight;
}

int slideUp(int height, int width)
{
    // At width 380 a height of 500 goes to 520, not 600.
    return int(std::min(double(width) * 520.0 / 380.0, double(height + SlideStep)));
}

bool slideUpEnds(int height, int width)
{
    return width < height;
}

int dragHeight(int anchor, int screenY, int maxHeight)
{
    return std::min(std::max(anchor - screenY, TitleHeight), maxHeight);
}

int wheel(int scrollPos, int dy, int canvasHeight, int scrollHeight)
{
    int pos = scrollPos - dy;
    // The order matters for content shorter than the canvas: 300 - 200 raises the offset to 100,
    // and the cap below brings it back to 0.
    pos = std::max(pos, canvasHeight - scrollHeight);
    return std::min(0, pos);
}

bool strictlyInside(QPoint at, QSize area)
{
    return at.x() > 0 && at.x() < area.width() && at.y() > 0 && at.y() < area.height();
}

QRectF fitPicture(QSize picture, QSize area)
{
    if (picture.isEmpty())
        return QRectF();
    // A 400 x 200 picture in a 200 x 200 area gets the factor 0.5 and stands at (0, 50).
    const double s = std::min({double(area.width()) / picture.width(), double(area.height()) / picture.height(), 1.0});
    const double w = picture.width() * s;
    const double h = picture.height() * s;
    return QRectF((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

QRect fitPlaceholder(QSize pixels, QSize area)
{
    const int lw = pixels.width() / 2;
    const int lh = pixels.height() / 2;
    if (lw <= 0 || lh <= 0)
        return QRect();
    const double s = std::min({double(area.width()) / lw, double(area.height()) / lh, 1.0});
    return QRect(int((area.width() - lw * s) / 2), int((area.height() - lh * s) / 2), int(lw * s), int(lh * s));
}

} // namespace PreviewPaneMath
