#pragma once
// What the controls need of the application's palette, icon drawing and
// application-wide flags, in one place. It forwards to the palette module and
// the shared drawing helpers of the application; until those are merged in,
// it holds the same values itself. Colours here are Qt colours (alpha is
// opacity); `fromSpec` converts the program's transparency convention
// (0 opaque, 255 invisible).

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace ControlColors {

QColor fromSpec(int r, int g, int b, int transparency = 0);
QColor grey(int g, int transparency = 0);

bool darkMode();
QColor controlColor();
QColor controlFrameColor();
QColor focusColor();
QColor labelColor();
QColor secondaryLabelColor();
QColor textColor();
QColor buttonColor();
QColor buttonSelectedColor();
QColor disabledControlColor();
QColor buttonBackColor();
QColor disabledButtonColor();

// Paints `colour` through `mask` (black opaque, white clear, greys partly)
// into `target`. Nothing without a mask.
void drawWithColor(QPainter &painter, const QImage &mask, const QColor &colour, const QRectF &target);

} // namespace ControlColors

namespace ControlState {

// True while the application is frontmost; buttons look disabled otherwise.
bool appActive();
void setAppActive(bool active);

// False while the pointer is over a control of a draggable toolbar strip.
bool enableMove();
void setEnableMove(bool enable);

// Release stage of the application's version data (3 = final release).
int releaseStage();
void setReleaseStage(int stage);

} // namespace ControlState

namespace ControlTexts {

// Localised texts the controls draw, with their French defaults.
QString cueSearch(); // "Rechercher"
QString yes();       // "Oui"
QString no();        // "Non"

} // namespace ControlTexts
