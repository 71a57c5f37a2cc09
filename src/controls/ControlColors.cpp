#include "controls/ControlColors.h"

#include "controls/ControlIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace ControlColors {

QColor fromSpec(int r, int g, int b, int transparency)
{
    return QColor(r, g, b, 255 - transparency);
}

QColor grey(int g, int transparency)
{
    return fromSpec(g, g, g, transparency);
}

bool darkMode()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor controlColor() { return darkMode() ? grey(42) : grey(255); }
QColor controlFrameColor() { return darkMode() ? grey(172, 128) : grey(32, 192); }
QColor focusColor() { return darkMode() ? fromSpec(27, 149, 254, 178) : fromSpec(7, 75, 240, 191); }
QColor labelColor() { return darkMode() ? fromSpec(255, 254, 254, 39) : fromSpec(0, 0, 0, 39); }
QColor secondaryLabelColor() { return darkMode() ? fromSpec(255, 254, 254, 114) : fromSpec(0, 0, 0, 128); }
QColor textColor() { return darkMode() ? fromSpec(255, 254, 254) : fromSpec(0, 0, 0); }
QColor buttonColor() { return darkMode() ? grey(192) : grey(94); }
QColor buttonSelectedColor() { return darkMode() ? grey(255) : grey(0); }
QColor disabledControlColor() { return darkMode() ? grey(92) : grey(172); }
QColor buttonBackColor() { return darkMode() ? grey(64, 64) : grey(212, 64); }
QColor disabledButtonColor() { return darkMode() ? grey(192, 64) : grey(94, 64); }

void drawWithColor(QPainter &painter, const QImage &mask, const QColor &colour, const QRectF &target)
{
    if (mask.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, ControlIcons::tinted(mask, colour));
    painter.restore();
}

} // namespace ControlColors

namespace ControlState {

namespace {
bool s_appActive = false;
bool s_enableMove = true;
int s_releaseStage = 3;
} // namespace

bool appActive() { return s_appActive; }
void setAppActive(bool active) { s_appActive = active; }
bool enableMove() { return s_enableMove; }
void setEnableMove(bool enable) { s_enableMove = enable; }
int releaseStage() { return s_releaseStage; }
void setReleaseStage(int stage) { s_releaseStage = stage; }

} // namespace ControlState

namespace ControlTexts {

QString cueSearch() { return QStringLiteral("Rechercher"); }
QString yes() { return QStringLiteral("Oui"); }
QString no() { return QStringLiteral("Non"); }

} // namespace ControlTexts
