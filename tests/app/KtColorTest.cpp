// The palette: cached appearance, pairs, colours read from the style's
// palette, and the transparency conversion.

#include "app/KtColor.h"
#include "app/KtModuleServices.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

QPalette paletteWith(const QColor &window, const QColor &text, const QColor &highlight)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::Link, highlight.darker(120));
    return p;
}

class KtColorTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = QApplication::palette(); }
    void TearDown() override
    {
        QApplication::setPalette(saved);
        KtColor::setProbesForTest(0, 0);
        KtColor::setDarkModeForTest(false);
        KtModule::AppActive = false;
    }
    QPalette saved;
};

} // namespace

TEST_F(KtColorTest, TransparencyIsTheOppositeOfOpacity)
{
    EXPECT_EQ(KtColor::rgbt(1, 2, 3).alpha(), 255);
    EXPECT_EQ(KtColor::rgbt(1, 2, 3, 255).alpha(), 0);
    EXPECT_EQ(KtColor::rgbt(0, 0, 0, 39).alpha(), 216);
    EXPECT_EQ(KtColor::transparency(KtColor::rgbt(9, 9, 9, 128)), 128);
}

TEST_F(KtColorTest, RefreshReadsTheAppearanceFromThePaletteAndQueryKeepsIt)
{
    QApplication::setPalette(paletteWith(QColor(30, 30, 30), Qt::white, QColor(10, 95, 254)));
    EXPECT_FALSE(KtColor::KtdarkMode()); // not refreshed yet: colours stay light
    EXPECT_EQ(KtColor::KtpanelBackColor(), KtColor::grey(232));
    KtColor::KtdarkMode(KtColor::Refresh);
    EXPECT_TRUE(KtColor::KtdarkMode());
    EXPECT_EQ(KtColor::KtpanelBackColor(), KtColor::grey(30));
    EXPECT_EQ(KtColor::KtdisabledControlColor(), KtColor::grey(92));

    // Lightness exactly 128 counts as light.
    QApplication::setPalette(paletteWith(QColor(128, 128, 128), Qt::black, Qt::blue));
    KtColor::KtdarkMode(KtColor::Refresh);
    EXPECT_FALSE(KtColor::KtdarkMode());
    EXPECT_EQ(KtColor::KtpanelBackColor(), KtColor::grey(232));
}

TEST_F(KtColorTest, SystemColoursComeFromThePaletteOnlyWhenNamedColoursAreUsed)
{
    QApplication::setPalette(paletteWith(QColor(240, 240, 240), QColor(10, 20, 30), QColor(200, 0, 100)));
    KtColor::setDarkModeForTest(true);

    KtColor::setProbesForTest(-1, -1);
    EXPECT_EQ(KtColor::KttextColor(), KtColor::rgbt(255, 254, 254));
    EXPECT_EQ(KtColor::KtlabelColor(), KtColor::rgbt(255, 254, 254, 39));
    EXPECT_EQ(KtColor::KtButtonBackColor(), KtColor::grey(64, 64));
    KtColor::setDarkModeForTest(false);
    EXPECT_EQ(KtColor::KtButtonBackColor(), KtColor::grey(232, 64));
    KtColor::setDarkModeForTest(true);

    KtColor::setProbesForTest(1, 1);
    // The palette is light: its own colours win over the cached dark flag.
    EXPECT_EQ(KtColor::KttextColor(), QColor(10, 20, 30));
    EXPECT_EQ(KtColor::KtlabelColor(), KtColor::rgbt(10, 20, 30, 39));
    EXPECT_EQ(KtColor::KtsecondaryLabelColor(), KtColor::rgbt(10, 20, 30, 100));
    EXPECT_EQ(KtColor::KtaccentColor(), QColor(200, 0, 100));
    EXPECT_EQ(KtColor::KtwindowBackgroundColor(), QColor(240, 240, 240));
    EXPECT_EQ(KtColor::KtsystemGrayColor(), KtColor::rgbt(88, 88, 93));
    EXPECT_EQ(KtColor::KtButtonBackColor(), KtColor::grey(64, 64)); // same on every system when dark
    KtColor::setDarkModeForTest(false);
    EXPECT_EQ(KtColor::KtButtonBackColor(), KtColor::grey(212, 64));
}

TEST_F(KtColorTest, IconColourIsTheAccentOnlyWhileTheApplicationIsActive)
{
    QApplication::setPalette(paletteWith(QColor(20, 20, 20), Qt::white, QColor(1, 2, 3)));
    KtColor::setDarkModeForTest(true);
    KtColor::setProbesForTest(1, 1);
    KtModule::AppActive = false;
    EXPECT_EQ(KtColor::KticonColor(), KtColor::grey(212));
    KtModule::AppActive = true;
    EXPECT_EQ(KtColor::KticonColor(), QColor(1, 2, 3));
    KtColor::setProbesForTest(-1, -1);
    EXPECT_EQ(KtColor::KticonColor(), KtColor::rgbt(10, 95, 254));
}

