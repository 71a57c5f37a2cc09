#pragma once
// Geometry and arithmetic of the custom controls, kept apart from the widgets
// so that each rule is tested directly: the strict inside test of clicks, the
// slider's value and knob arithmetic, the switch's knob animation and
// gradient, the splitters' drag limits, the spinner's angle and the sizes of
// the toolbar buttons. GUI-free.

#include <QtGlobal>
#include <optional>

namespace ControlMath {

// A click counts only when released strictly inside: 0 < x < w, 0 < y < h.
bool insideStrict(double x, double y, double width, double height);

// ---- slider

struct SliderGeometry {
    qint64 height = 0; // knob shadow diameter: control height - 1
    qint64 middle = 0; // knob radius and track inset: (height - 1) / 2
    qint64 width = 0;  // travel of the knob centre: control width - height
};
SliderGeometry sliderGeometry(int controlWidth, int controlHeight);

// Value units per hundredth of the track.
double sliderFactor(qint64 minimum, qint64 maximum);

// The value clamped into minimum..maximum.
qint64 sliderClamp(qint64 value, qint64 minimum, qint64 maximum);

// Knob position (0..100) of a value; 0 when the range is empty or inverted,
// where no finite position exists.
qint64 sliderCursorForValue(qint64 value, qint64 minimum, qint64 maximum);

// Value at a knob position: minimum + cursor hundredths of the range, the
// fraction dropped (computed exactly, without rounding noise).
qint64 sliderValueForCursor(qint64 cursor, qint64 minimum, qint64 maximum);

// Knob position under the pointer, in hundredths as a real number; none when
// the control is too narrow to have a track.
std::optional<double> sliderPointerPosition(double x, const SliderGeometry &g);

// A pointer position made into a knob position: fraction dropped, 0..100.
qint64 sliderCursorFromPointer(double position);

// x of the knob centre for a knob position.
qint64 sliderKnobCentre(qint64 cursor, const SliderGeometry &g);

// ---- switch

inline constexpr int SwitchKnobWidth = 30;
inline constexpr int SwitchStep = 10;

struct SwitchTick {
    int posX = 0;
    bool stop = false;
};
// One tick of the knob animation: a step towards the end that matches `on`,
// or, once at (or past) that end, the exact end and the end of the timer.
SwitchTick switchTick(int posX, int width, bool on);

// A colour component of the on-part gradient in row y, kept in 0..255.
int switchGradientComponent(int component, int row);

// ---- splitters

// The drag rule the two splitters share. p is the pointer's x relative to
// the parent's left edge (the same coordinates as the control's own left).
class SplitterDrag
{
public:
    int posMin = 0;
    int posMax = 0;

    void press(int p);
    // One drag step with the control's current left; the new left when the
    // control moves (the owner is told), none when nothing happens.
    std::optional<int> drag(int p, int left);
    void release();

    int posX() const { return m_posX; }
    bool held() const { return m_held; }

private:
    int m_posX = 0;     // pointer at the last accepted step; 0 = no drag
    bool m_held = false; // held at a limit after the pointer went past it
};

// ---- buttons and spinner

// Width of a preferences toolbar button for its text width.
int prefButtonWidth(double textWidth);

// Grey of row y of the toolbar separator line.
int menuSplitterGrey(int row);

// Spinner angle after one tick (degrees).
double spinnerNextAngle(double angle);

// Whether the pre-release ribbon shows for a release stage (3 = final).
bool betaRibbonVisible(int releaseStage);

} // namespace ControlMath
