#pragma once
// The program's palette. Every owner-drawn part of the interface takes its
// colours from here, so that it follows the light or dark appearance, the
// system accent colour and whether the application is frontmost.
//
// The appearance flag is cached: KtdarkMode(KtColor::Refresh) reads it from
// the running style's palette (dark when the window colour's lightness is
// below 128); KtdarkMode() only returns the cached value, as painting code
// needs. The application object refreshes it on activation and on every
// palette change.
//
// Colours are given as red, green, blue and a transparency (0 opaque, 255
// invisible); rgbt() turns such a value into a QColor (whose alpha is an
// opacity). Ten colours are "system colours": they are read from the live
// palette of the running style, like the named colours of a desktop system.

#include <QColor>

class QPalette;

namespace KtColor {

struct RefreshTag
{
};
inline constexpr RefreshTag Refresh{};

// Refresh form: reads the appearance from the application palette.
void KtdarkMode(RefreshTag);
// Query form: the appearance as last read (false until the first refresh).
bool KtdarkMode();

// Whether the system's named colours (here: the palette's) are used, and
// whether the newer toolbar look is drawn. Both are answered once per run.
bool KtappleColor();
bool KtBigSur();

// The one conversion from the program's transparency (0 opaque, 255
// invisible) to a QColor, and back.
QColor rgbt(int red, int green, int blue, int transparency = 0);
inline QColor grey(int level, int transparency = 0) { return rgbt(level, level, level, transparency); }
int transparency(const QColor &colour);

// True when a palette counts as dark (window colour lightness below 128).
bool isDarkPalette(const QPalette &palette);

// Text reads well on its background from this contrast on.
inline constexpr double ReadableContrast = 4.5;
// The contrast of two opaque colours, from 1 (alike) to 21 (black on white),
// by their relative luminance.
double contrast(const QColor &a, const QColor &b);
// The text colour for a background: ink itself when it reads well there,
// else black or white, whichever stands out more (at least 4.58 : 1 on
// any background).
QColor readableInk(const QColor &ink, const QColor &background);
// A plate under text that keeps its colour (the white texts of a selected
// row) stands out from it by this much: above ReadableContrast, as the
// small text's smoothed edges never quite reach its colour.
inline constexpr double PlateContrast = 5.0;
// Outlines of controls stand out from what lies around them from this
// contrast on.
inline constexpr double OutlineContrast = 3.0;
// What a colour with transparency shows over an opaque ground (opaque).
QColor over(const QColor &colour, const QColor &ground);
// The plate for a text of colour ink: the plate as it shows over its
// ground, darkened (under a dark ink: lightened) in steps, its hue kept,
// until ink stands out from it at PlateContrast. Opaque.
QColor plateUnder(const QColor &ink, const QColor &plate, const QColor &ground);

QColor KtaccentColor();
QColor KtpanelFrameColor();
QColor KtcontrolFrameColor();
QColor KticonColor();
QColor KtdisabledControlColor();
QColor KtbuttonColor();
QColor KtbuttonSelectedColor();
QColor KttextColor();
QColor KtheaderColor();
QColor KtpreviewHeaderColor();
QColor KtviewHeaderColor();
QColor KtheaderDisabledColor();
QColor KtsideListColor();
QColor KtListBackColor();
QColor KtListAltBackColor();
QColor KtListRedBackColor();
QColor KtScrollBackColor();
QColor KtListGridBackColor();
QColor KtSideListSelectColor();
QColor KtSideListFilterColor();
QColor KtpanelBackColor();
QColor KtcontrolColor();
QColor KtlabelColor();
QColor KtsecondaryLabelColor();
QColor KtfocusColor();
QColor KtframeColor();
QColor KtlinkColor();
QColor KtsystemGrayColor();
QColor KtseparatorColor();
QColor KtwindowBackgroundColor();
QColor KtButtonBackColor();
QColor KtdisabledButtonColor();
QColor KtsecondarypanelBackColor();
// The preview sheet's values on the panel, and the outline of the tick
// boxes and text fields drawn on the panel or the window: the values read
// at 4.5 : 1 and the outline stands out at 3 : 1 in either appearance.
QColor KtpreviewValueColor();
QColor KtcheckOutlineColor();
// The plate of the preview sheet's captions, under their near-white text.
QColor KtpreviewCaptionBackColor();
// The count badge of a source-list row without a mark: its outline and
// number, on the source list's ground.
QColor KtSideListBadgeColor();

// ---- for tests: fix the answers of the two probes (1 yes, -1 no, 0 probe
// again) and set the cached flag directly.
void setProbesForTest(int appleColor, int bigSur);
void setDarkModeForTest(bool dark);

} // namespace KtColor
