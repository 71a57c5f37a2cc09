#pragma once
// KtModule: the drawing helpers through which owner-drawn painting puts
// pictures on screen, the application-wide icon set, and the small shared
// services that work with windows. The text functions and the state flags
// of the same namespace come from the two headers included here.
//
// Pictures are kept at double resolution (two pixels per point) and drawn at
// half their pixel size. Single-colour icons are shapes painted in a colour
// chosen at paint time: only their darkness counts.

#include "app/KtModuleServices.h"
#include "app/KtModuleText.h"

#include <QImage>
#include <QString>

class QPainter;
class QWidget;

namespace KtModule {

// ---- icon set: empty until AppIcon() first runs; painters read them at
// every paint. Ten have a light and a dark variant.
inline QImage PicToolBkg;   // 2 x 108, no alpha channel
inline QImage IcCheck;      // 32 x 32
inline QImage IcDel;
inline QImage IcOk;
inline QImage IcWarning;
inline QImage IcDB;
inline QImage IcTag;
inline QImage IcTrash;
inline QImage IcTrashFull;
inline QImage IcBookmark;
inline QImage IcCal;
inline QImage IcCalAll;
inline QImage IcClose;      // 44 x 44
inline QImage IcContract;
inline QImage IcHistory;
// The mark of a document whose text is not read yet, 24 x 24.
inline QImage IcTextNotRead;
inline QImage IcInfo;       // used as a mask
inline QImage PicColorMask;
// The page curl of the grid's pictures, 242 x 242: drawn the first time
// it is asked for, since it takes longer than all the other icons together
// and shows only in the grid view.
const QImage &PicCurl();

// Loads the icon set for the cached appearance (KtColor::KtdarkMode()).
void AppIcon();

// Draws the picture at half its pixel size with its top left at (x, y).
// A null picture or painter draws nothing.
void DrawRetina(QPainter *g, const QImage &picture, int x, int y);
// A half-size copy (sizes truncated) of the picture, for menu icons; a
// null picture or one under 2 pixels a side gives a null picture.
QImage DrawRetinaPic(const QImage &picture);
// Paints the icon's shape in the painter's current pen colour, scaled to
// the whole target. Transparent and white parts show the background.
void KtDrawIcon(QPainter *g, const QImage &picture, int x, int y);
// Paints the colour through the picture used as a mask (dark parts show
// the colour, light and transparent parts hide it), scaled to the whole
// target, at (x, 0).
void KtDrawWithColor(QPainter *g, const QImage &mask, const QColor &colour, double x);
// The picture of an on/off switch; only size 48 is drawn, any other size
// gives a fully transparent picture.
QImage KtSwitchIcon(bool on, int size);
// The label that follows the pointer while a text row is dragged:
// 600 x 36 pixels (300 x 18 points).
QImage KtDragPic(const QString &text);

// The mask the tinting helpers apply: per pixel, how much of the colour
// shows (255 fully), from the picture's darkness over a white backdrop.
QImage maskOf(const QImage &picture);
// The picture's shape in one colour (premultiplied): each pixel the colour
// with maskOf's share of the colour's alpha. Cached per picture and colour.
// Null for a null picture.
QImage tinted(const QImage &picture, const QColor &colour);

// ---- shared services with windows

// Whether the window is maximised; false for no window.
bool IsZoomed(const QWidget *window);
// Opens the user guide of the interface language (FR, DE, else EN) from the
// program's resources folder; nothing happens when it is missing.
void KtUserGuide();
// The folder of the program's resource files (guides, catalogues): the
// install's share/vellumry, found from the executable's folder.
QString ResourcesPath();
// Places the window over the main window (when that is visible) and, with
// show, shows it modally; returns when it closes.
void KtShowWithinMain(QWidget *window, bool show);

} // namespace KtModule
