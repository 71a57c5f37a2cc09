/*
 * Holds the arithmetic of the painted controls, free of widgets. Slider functions convert between
 * a value, a cursor of 0 to 100 and pixels, sharing one geometry. Only SplitterDrag keeps state
 * between calls: press, then drags, then release.
 */
#include "controls/ControlMath.h"

#include <algorithm>
#include <cmath>

namespace ControlMath {

bool insideStrict(double x, double y, double width, double height)
{
    return x > 0 && x < width && y > 0 && y < height;
}

SliderGeometry sliderGeometry(int controlWidth, int controlHeight)
{
    SliderGeometry g;
    g.height = controlHeight - 1;
    g.middle = (controlHeight - 1) / 2;
    // The travel of the knob's centre: a 120 x 21 control gives height 20, middle 10 and width
    // 100, so cursor 50 is centred at 60.
    g.width = controlWidth - g.height;
    return g;
}

double sliderFactor(qint64 minimum, qint64 maximum)
{
    return double(maximum - minimum) / 100.0;
}

qint64 sliderClamp(qint64 value, qint64 minimum, qint64 maximum)
{
    // With the limits reversed this order yields minimum, where std::clamp would be undefined.
    return std::max(minimum, std::min(maximum, value));
}

qint64 sliderCursorForValue(qint64 value, qint64 minimum, qint64 maximum)
{
    const qint64 range = maximum - minimum;
    if (range <= 0)
        return 0;
    // Division truncates here and on the way back: value 3 of 0 to 7 gives cursor 42, which maps
    // back to 2.
    const qint64 cursor = (value - minimum) * 100 / range;
    return std::clamp<qint64>(cursor, 0, 100);
}

qint64 sliderValueForCursor(qint64 cursor, qint64 minimum, qint64 maximum)
{
    return minimum + cursor * (maximum - minimum) / 100;
}

std::optional<double> sliderPointerPosition(double x, const SliderGeometry &g)
{
    if (g.width <= 0)
        return std::nullopt;
    return (x - double(g.middle)) / double(g.width) * 100.0;
}

qint64 sliderCursorFromPointer(double position)
{
    if (!std::isfinite(position))
        return 0;
    // Bounded before the cast, because converting a double too large for qint64 is undefined.
    const double clamped = std::clamp(position, -1.0, 101.0);
    return std::clamp<qint64>(qint64(std::trunc(clamped)), 0, 100);
}

qint64 sliderKnobCentre(qint64 cursor, const SliderGeometry &g)
{
    return qint64(double(g.middle) + double(cursor) / 100.0 * double(g.width));
}

SwitchTick switchTick(int posX, int width, bool on)
{
    if (on) {
        const int end = width - SwitchKnobWidth;
        // A step may overshoot the end; the next tick then sets the exact end and reports the move
        // as finished.
        if (end <= posX)
            return {end, true};
        return {posX + SwitchStep, false};
    }
    if (posX <= 0)
        return {0, true};
    return {posX - SwitchStep, false};
}

int switchGradientComponent(int component, int row)
{
    return std::clamp(component - row, 0, 255);
}

void SplitterDrag::press(int p)
{
    m_held = false;
    m_posX = p;
}

std::optional<int> SplitterDrag::drag(int p, int left)
{
    if (m_posX == 0)
        return std::nullopt;
    if (!m_held) {
        // left must be the current position at each call, since m_posX advances with every
        // accepted move.
        const int newLeft = left + (p - m_posX);
        if (newLeft >= posMin && newLeft <= posMax) {
            m_posX = p;
            return newLeft;
        }
        // The limit is reported once; after that nothing moves until the pointer itself is
        // strictly between the limits.
        m_held = true;
        return newLeft < posMin ? posMin : posMax;
    }
    if (p > posMin && p < posMax) {
        m_posX = p;
        m_held = false;
        return p;
    }
    return std::nullopt;
}

void SplitterDrag::release()
{
    m_posX = 0;
    m_held = false;
}

int prefButtonWidth(double textWidth)
{
    return int(std::min(320.0, textWidth + 20.0));
}

int menuSplitterGrey(int row)
{
    const int grey = row == 0 ? 192 : 193 - 2 * row;
    return std::max(0, grey);
}

double spinnerNextAngle(double angle)
{
    // Sixteen positions, 0 to 337.5; the next would be 360 and wraps to 0.
    const double next = angle + 22.5;
    return next > 340 ? 0 : next;
}

bool betaRibbonVisible(int releaseStage)
{
    return releaseStage != 3;
}

} // namespace ControlMath
