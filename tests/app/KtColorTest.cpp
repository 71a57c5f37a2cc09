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
    EXPECT_EQ(KtColor::KtsecondaryLabelColor(), KtColor::rgbt(10, 20, 30, 128));
    EXPECT_EQ(KtColor::KtaccentColor(), QColor(200, 0, 100));
    EXPECT_EQ(KtColor::KtwindowBackgroundColor(), QColor(240, 240, 240));
    EXPECT_EQ(KtColor::KtsystemGrayColor(), KtColor::rgbt(123, 123, 128));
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
