#include "doclist/ListGeometry.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace ListGeometry;

TEST(ListGeometry, ContentHeightCountsWholeTileLines)
{
    EXPECT_EQ(contentHeight(ViewModeList, 1000, 20, 1), 20000);
    EXPECT_EQ(contentHeight(ViewModeTable, 3, 128, 5), 384);
    EXPECT_EQ(contentHeight(ViewModeGrid, 10, 256, 4), 768);
    EXPECT_EQ(contentHeight(ViewModeGrid, 12, 256, 4), 768);
    EXPECT_EQ(contentHeight(ViewModeGrid, 0, 256, 4), 0);
    EXPECT_EQ(maxOffset(ViewModeGrid, 10, 256, 4, 600), 168);
    EXPECT_EQ(maxOffset(ViewModeList, 5, 20, 1, 400), -300);
}

TEST(ListGeometry, RealsTruncateTowardZeroWithinTheIntRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {
        {2.9, 2}, {-2.9, -2}, {-0.9, 0}, {0.0, 0}, {2147483647.9, 2147483647}, {2147483648.0, 2147483647},
        {-2147483648.9, -2147483647 - 1}, {1e300, 2147483647}, {-1e300, -2147483647 - 1},
        {inf, 2147483647}, {-inf, -2147483647 - 1}, {std::nan(""), 0}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(truncInt(in), out) << in;
}

TEST(ListGeometry, RowUnderThePointer)
{
    struct Case { int mode, x, y, scroll, count, expected; };
    const std::vector<Case> cases = {
        {ViewModeList, 10, 0, 0, 100, 0},
        {ViewModeList, 10, 19, 0, 100, 0},
        {ViewModeList, 10, 20, 0, 100, 1},
        {ViewModeList, 10, 5, 55, 100, 3},
        {ViewModeList, 10, 394, 1605, 100, 99},
        {ViewModeList, 10, 395, 1605, 100, -1}, // below the last row
        {ViewModeList, 10, -1, 0, 100, -1},
        {ViewModeList, 10, 0, 0, 0, -1},
        // grid: 3 tiles of 334 a line, tiles 256 high
        {ViewModeGrid, 0, 0, 0, 11, 0},
        {ViewModeGrid, 334, 0, 0, 11, 1},
        {ViewModeGrid, 700, 300, 0, 11, 5},
        {ViewModeGrid, 400, 10, 768, 11, 10},
        {ViewModeGrid, 700, 10, 768, 11, -1}, // tile 11 does not exist
    };
    for (const Case &c : cases) {
        const int rh = c.mode == ViewModeGrid ? 256 : 20;
        EXPECT_EQ(rowAt(c.mode, c.x, c.y, c.scroll, rh, 3, 334, c.count), c.expected)
            << "mode " << c.mode << " x " << c.x << " y " << c.y << " scroll " << c.scroll;
    }
    // A grid geometry not yet set (no width) does not divide by zero.
    EXPECT_EQ(rowAt(ViewModeGrid, 3, 10, 0, 256, 0, 0, 5), 3);
    EXPECT_EQ(rowAt(ViewModeGrid, 50, 10, 0, 256, 0, 0, 5), -1);
}

TEST(ListGeometry, GridDivisionAndWidth)
{
    EXPECT_EQ(gridDivision(1003, 256), 3);
    EXPECT_EQ(gridWidth(1003, 3), 334);
    EXPECT_EQ(gridDivision(1003, 2000), 1);
    EXPECT_EQ(gridWidth(1003, 1), 1003);
    EXPECT_EQ(gridDivision(0, 256), 1);
    EXPECT_EQ(gridWidth(0, 1), 0);
}

TEST(ListGeometry, PaintedRange)
{
    struct Case { int mode, scroll, rh, gd; double height; int start, end; };
    const std::vector<Case> cases = {
        {ViewModeList, 0, 20, 1, 300, 0, 16},
        {ViewModeList, 50, 20, 1, 300, 2, 18},
        {ViewModeList, 50, 20, 1, 310, 2, 19},
        {ViewModeGrid, 600, 256, 3, 600, 3, 18},
        {ViewModeGrid, 0, 256, 3, 600, 0, 15},
    };
    for (const Case &c : cases) {
        const PaintRange r = paintRange(c.mode, c.scroll, c.rh, c.gd, c.height);
        EXPECT_EQ(r.startPos, c.start) << c.mode << "/" << c.scroll;
        EXPECT_EQ(r.endPos, c.end) << c.mode << "/" << c.scroll;
    }
}

TEST(ListGeometry, RecentringTheSelectedRow)
{
    struct Case { int mode, li, lc, rh, lh, gd; bool realGrid; int expected; };
    const std::vector<Case> cases = {
        {ViewModeList, 50, 1000, 20, 400, 1, false, 810},
        {ViewModeList, 3, 1000, 20, 400, 1, false, 0},   // target negative
        {ViewModeList, -1, 1000, 20, 400, 1, false, 0},  // nothing selected
        {ViewModeList, 999, 1000, 20, 400, 1, false, 19600}, // limited to the end
        {ViewModeList, 2, 5, 20, 400, 1, false, 0},      // content shorter than the list
        {ViewModeGrid, 10, 11, 256, 826, 3, false, 198}, // whole lines
        {ViewModeGrid, 10, 11, 256, 826, 3, true, 112},  // real quotient
        {ViewModeGrid, -1, 11, 256, 826, 3, true, 0},
        {ViewModeTable, 4, 100, 128, 500, 1, true, 4 * 128 - 186},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recentre(c.mode, c.li, c.lc, c.rh, c.lh, c.gd, c.realGrid), c.expected)
            << c.mode << "/" << c.li << "/" << c.realGrid;

    EXPECT_EQ(recentreAfterFill(ViewModeList, 2500, 5000, 20, 400, 1), 49810);
    EXPECT_EQ(recentreAfterFill(ViewModeList, -1, 5000, 20, 400, 1), 0);
    EXPECT_EQ(recentreAfterFill(ViewModeList, 3, 10, 20, 400, 1), 0); // fits the list
    EXPECT_EQ(recentreAfterFill(ViewModeList, 3, 5000, 20, 400, 1), 60 - 190); // clamped later
    EXPECT_EQ(recentreAfterFill(ViewModeGrid, 10, 11, 256, 826, 3), 198);
}

TEST(ListGeometry, ThumbLengthFactorAndPosition)
{
    // 1,000 rows of 20 pixels in a list 400 high.
    EXPECT_EQ(thumbLength(400, 20000), 32);
    const double f = scrollFactor(400, 32, 20000);
    EXPECT_DOUBLE_EQ(f, 360.0 / 19600.0);
    EXPECT_EQ(thumbTop(22, 400, 32, 19600, f), 22 + 364);
    EXPECT_EQ(thumbTop(22, 400, 32, 0, f), 26);
    // A long thumb when most of the content shows.
    EXPECT_EQ(thumbLength(400, 500), 313);
    // Empty list: length factor 1, thumb the whole track, factor 0.
    EXPECT_EQ(thumbLength(400, 0), 392);
    EXPECT_DOUBLE_EQ(scrollFactor(400, 392, 0), 0.0);
    EXPECT_EQ(thumbLength(20, 0), 32);
    // Content exactly as tall as the list: no division by zero.
    EXPECT_DOUBLE_EQ(scrollFactor(400, 392, 400), 0.0);
}

TEST(ListGeometry, ThumbPressAndDragNeverDivideByZero)
{
    // Normal case: 1,000 rows, canvas 400, thumb 32.
    const double r = thumbRatio(400, 32, 20000);
    EXPECT_DOUBLE_EQ(r, 360.0 / 19600.0);
    EXPECT_EQ(scrollForThumb(22 + 4, 22, r, 20000, 400), 0);
    EXPECT_EQ(scrollForThumb(22 + 364, 22, r, 20000, 400), 19600);
    EXPECT_EQ(scrollForThumb(22 + 184, 22, r, 20000, 400), 9800);

    // Content exactly as tall as the canvas: ratio 0, position 0.
    EXPECT_DOUBLE_EQ(thumbRatio(400, 392, 400), 0.0);
    EXPECT_EQ(scrollForThumb(200, 22, 0.0, 400, 400), 0);
    // A track of no length (thumb fills the canvas): ratio 0, position 0.
    EXPECT_DOUBLE_EQ(thumbRatio(40, 32, 5000), 0.0);
    EXPECT_EQ(scrollForThumb(30, 0, thumbRatio(40, 32, 5000), 5000, 40), 0);
    // Short content: position 0.
    EXPECT_EQ(scrollForThumb(300, 0, thumbRatio(400, 392, 100), 100, 400), 0);
    // Grid: never past the last line of tiles (10 tiles, 4 a line, 256 high).
    const int64_t c = contentHeight(ViewModeGrid, 10, 256, 4);
    EXPECT_EQ(scrollForThumb(10000, 0, thumbRatio(600, 300, c), c, 600), 168);
}

TEST(ListGeometry, ThumbTopClampedToTheTrack)
{
    EXPECT_EQ(clampThumbTop(0, 22, 400, 32), 26);
    EXPECT_EQ(clampThumbTop(1000, 22, 400, 32), 22 + 400 - 32 - 4);
    EXPECT_EQ(clampThumbTop(100, 22, 400, 32), 100);
    // Limits crossing (thumb longer than the track): the lower limit wins.
    EXPECT_EQ(clampThumbTop(0, 0, 30, 32), 4);
}

TEST(ListGeometry, WheelDeltasBecomePixels)
{
    struct Case { int delta; bool pixel; bool control; int expected; };
    const std::vector<Case> cases = {
        {1, true, false, 1},    {3, true, false, 4},     {7, true, false, 17},
        {12, true, false, 36},  {25, true, false, 100},  {40, true, false, 200},
        {-3, true, false, -4},  {4, true, false, 6},     {5, true, false, 12},
        {9, true, false, 22},   {10, true, false, 30},   {19, true, false, 57},
        {20, true, false, 80},  {29, true, false, 116},  {30, true, false, 150},
        {0, true, false, 0},    {2, false, false, 40},   {2, false, true, 160},
        {-1, false, false, -20}, {3, true, true, 16},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wheelPixels(c.delta, c.pixel, c.control), c.expected)
            << c.delta << " pixel " << c.pixel << " control " << c.control;
}

TEST(ListGeometry, KeepingTheCurrentRowVisible)
{
    struct Case { KeyMove move; int mode, row, scroll, rh, gd, lh, count, expected; };
    const std::vector<Case> cases = {
        // list: row 20 below the last visible row scrolls it to the bottom
        {KeyMove::Down, ViewModeList, 20, 0, 20, 1, 400, 100, 20},
        {KeyMove::Down, ViewModeList, 19, 0, 20, 1, 400, 100, 0},
        {KeyMove::Up, ViewModeList, 4, 100, 20, 1, 400, 100, 80},
        {KeyMove::Up, ViewModeList, 5, 100, 20, 1, 400, 100, 100},
        // grid, 4 tiles a line of 256, list 400: tile 5's line starts at 256
        {KeyMove::Up, ViewModeGrid, 5, 300, 256, 4, 400, 100, 256},
        {KeyMove::Left, ViewModeGrid, 7, 300, 256, 4, 400, 100, 256},
        {KeyMove::Left, ViewModeGrid, 7, 256, 256, 4, 400, 100, 256},
        // Down to the last line of 8 tiles: never past the largest offset 112
        {KeyMove::Down, ViewModeGrid, 7, 0, 256, 4, 400, 8, 112},
        {KeyMove::Right, ViewModeGrid, 7, 0, 256, 4, 400, 8, 112},
        {KeyMove::Down, ViewModeGrid, 9, 0, 256, 4, 400, 100, 368},
        {KeyMove::Right, ViewModeGrid, 1, 0, 256, 4, 400, 100, 0},
        // content shorter than the list: stays at 0
        {KeyMove::Down, ViewModeGrid, 3, 0, 256, 4, 400, 4, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keepVisible(c.move, c.mode, c.row, c.scroll, c.rh, c.gd, c.lh, c.count),
                  c.expected)
            << "mode " << c.mode << " row " << c.row << " scroll " << c.scroll;
}

TEST(ListGeometry, HeaderColumnUnderThePointer)
{
    const std::array<int, 13> widths{32, 200, 150};
    struct Case { int x, expected; };
    for (const Case &c : std::vector<Case>{{0, 0}, {31, 0}, {32, 1}, {231, 1}, {232, 2},
                                           {381, 2}, {382, -1}, {5000, -1}, {-5, 0}})
        EXPECT_EQ(headerColumnAt(widths, 9, c.x), c.expected) << c.x;

    // A hidden column is never hit: its boundary goes to the next visible one.
    const std::array<int, 13> hidden{32, 0, 150, 100};
    EXPECT_EQ(headerColumnAt(hidden, 9, 32), 2);
    EXPECT_EQ(headerColumnAt(hidden, 9, 31), 0);
    // The search stops at the row store's column count.
    EXPECT_EQ(headerColumnAt(hidden, 2, 40), -1);

    EXPECT_EQ(headerColumnMiddle(widths, 1), 132);
    EXPECT_EQ(headerColumnMiddle(widths, 0), 16);
    EXPECT_EQ(headerColumnMiddle(widths, -1), -1);
}

TEST(ListGeometry, HeaderClickSortCycle)
{
    struct Case { int c, sorted, dir; int newSorted, newDir; };
    const std::vector<Case> cases = {
        {0, 3, 1, -1, 1},    // the icon column removes the mark
        {0, -1, 0, -1, 0},
        {4, 4, -1, 4, 1},    // sorted descending: ascending
        {4, 4, 1, 4, -1},    // sorted ascending: descending
        {4, 4, 0, 4, -1},
        {4, 1, 0, 4, 1},     // first sort: ascending
        {4, 1, -1, 4, -1},   // comes back in its own direction
        {4, -1, 1, 4, 1},
    };
    for (const Case &c : cases) {
        const SortState s = headerSortClick(c.c, c.sorted, c.dir);
        EXPECT_EQ(s.sortedColumn, c.newSorted) << c.c << "/" << c.sorted << "/" << c.dir;
        EXPECT_EQ(s.direction, c.newDir) << c.c << "/" << c.sorted << "/" << c.dir;
    }
}
