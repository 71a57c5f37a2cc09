/*
 * Answers colour requests for the current appearance and works out contrast between colours. Fixed
 * pairs go through pick(), which chooses the light or dark value by the cached flag myDarkMode.
 * The desktop's own colours go through systemFirst(), which asks the application palette afresh
 * while KtappleColor() says yes and falls back on pick() otherwise. The flag stays false until the
 * refresh form of KtdarkMode() has run, so that call has to come before painting and again after a
 * palette change. The contrast functions use only their arguments and build on each other, from
 * channel() up to plateUnder().
 */
#include "app/KtColor.h"

#include "app/KtModuleServices.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace KtColor {
namespace {

// Written by the refresh form of KtdarkMode() and by setDarkModeForTest(). The query form only
// reads it, so a changed palette reaches pick() no earlier than the next refresh.
bool myDarkMode = false;
// Answer cache for probe(), coded like mKtBigSur: 0 is not asked yet, 1 is yes and any other value
// is no.
int mKtappleColor = 0;
int mKtBigSur = 0;

// A light and a dark value.
struct Pair
{
    QColor light;
    QColor dark;
};

QColor pick(const Pair &pair)
{
    return KtdarkMode() ? pair.dark : pair.light;
}

QPalette livePalette()
{
    return QGuiApplication::palette();
}

// The named colours of the desktop: taken from the running style's palette
// at the moment of the call, so they follow its actual appearance and accent
// colour rather than the cached flag. Names without a palette role take the
// pair value of the palette's own appearance; the translucent label colours
// keep the pair's transparency over the palette's text colour.
enum class Named { Accent, Text, Label, SecondaryLabel, Focus, Grid, Link, Gray, Separator, WindowBack };

// Replaces the alpha instead of scaling it, so a palette colour that is itself translucent still
// ends up with the requested transparency. A t of 39 gives alpha 216; values outside 0 to 255 are
// clamped.
QColor withTransparency(QColor colour, int t)
{
    colour.setAlpha(255 - std::clamp(t, 0, 255));
    return colour;
}

QColor named(Named name, const Pair &pair)
{
    const QPalette palette = livePalette();
    // Judged from the palette just fetched and not from KtdarkMode(), so the pair value fits the
    // palette colours around it even while the cached flag lags behind.
    const bool dark = isDarkPalette(palette);
    const QColor fallback = dark ? pair.dark : pair.light;
    switch (name) {
    case Named::Accent: return palette.color(QPalette::Active, QPalette::Highlight);
    case Named::Text: return palette.color(QPalette::Active, QPalette::Text);
    case Named::Label:
    case Named::SecondaryLabel:
    case Named::Separator:
        // Only the transparency of the pair counts here, its red, green and blue are ignored. The
        // separator's 230 gives the window text colour at alpha 25.
        return withTransparency(palette.color(QPalette::Active, QPalette::WindowText),
                                transparency(fallback));
    case Named::Focus:
        return withTransparency(palette.color(QPalette::Active, QPalette::Highlight),
                                transparency(fallback));
    case Named::Link: return palette.color(QPalette::Active, QPalette::Link);
    case Named::WindowBack: return palette.color(QPalette::Active, QPalette::Window);
    case Named::Grid:
    case Named::Gray: return fallback;
    }
    return fallback;
}

QColor systemFirst(Named name, const Pair &pair)
{
    // The answer is no only after setProbesForTest() has said so; the pair is then chosen by the
    // cached flag instead of the live palette.
    if (KtappleColor())
        return named(name, pair);
    return pick(pair);
}

// This platform always has named system colours and the newer toolbar look.
bool probe(int &cache)
{
    if (cache != 0)
        return cache == 1;
    cache = 1;
    return true;
}

// Undoes the sRGB gamma of one channel (0 to 255), giving linear light from 0 to 1: a straight
// line for the darkest values, a power curve above them. 10 / 255 = 0.0392 still takes the line,
// 11 takes the curve.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The three weights add up to 1, so the result runs from 0 for black to 1 for white. Alpha plays
// no part: a translucent colour has to go through over() first.
double luminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // With the larger luminance on top the order of the arguments does not matter and the result
    // is at least 1. The added 0.05 keeps the divisor above zero for black: 1.05 / 0.05 = 21
    // against white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableInk(const QColor &ink, const QColor &background)
{
    if (contrast(ink, background) >= ReadableContrast)
        return ink;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

QColor over(const QColor &colour, const QColor &ground)
{
    const QColor c = colour.toRgb();
    const QColor g = ground.toRgb();
    const double a = c.alphaF();
    // Averages the two channels by the top colour's alpha: black at alpha 128 over white gives 255
    // * (1 - 128 / 255) = 127. The ground's own alpha is not looked at.
    const auto mix = [a](int top, int below) { return int(std::lround(top * a + below * (1.0 - a))); };
    return QColor(mix(c.red(), g.red()), mix(c.green(), g.green()), mix(c.blue(), g.blue()));
}

QColor plateUnder(const QColor &ink, const QColor &plate, const QColor &ground)
{
    const QColor shown = over(plate, ground);
    if (contrast(ink, shown) >= PlateContrast)
        return shown;
    // A light ink gets a darker plate, a dark ink a lighter one; each
    // channel moves by the same share of its way to black or white.
    const bool darker = luminance(ink) > luminance(shown);
    // A share of 0.25 turns 200 into 150 when darkening, and into 214 when lightening (200 + 55 *
    // 0.25 = 213.75, rounded).
    const auto step = [darker](int value, double share) {
        return int(std::lround(darker ? value * (1.0 - share) : value + (255 - value) * share));
    };
    // Stops at the first share that suffices, so the plate changes as little as the steps allow.
    // Each candidate starts from shown and not from the one before, so rounding errors do not add
    // up.
    for (int k = 1; k <= 100; ++k) {
        const double share = k / 100.0;
        const QColor candidate(step(shown.red(), share), step(shown.green(), share), step(shown.blue(), share));
        if (contrast(ink, candidate) >= PlateContrast)
            return candidate;
    }
    // Reached when even a share of 1, plain black or white, misses PlateContrast, as can happen
    // under a mid-grey ink. The caller then gets that end colour with less contrast.
    return darker ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

QColor rgbt(int red, int green, int blue, int t)
{
    return QColor(red, green, blue, 255 - std::clamp(t, 0, 255));
}

int transparency(const QColor &colour)
{
    return 255 - colour.alpha();
}

bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

void KtdarkMode(RefreshTag)
{
    myDarkMode = isDarkPalette(livePalette());
}

bool KtdarkMode()
{
    return myDarkMode;
}

bool KtappleColor()
{
    return probe(mKtappleColor);
}

bool KtBigSur()
{
    return probe(mKtBigSur);
}

void setProbesForTest(int appleColor, int bigSur)
{
    mKtappleColor = appleColor;
    mKtBigSur = bigSur;
}

void setDarkModeForTest(bool dark)
{
    myDarkMode = dark;
}

// The pair shows only when the named colours are switched off; otherwise the palette's highlight
// colour is returned, whatever the numbers here.
QColor KtaccentColor() { return systemFirst(Named::Accent, {rgbt(48, 131, 251), rgbt(10, 95, 254)}); }
QColor KtpanelFrameColor() { return pick({grey(152), grey(92)}); }
QColor KtcontrolFrameColor() { return pick({rgbt(32, 32, 32, 192), rgbt(172, 172, 172, 128)}); }
QColor KticonColor()
{
    // Icons carry the accent colour only while the application is active; otherwise they fall back
    // to a grey of the cached appearance.
    if (KtModule::AppActive)
        return KtaccentColor();
    return pick({grey(64), grey(212)});
}
QColor KtdisabledControlColor() { return pick({grey(172), grey(92)}); }
QColor KtbuttonColor() { return pick({grey(94), grey(192)}); }
QColor KtbuttonSelectedColor() { return pick({rgbt(0, 0, 0), rgbt(255, 255, 255)}); }
QColor KttextColor() { return systemFirst(Named::Text, {rgbt(0, 0, 0), rgbt(255, 254, 254)}); }
QColor KtheaderColor() { return pick({grey(252), grey(54)}); }
QColor KtpreviewHeaderColor() { return pick({grey(172), grey(30)}); }
QColor KtviewHeaderColor() { return pick({grey(62), grey(30)}); }
QColor KtheaderDisabledColor() { return pick({grey(240), grey(40)}); }
QColor KtsideListColor() { return pick({rgbt(208, 216, 226), grey(42)}); }
QColor KtListBackColor() { return pick({grey(255), grey(30)}); }
QColor KtListAltBackColor() { return pick({rgbt(236, 238, 240), grey(42)}); }
QColor KtListRedBackColor() { return pick({rgbt(200, 50, 50), rgbt(255, 38, 0)}); }
QColor KtScrollBackColor() { return pick({grey(212, 128), grey(64, 128)}); }
QColor KtListGridBackColor() { return pick({grey(122), grey(32)}); }
QColor KtSideListSelectColor() { return pick({rgbt(140, 168, 200), rgbt(80, 108, 140)}); }
QColor KtSideListFilterColor() { return pick({rgbt(216, 138, 82), rgbt(156, 78, 22)}); }
QColor KtpanelBackColor() { return pick({grey(232), grey(30)}); }
QColor KtcontrolColor() { return pick({grey(255), grey(42)}); }
QColor KtlabelColor() { return systemFirst(Named::Label, {rgbt(0, 0, 0, 39), rgbt(255, 254, 254, 39)}); }
QColor KtsecondaryLabelColor()
{
    // Dimmer than the label, yet reading at 4.5 : 1 on the controls and
    // panels it is drawn on.
    return systemFirst(Named::SecondaryLabel, {rgbt(0, 0, 0, 100), rgbt(255, 254, 254, 90)});
}
QColor KtfocusColor() { return systemFirst(Named::Focus, {rgbt(7, 75, 240, 191), rgbt(27, 149, 254, 178)}); }
QColor KtframeColor() { return systemFirst(Named::Grid, {grey(223), grey(20)}); }
QColor KtlinkColor() { return systemFirst(Named::Link, {rgbt(8, 79, 209), rgbt(52, 134, 254)}); }
// The grey of the source list's headings and the preview sheet's
// reference: it reads at 4.5 : 1 on the source list and on the panel.
QColor KtsystemGrayColor() { return systemFirst(Named::Gray, {rgbt(88, 88, 93), rgbt(150, 150, 156)}); }
QColor KtseparatorColor() { return systemFirst(Named::Separator, {rgbt(0, 0, 0, 230), rgbt(255, 254, 254, 230)}); }
QColor KtwindowBackgroundColor() { return systemFirst(Named::WindowBack, {grey(231), grey(37)}); }
QColor KtButtonBackColor()
{
    const bool bigSur = KtBigSur();
    if (KtdarkMode())
        return grey(64, 64);
    // Only the light value depends on the toolbar look, the dark one is shared by both. All three
    // are translucent (alpha 191), so what lies beneath shows through.
    return bigSur ? grey(212, 64) : grey(232, 64);
}
QColor KtdisabledButtonColor() { return pick({grey(94, 64), grey(192, 64)}); }
QColor KtsecondarypanelBackColor() { return pick({grey(182), grey(24)}); }
QColor KtpreviewValueColor() { return pick({grey(92), grey(150)}); }
QColor KtcheckOutlineColor() { return pick({grey(100), grey(142)}); }
QColor KtpreviewCaptionBackColor() { return rgbt(92, 104, 120); }
QColor KtSideListBadgeColor() { return pick({grey(88), grey(160)}); }

} // namespace KtColor
