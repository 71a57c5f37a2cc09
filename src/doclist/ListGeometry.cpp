/*
 * Turns scroll offsets, row numbers and pointer positions into one another for a plain list or a
 * grid of tiles, and works out the scroll bar thumb, wheel and key steps, and header clicks. The
 * functions keep no state and depend only on their arguments. Real results pass through trunc64()
 * and toInt(), which cut toward zero and hold the value within range. For the thumb, a factor from
 * scrollFactor() lets thumbTop() place it for an offset, and a ratio from thumbRatio() lets
 * scrollForThumb() go back from a position to an offset.
 */
#include "doclist/ListGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ListGeometry {

namespace {

// A real value stored into an integer: the fraction is dropped toward zero,
// and values beyond the integer range are held at its ends.
int64_t trunc64(double v)
{
    // Converting NaN to an integer is undefined in C++, so it is caught before the comparisons,
    // which would both be false for it.
    if (std::isnan(v))
        return 0;
    constexpr double lo = double(std::numeric_limits<int64_t>::min());
    // The largest int64_t has no exact double and rounds up to 2^63. The test below must therefore
    // be >=, since converting 2^63 itself would overflow.
    constexpr double hi = double(std::numeric_limits<int64_t>::max());
    if (v <= lo)
        return std::numeric_limits<int64_t>::min();
    if (v >= hi)
        return std::numeric_limits<int64_t>::max();
    return int64_t(std::trunc(v));
}

int toInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

} // namespace

int truncInt(double v) { return toInt(trunc64(v)); }

int64_t contentHeight(int mode, int count, int rowHeight, int gridDivision)
{
    if (count <= 0)
        return 0;
    if (mode == ViewModeGrid) {
        const int64_t gd = std::max(1, gridDivision);
        // Rounds up so that a partly filled last line counts: 10 tiles at 4 per line give (10 + 3)
        // / 4 = 3 lines.
        const int64_t lines = (int64_t(count) + gd - 1) / gd;
        return lines * rowHeight;
    }
    return int64_t(count) * rowHeight;
}

int64_t maxOffset(int mode, int count, int rowHeight, int gridDivision, int listHeight)
{
    // Negative when the content is shorter than the view: 300 pixels of rows in a view of 500 give
    // -200. A caller that needs an offset must hold it at 0.
    return contentHeight(mode, count, rowHeight, gridDivision) - listHeight;
}

int rowAt(int mode, int x, int y, int scrollValue, int rowHeight, int gridDivision,
          int gridWidth, int count)
{
    const double rh = std::max(1, rowHeight);
    // Floor, not truncation, keeps points above the first row out: y = -5 at offset 0 with rows of
    // 20 gives line -1, where truncation would give row 0.
    const double line = std::floor((double(y) + scrollValue) / rh);
    double n;
    if (mode == ViewModeGrid)
        n = line * std::max(1, gridDivision) + std::floor(double(x) / std::max(1, gridWidth));
    else
        n = line;
    // Compared as doubles before the conversion, so a huge position can't overflow. With a count
    // of 0 no position passes.
    if (n < 0 || n > double(count) - 1)
        return -1;
    return int(n);
}

int gridDivision(double width, int rowHeight)
{
    // The row height serves as the least tile width: 500 pixels at height 120 give 4 tiles per
    // line, and gridWidth() then spreads them to 125 pixels each.
    return std::max(1, truncInt(width / std::max(1, rowHeight)));
}

int gridWidth(double width, int division)
{
    return truncInt(width / std::max(1, division));
}

// Gives the rows to paint with some margin. The row count isn't known here, so the end can lie
// past the last row and the caller must bound it.
PaintRange paintRange(int mode, int scrollValue, int rowHeight, int gridDivision,
                      double canvasHeight)
{
    const double rh = std::max(1, rowHeight);
    PaintRange r;
    if (mode == ViewModeGrid) {
        const int gd = std::max(1, gridDivision);
        const double line = std::floor(scrollValue / rh);
        r.startPos = truncInt(std::max(0.0, line * gd - gd));
        // At offset 250 with lines of 100, 4 tiles per line and a canvas of 300, the start is 8 -
        // 4 = 4 and the end 4 + 12 + 8 = 24. The two extra lines make up for the early start and
        // the partly shown line.
        r.endPos = truncInt(r.startPos + std::ceil(canvasHeight / rh) * gd + 2.0 * gd);
    } else {
        r.startPos = truncInt(std::floor(scrollValue / rh));
        r.endPos = truncInt(std::ceil(canvasHeight / rh) + r.startPos + 1);
    }
    return r;
}

