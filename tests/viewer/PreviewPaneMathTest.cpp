// The preview pane's sizes and offsets: slides, drag, wheel and clicks.

#include "viewer/PreviewPaneMath.h"

#include <gtest/gtest.h>

#include <vector>

using namespace PreviewPaneMath;

namespace {

std::vector<int> slideDownFrom(int height)
{
    std::vector<int> steps;
    do {
        height = slideDown(height);
        steps.push_back(height);
    } while (!slideDownEnds(height) && steps.size() < 50);
    return steps;
}

std::vector<int> slideUpFrom(int height, int width)
{
    std::vector<int> steps;
    do {
        height = slideUp(height, width);
        steps.push_back(height);
    } while (!slideUpEnds(height, width) && steps.size() < 50);
    return steps;
}

} // namespace

TEST(PreviewPaneMath, SlidesStepByHundredAndEndWhereTheyShould)
{
    EXPECT_EQ(slideDownFrom(320), (std::vector<int>{220, 120, 20, 18}));
    EXPECT_EQ(slideDownFrom(18), (std::vector<int>{18}));
    EXPECT_EQ(slideDownFrom(118), (std::vector<int>{18}));
    // Up: ends at the first height above the width, not at the proportion.
    EXPECT_EQ(slideUpFrom(18, 279), (std::vector<int>{118, 218, 318}));
    // A narrow pane is capped at its proportion and ends there.
    EXPECT_EQ(slideUpFrom(18, 100), (std::vector<int>{118}));
    EXPECT_EQ(slideUp(300, 279), 381); // 279 * 520 / 380 = 381.79, truncated
    EXPECT_EQ(autoHeight(380), 520);
    EXPECT_EQ(autoHeight(279), 381);
}

TEST(PreviewPaneMath, DragHeightIsClampedBetweenTitleBarAndMaximum)
{
    struct Case {
        int anchor, screenY, max, expected;
    } cases[] = {
        {500, 300, 400, 200},  // moving up by n grows by n
        {500, 495, 400, 18},   // below the title bar stops at 18
        {900, 100, 400, 400},  // above the maximum stops there
        {500, 300, 10, 10},    // a smaller maximum wins over the floor
    };
    for (const Case &c : cases)
        EXPECT_EQ(dragHeight(c.anchor, c.screenY, c.max), c.expected) << c.anchor << " " << c.screenY;
}

TEST(PreviewPaneMath, WheelKeepsTheSheetBetweenItsEndAndTop)
{
    struct Case {
        int pos, dy, canvas, content, expected;
    } cases[] = {
        {0, 50, 300, 200, 0},       // content fits: stays at the top
        {0, 50, 300, 500, -50},
        {-150, 120, 300, 500, -200}, // past the end: the end sits at the bottom
        {-50, -120, 300, 500, 0},    // back past the top: stops at 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(wheel(c.pos, c.dy, c.canvas, c.content), c.expected) << c.pos << " " << c.dy;
}

TEST(PreviewPaneMath, ClickCountsOnlyStrictlyInside)
{
    const QSize area(100, 50);
    EXPECT_TRUE(strictlyInside({1, 1}, area));
    EXPECT_TRUE(strictlyInside({99, 49}, area));
    for (QPoint edge : {QPoint(0, 10), QPoint(10, 0), QPoint(100, 10), QPoint(10, 50), QPoint(-1, 10)})
        EXPECT_FALSE(strictlyInside(edge, area)) << edge.x() << "," << edge.y();
}

TEST(PreviewPaneMath, PicturesFitWithoutEnlargingAndThePlaceholderAtHalfSize)
{
    // Smaller than the area: own size, centred, unrounded.
    EXPECT_EQ(fitPicture(QSize(100, 51), QSize(300, 300)), QRectF(100, 124.5, 100, 51));
    // Larger: shrunk with its proportions.
    EXPECT_EQ(fitPicture(QSize(380, 520), QSize(190, 520)), QRectF(0, 130, 190, 260));
    EXPECT_TRUE(fitPicture(QSize(), QSize(10, 10)).isNull());

    // The placeholder's pixels count twice: 600 x 604 is drawn 300 x 302,
    // shrunk only when the area is smaller, in whole pixels.
    EXPECT_EQ(fitPlaceholder(QSize(600, 604), QSize(400, 400)), QRect(50, 49, 300, 302));
    EXPECT_EQ(fitPlaceholder(QSize(600, 604), QSize(150, 400)), QRect(0, 124, 150, 151));
}