TEST_F(KtColorTest, ReadableInkKeepsTheGivenColourWhereItReadsElseBlackOrWhite)
{
    EXPECT_DOUBLE_EQ(KtColor::contrast(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(KtColor::contrast(Qt::red, Qt::red), 1.0);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const struct
    {
        const char *name;
        QColor background;
        QColor ink;
    } cases[] = {
        {"dark accent", KtColor::rgbt(10, 95, 254), white},
        {"light accent", KtColor::rgbt(48, 131, 251), black},
        {"light grey in the background", KtColor::grey(172), black},
        {"dark grey in the background", KtColor::grey(92), white},
        {"light red of the trash", KtColor::rgbt(200, 50, 50), white},
        {"dark red of the trash", KtColor::rgbt(255, 38, 0), black},
        {"pale blue", QColor(140, 168, 200), black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtColor::readableInk(white, c.background), c.ink);
    }
    // Whatever the background and the wished colour, the answer reads.
    for (int level = 0; level < 256; level += 5) {
        for (const QColor &background : {QColor(level, level, level), QColor(level, 255 - level, 128),
                                         QColor(255, level, 0), QColor(0, level, 255)}) {
            for (const QColor &wished : {white, black, QColor(248, 248, 248), QColor(120, 120, 120)})
                EXPECT_GE(KtColor::contrast(KtColor::readableInk(wished, background), background), 4.5)
                    << qPrintable(background.name()) << " " << qPrintable(wished.name());
        }
    }
}

// In the dark appearance the preview sheet's values and its reference read
// on the panel at 4.5 : 1 at least, and the tick boxes' outline of the page
// list stands out from it at 3 : 1 (the values were grey 92 on 30, 2.5 : 1);
// the values and the outline keep those margins in the light appearance.
TEST_F(KtColorTest, SheetValuesAndTickBoxOutlinesStandOutOnThePanel)
{
    KtColor::setProbesForTest(1, 1);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // As the program takes its appearance: from the palette's window colour.
        QApplication::setPalette(dark ? paletteWith(QColor(40, 40, 40), QColor(230, 230, 230), QColor(27, 149, 254))
                                      : paletteWith(QColor(236, 236, 236), Qt::black, QColor(7, 75, 240)));
        KtColor::KtdarkMode(KtColor::Refresh);
        ASSERT_EQ(KtColor::KtdarkMode(), dark);
        const QColor panel = KtColor::KtpanelBackColor();
        EXPECT_GE(KtColor::contrast(KtColor::KtpreviewValueColor(), panel), 4.5);
        if (dark) {
            EXPECT_GE(KtColor::contrast(KtColor::KtsystemGrayColor(), panel), 4.5);
        }
        EXPECT_GE(KtColor::contrast(KtColor::KtcheckOutlineColor(), panel), 3.0);
    }
}

// A plate keeps its colour where its text reads on it, as it shows over its
// ground; else it is darkened under a light text, lightened under a dark
// one, its hue kept, just far enough.
TEST_F(KtColorTest, PlateUnderATextIsItsColourOrJustDarkEnough)
{
    const QColor white(255, 255, 255);
    // Opaque and readable: unchanged.
    EXPECT_EQ(KtColor::plateUnder(white, QColor(0, 84, 150), Qt::white), QColor(0, 84, 150));
    // Translucent: as it shows over the ground.
    EXPECT_EQ(KtColor::over(KtColor::rgbt(0, 0, 0, 128), Qt::white), QColor(128, 128, 128));
    EXPECT_EQ(KtColor::plateUnder(white, KtColor::rgbt(48, 140, 198, 64), KtColor::grey(30)), QColor(43, 112, 156));
    for (const QColor &plate : {QColor(48, 140, 198), QColor(255, 38, 0), KtColor::grey(172), QColor(250, 250, 250),
                                KtColor::rgbt(48, 140, 198, 64)}) {
        SCOPED_TRACE(qPrintable(plate.name()));
        const QColor under = KtColor::plateUnder(white, plate, Qt::white);
        EXPECT_GE(KtColor::contrast(white, under), KtColor::PlateContrast);
        EXPECT_LT(KtColor::contrast(white, under), KtColor::PlateContrast + 0.3); // not darker than needed
        EXPECT_EQ(under.alpha(), 255);
        // The hue stays (greys stay grey).
        if (plate.hsvSaturation() > 0) {
            EXPECT_NEAR(under.hsvHue(), plate.hsvHue(), 4);
        } else {
            EXPECT_EQ(under.hsvSaturation(), 0);
        }
    }
    const QColor lighter = KtColor::plateUnder(QColor(0, 0, 0), KtColor::grey(60), Qt::white);
    EXPECT_GT(lighter.red(), 60);
    EXPECT_GE(KtColor::contrast(Qt::black, lighter), KtColor::PlateContrast);
}

// Every text reads at 4.5 : 1 on what it is drawn on and every control's
// outline stands out at 3 : 1 from what lies around it, in the light and
// the dark appearance, the program taking its colours from the palettes of
// the desktop's standard style in its light and dark theme. Before, in the
// dark: the source list's headings 3.9 : 1, its count badges 3.6 : 1, a
// field's outline 1.1 : 1 and a tick box's 1.3 : 1; in the light: typed
// tags 3.95 : 1, the preview's captions 4.0 : 1.
TEST_F(KtColorTest, TextsReadAndOutlinesStandOutInBothAppearances)
{
    KtColor::setProbesForTest(1, 1);
    const QColor white(255, 255, 255);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette palette = dark ? paletteWith(QColor(50, 50, 50), QColor(240, 240, 240), QColor(48, 140, 198))
                                : paletteWith(QColor(239, 239, 239), Qt::black, QColor(48, 140, 198));
        palette.setColor(QPalette::Base, dark ? QColor(36, 36, 36) : QColor(255, 255, 255));
        QApplication::setPalette(palette);
        KtColor::KtdarkMode(KtColor::Refresh);
        ASSERT_EQ(KtColor::KtdarkMode(), dark);

        const QColor panel = KtColor::KtpanelBackColor();
        const QColor side = KtColor::KtsideListColor();
        const QColor control = KtColor::KtcontrolColor();
        const QColor secondary = KtColor::KtsecondaryLabelColor();
        const QColor outline = KtColor::KtcheckOutlineColor();
        const QColor accent = KtColor::KtaccentColor();
        // The document list's selection as the main window gives it.
        const QColor selection = KtColor::rgbt(accent.red(), accent.green(), accent.blue(), 64);
        // The translucent plate of the entry page's tick box, on the save panel.
        const QColor tickPlate = KtColor::over(dark ? KtColor::grey(64, 128) : KtColor::grey(212, 128),
                                               KtColor::KtsecondarypanelBackColor());
        const auto plate = [&white](const QColor &colour, const QColor &ground) {
            return KtColor::plateUnder(white, colour, ground);
        };
        const struct
        {
            const char *what;
            QColor ink;
            QColor ground;
            double least;
        } cases[] = {
            {"source-list heading", KtColor::KtsystemGrayColor(), side, 4.5},
            {"preview's reference", KtColor::KtsystemGrayColor(), panel, 4.5},
            {"count badge", KtColor::KtSideListBadgeColor(), side, 4.5},
            {"typed tag in the focused field", KtColor::over(secondary, control), control, 4.5},
            {"secondary text on the panel", KtColor::over(secondary, panel), panel, 4.5},
            {"secondary text on the source list", KtColor::over(secondary, side), side, 4.5},
            {"preview's captions", QColor(252, 252, 252), KtColor::KtpreviewCaptionBackColor(), 4.5},
            {"preview's values", KtColor::KtpreviewValueColor(), panel, 4.5},
            {"selected row", white, plate(selection, KtColor::KtListBackColor()), 4.5},
            {"selected row, other stripe", white, plate(selection, KtColor::KtListAltBackColor()), 4.5},
            {"selected row behind", white, plate(KtColor::KtdisabledControlColor(), KtColor::KtListBackColor()), 4.5},
            {"selected row in the trash", white, plate(KtColor::KtListRedBackColor(), KtColor::KtListBackColor()), 4.5},
            {"source list's marked row", white, plate(KtColor::KtSideListSelectColor(), side), 4.5},
            {"source list's date row", white, plate(KtColor::KtSideListFilterColor(), side), 4.5},
            {"source list's marked row behind", white, plate(KtColor::KtdisabledControlColor(), side), 4.5},
            {"outline on the panel", outline, panel, 3.0},
            {"outline on the window", outline, palette.color(QPalette::Window), 3.0},
            {"outline round a field's inside", outline, palette.color(QPalette::Base), 3.0},
            {"outline round the program's own field", outline, control, 3.0},
            {"outline on a tick box's plate", outline, tickPlate, 3.0},
        };
        for (const auto &c : cases)
            EXPECT_GE(KtColor::contrast(c.ink, c.ground), c.least)
                << c.what << ": " << qPrintable(c.ink.name()) << " on " << qPrintable(c.ground.name());
    }
}