int recentre(int mode, int listIndex, int count, int rowHeight, int listHeight,
             int gridDivision, bool realGrid)
{
    if (listIndex == -1)
        return 0;
    const double li = listIndex, lc = count, rh = rowHeight, lh = listHeight;
    const double gd = std::max(1, gridDivision);
    double target, limit;
    if (mode != ViewModeGrid) {
        // Puts the middle of the row at the middle of the view: row 10 of height 20 in a view of
        // 100 gives 200 - 40 = 160, so the row's middle, 210, is also the view's.
        target = li * rh - (lh - rh) / 2;
        limit = lc * rh - lh;
    } else if (!realGrid) {
        target = std::floor(li / gd) * rh - (lh - rh) / 2;
        limit = std::ceil(lc / gd) * rh - lh;
    } else {
        target = (li / gd) * rh - (lh - rh) / 2;
        limit = (lc / gd) * rh - lh;
    }
    int64_t v = trunc64(target);
    v = trunc64(std::min(double(v), limit));
    // The lower bound comes last because the limit is negative when the content is shorter than
    // the view, and the offset must then be 0.
    return toInt(std::max<int64_t>(v, 0));
}

int recentreAfterFill(int mode, int listIndex, int count, int rowHeight, int listHeight,
                      int gridDivision)
{
    if (listIndex == -1)
        return 0;
    const double li = listIndex, lc = count, rh = rowHeight, lh = listHeight;
    const double gd = std::max(1, gridDivision);
    const double m = double(maxOffset(mode, count, rowHeight, gridDivision, listHeight));
    int64_t v = 0;
    if (mode == ViewModeGrid) {
        if (lc * rh / gd > lh) {
            v = trunc64(std::floor(li / gd) * rh - (lh - rh) / 2);
            v = trunc64(std::min(double(v), m));
        }
    } else if (lh < lc * rh) {
        v = trunc64(li * rh - (lh - rh) / 2);
        v = trunc64(std::min(double(v), m));
    }
    return toInt(v);
}

int thumbLength(int listHeight, int64_t contentHeight)
{
    double f = 1.0;
    if (contentHeight != 0)
        f = std::min(std::fabs(double(listHeight - 8) / double(contentHeight)), 1.0);
    // A view of 400 over 1568 pixels gives the share 392 / 1568 = 0.25 and a thumb of 100. The
    // minimum of 32 is applied last, so it holds for very long content and very low views alike.
    const int64_t l = std::min<int64_t>(listHeight - 8, trunc64(listHeight * f));
    return toInt(std::max<int64_t>(l, 32));
}

double scrollFactor(int listHeight, int thumbHeight, int64_t contentHeight)
{
    const double divisor = double(contentHeight - listHeight);
    if (divisor == 0)
        return 0.0;
    // Thumb pixels per scrolled pixel: view 400, thumb 100 and content 1568 give 292 / 1168 =
    // 0.25. The 8 is the gap of 4 that thumbTop() keeps at both ends.
    return std::min(std::fabs(double(listHeight - thumbHeight - 8) / divisor), 1.0);
}

int thumbTop(int canvasTop, int listHeight, int thumbHeight, int scrollValue,
             double factor)
{
    int64_t p = trunc64(canvasTop + 4 + double(scrollValue) * factor);
    p = std::min<int64_t>(p, int64_t(canvasTop) + listHeight - thumbHeight - 4);
    // The upper end is applied last, so a thumb taller than its track stays at the top edge and
    // sticks out below.
    p = std::max<int64_t>(p, int64_t(canvasTop) + 4);
    return toInt(p);
}

double thumbRatio(int canvasHeight, int thumbHeight, int64_t contentHeight)
{
    const double divisor = double(contentHeight - canvasHeight);
    if (divisor == 0)
        return 0.0;
    return std::min(std::fabs(double(canvasHeight - thumbHeight - 8) / divisor), 1.0);
}

int clampThumbTop(int top, int canvasTop, int canvasHeight, int thumbHeight)
{
    int t = std::min(top, canvasTop + canvasHeight - thumbHeight - 4);
    // The same bounds in the same order as in thumbTop(), so a moved thumb stops where a scrolled
    // one does.
    return std::max(t, canvasTop + 4);
}

