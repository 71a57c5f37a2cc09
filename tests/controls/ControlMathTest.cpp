#include "controls/ControlMath.h"

#include <gtest/gtest.h>
#include <vector>

using namespace ControlMath;

TEST(ControlMath, InsideIsStrictOnAllFourEdges)
{
    EXPECT_TRUE(insideStrict(1, 1, 32, 32));
    EXPECT_TRUE(insideStrict(31, 31, 32, 32));
    EXPECT_FALSE(insideStrict(0, 5, 32, 32));
    EXPECT_FALSE(insideStrict(5, 0, 32, 32));
    EXPECT_FALSE(insideStrict(32, 5, 32, 32));
    EXPECT_FALSE(insideStrict(5, 32, 32, 32));
    EXPECT_FALSE(insideStrict(-3, 5, 32, 32));
}

TEST(ControlMath, SliderGeometryOfTheToolbarSliders)
{
    const SliderGeometry g = sliderGeometry(128, 18);
    EXPECT_EQ(g.height, 17);
    EXPECT_EQ(g.middle, 8);
    EXPECT_EQ(g.width, 111);
    EXPECT_EQ(sliderKnobCentre(0, g), 8);
    EXPECT_EQ(sliderKnobCentre(100, g), 119);
}

TEST(ControlMath, SliderValueAndCursorArithmetic)
{
    // 212..536: 3.24 units a hundredth.
    EXPECT_DOUBLE_EQ(sliderFactor(212, 536), 3.24);
    EXPECT_EQ(sliderCursorForValue(256, 212, 536), 13);
    EXPECT_EQ(sliderValueForCursor(13, 212, 536), 254);
    EXPECT_EQ(sliderValueForCursor(100, 212, 536), 536);
    EXPECT_EQ(sliderValueForCursor(100, 128, 512), 512);
    EXPECT_EQ(sliderValueForCursor(0, 128, 512), 128);
    EXPECT_EQ(sliderClamp(5, 212, 536), 212);
    EXPECT_EQ(sliderClamp(900, 212, 536), 536);
    EXPECT_EQ(sliderClamp(300, 212, 536), 300);
    // An empty or inverted range has no knob position: the left end, no
    // division by zero.
    EXPECT_EQ(sliderCursorForValue(50, 50, 50), 0);
    EXPECT_EQ(sliderCursorForValue(50, 100, 0), 0);
}

TEST(ControlMath, SliderPointerPositions)
{
    const SliderGeometry g = sliderGeometry(128, 18);
    // 13.4 hundredths of 111 pixels from the track start at 8.
    const double x = 8 + 0.134 * 111;
    ASSERT_TRUE(sliderPointerPosition(x, g));
    EXPECT_NEAR(*sliderPointerPosition(x, g), 13.4, 1e-9);
    EXPECT_EQ(sliderCursorFromPointer(13.4), 13);
    EXPECT_EQ(sliderCursorFromPointer(-0.5), 0);
    EXPECT_EQ(sliderCursorFromPointer(-40), 0);
    EXPECT_EQ(sliderCursorFromPointer(100.9), 100);
    EXPECT_EQ(sliderCursorFromPointer(1e300), 100);
    // A control no wider than its height has no track to point at.
    EXPECT_FALSE(sliderPointerPosition(5, sliderGeometry(17, 18)));
}

TEST(ControlMath, SwitchAnimationReachesEachEndAndSnapsBack)
{
    // 80 wide: 0, 10 … 50, then a tick that finds the end and stops.
    std::vector<int> seen;
    int pos = 0;
    for (SwitchTick t{0, false}; !t.stop;) {
        t = switchTick(pos, 80, true);
        pos = t.posX;
        seen.push_back(pos);
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50, 50}));
    // 75 wide: the knob passes the end (50 > 45) and is set back to it.
    EXPECT_EQ(switchTick(40, 75, true).posX, 50);
    EXPECT_FALSE(switchTick(40, 75, true).stop);
    EXPECT_EQ(switchTick(50, 75, true).posX, 45);
    EXPECT_TRUE(switchTick(50, 75, true).stop);
    // Off: down by 10, past 0 back to 0.
    EXPECT_EQ(switchTick(5, 75, false).posX, -5);
    EXPECT_EQ(switchTick(-5, 75, false).posX, 0);
    EXPECT_TRUE(switchTick(-5, 75, false).stop);
}

TEST(ControlMath, SwitchGradientNeverLeavesTheColourRange)
{
    EXPECT_EQ(switchGradientComponent(251, 10), 241);
    EXPECT_EQ(switchGradientComponent(13, 20), 0);
    EXPECT_EQ(switchGradientComponent(300, 0), 255);
}

TEST(ControlMath, SplitterFreeDragHeldAtLimitsAndBack)
{
    SplitterDrag d;
    d.posMin = 180;
    d.posMax = 420;
    int left = 200;
    d.press(205); // grabbed 5 pixels right of its left edge
    EXPECT_EQ(d.drag(215, left).value_or(-1), 210);
    left = 210;
    // Exactly at a limit is a normal step.
    EXPECT_EQ(d.drag(425, left).value_or(-1), 420);
    left = 420;
    EXPECT_FALSE(d.held());
    // Past the limit: held at it, told once.
    EXPECT_EQ(d.drag(440, left).value_or(-1), 420);
    EXPECT_TRUE(d.held());
    EXPECT_FALSE(d.drag(460, left));
    EXPECT_FALSE(d.drag(420, left)); // exactly at the limit while held
    // Back between the limits: the left edge jumps to the pointer.
    EXPECT_EQ(d.drag(400, left).value_or(-1), 400);
    EXPECT_FALSE(d.held());
    left = 400;
    EXPECT_EQ(d.drag(100, left).value_or(-1), 180);
    EXPECT_TRUE(d.held());
    d.release();
    EXPECT_FALSE(d.drag(300, 180)); // no drag after the release
}

TEST(ControlMath, SplitterPressAtZeroIgnoresTheDrag)
{
    SplitterDrag d;
    d.posMin = 180;
    d.posMax = 420;
    d.press(0);
    EXPECT_FALSE(d.drag(250, 200));
}

TEST(ControlMath, ButtonsSpinnerAndRibbon)
{
    EXPECT_EQ(prefButtonWidth(0), 20);
    EXPECT_EQ(prefButtonWidth(35.6), 55);
    EXPECT_EQ(prefButtonWidth(300), 320);
    EXPECT_EQ(prefButtonWidth(512), 320);

    EXPECT_EQ(menuSplitterGrey(0), 192);
    EXPECT_EQ(menuSplitterGrey(1), 191);
    EXPECT_EQ(menuSplitterGrey(2), 189);
    EXPECT_EQ(menuSplitterGrey(31), 131);
    EXPECT_EQ(menuSplitterGrey(200), 0);

    EXPECT_DOUBLE_EQ(spinnerNextAngle(0), 22.5);
    EXPECT_DOUBLE_EQ(spinnerNextAngle(315), 337.5);
    EXPECT_DOUBLE_EQ(spinnerNextAngle(337.5), 0);

    EXPECT_FALSE(betaRibbonVisible(3));
    EXPECT_TRUE(betaRibbonVisible(2));
    EXPECT_TRUE(betaRibbonVisible(0));
}