int scrollForThumb(int top, int canvasTop, double ratio, int64_t contentHeight,
                   int canvasHeight)
{
    // Written as a negation so that NaN is turned away along with zero and negative ratios, before
    // the division below.
    if (!(ratio > 0) || contentHeight <= canvasHeight)
        return 0;
    const double range = double(contentHeight - canvasHeight);
    // A thumb 292 pixels below its upper end at ratio 0.25 gives 1168, the full range for content
    // 1568 in a view of 400.
    const double v = std::min(std::trunc(double(top - canvasTop - 4) / ratio), range);
    return truncInt(std::max(v, 0.0));
}

double wheelFactor(int delta)
{
    const int a = std::abs(delta);
    if (a < 5)
        return 1.5;
    if (a < 10)
        return 2.5;
    if (a < 20)
        return 3.0;
    if (a < 30)
        return 4.0;
    return 5.0;
}

int wheelPixels(int delta, bool pixelDeltas, bool control)
{
    // The factor depends on the size of the delta alone, so the sign survives: -10 pixels become
    // -30. Without pixel deltas a unit is 20 pixels, so 3 gives 60, or 240 with control.
    int64_t p = pixelDeltas ? trunc64(delta * wheelFactor(delta)) : int64_t(delta) * 20;
    if (control)
        p *= 4;
    return toInt(p);
}

int keepVisible(KeyMove move, int mode, int row, int scrollValue, int rowHeight,
                int gridDivision, int listHeight, int count)
{
    const int64_t s = scrollValue, r = row, rh = rowHeight, v = listHeight;
    if (mode == ViewModeGrid) {
        // The tile's whole line comes into view; the offset never passes the
        // last line of tiles.
        const int64_t gd = std::max(1, gridDivision);
        const int64_t top = (r / gd) * rh;
        int64_t next = s;
        if (move == KeyMove::Left || move == KeyMove::Up) {
            if (top < s)
                next = top;
        } else if (top + rh > s + v) {
            // Moves just far enough to show the line's lower edge: row 9 at 4 tiles per line and
            // height 100 ends at 300, so a view of 250 at offset 0 goes to 50.
            next = top + rh - v;
        }
        if (next == s)
            return scrollValue;
        // std::clamp needs its upper bound not below the lower one, and maxOffset() is negative
        // for short content.
        const int64_t m = std::max<int64_t>(maxOffset(mode, count, rowHeight, gridDivision,
                                                      listHeight), 0);
        return toInt(std::clamp<int64_t>(next, 0, m));
    }
    const double rd = row, sd = scrollValue, rhd = std::max(1, rowHeight), vd = listHeight;
    if (move == KeyMove::Up || move == KeyMove::Left) {
        if (rd < sd / rhd)
            return truncInt(std::max(0.0, rd * rhd));
    } else if (rd > (vd + sd - rhd) / rhd) {
        // Aligns the row's lower edge with the view's: row 12 of height 20 in a view of 100 gives
        // 240 - 100 + 20 = 160.
        return toInt(r * rh - v + rh);
    }
    return scrollValue;
}

int headerColumnAt(std::span<const int> colWidth, int columnCount, int x)
{
    const int n = std::min<int>(int(colWidth.size()), columnCount);
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += colWidth[i];
        // The right edge belongs to the next column, and columns without width are passed over:
        // with widths 50, 0 and 30, x = 50 finds column 2.
        if (colWidth[i] > 0 && x < sum)
            return i;
    }
    return -1;
}

int headerColumnMiddle(std::span<const int> colWidth, int c)
{
    if (c < 0 || c >= int(colWidth.size()))
        return -1;
    int64_t sum = 0;
    for (int i = 0; i <= c; ++i)
        sum += colWidth[i];
    // The sum includes column c itself, so half its width is taken back: widths 50 and 30 give 80
    // - 15 = 65 for column 1.
    return truncInt(double(sum) - colWidth[c] / 2.0);
}

SortState headerSortClick(int c, int sortedColumn, int directionOfC)
{
    // Column 0 ends the sorting and leaves the direction as it was. Tested first, this holds
    // whatever column is sorted.
    if (c == 0)
        return {-1, directionOfC};
    if (c == sortedColumn)
        return {c, directionOfC == -1 ? 1 : -1};
    // A newly chosen column takes up its own earlier direction, or 1 when it has none, while a
    // click on the sorted column above turns 1 into -1 and back.
    return {c, directionOfC == 0 ? 1 : directionOfC};
}

} // namespace ListGeometry
