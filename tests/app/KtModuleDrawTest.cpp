// Drawing helpers and the icon set.

#include "app/KtColor.h"
#include "app/KtModule.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The constructor leaves the pixels uninitialised, so the fill is what gives each of them a known
// value.
QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Starts at alpha 0 everywhere, so a test can tell a pixel that was drawn on from one that was
// left alone by its alpha.
QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

class KtModuleDrawTest : public ::testing::Test
{
protected:
    // The dark flag is static and outlives a test, so it goes back to light here even after a
    // failed assertion. The icon pictures are not rebuilt: a test that reads them calls AppIcon()
    // itself.
    void TearDown() override { KtColor::setDarkModeForTest(false); }
};

} // namespace

TEST_F(KtModuleDrawTest, RetinaHelpersDrawAndCopyAtHalfSize)
{
    QImage target = canvas(100, 100);
    {
        // The inner block destroys the painter, which ends the painting before the pixels are
        // read. At half size 45 pixels cover 22.5 points, so the red spans 10 to 32.5 across and
        // 20 to 42.5 down; the half-covered edge at 32 and 42 is not checked.
        QPainter p(&target);
        KtModule::DrawRetina(&p, solid(45, 45, Qt::red), 10, 20);
    }
    EXPECT_EQ(target.pixelColor(10, 20), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(31, 41), QColor(Qt::red));   // 10 + 22 - 1
    EXPECT_EQ(target.pixelColor(33, 43).alpha(), 0);         // beyond 22.5 points

    // The halved size is cut to whole pixels: 45 gives 22. A picture 1 pixel wide would come out 0
    // wide, hence the null result two lines below.
    EXPECT_EQ(KtModule::DrawRetinaPic(solid(45, 45, Qt::blue)).size(), QSize(22, 22));
    EXPECT_TRUE(KtModule::DrawRetinaPic(QImage()).isNull());
    EXPECT_TRUE(KtModule::DrawRetinaPic(solid(1, 9, Qt::blue)).isNull());

    // Missing pictures or targets draw nothing and raise nothing.
    KtModule::DrawRetina(nullptr, QImage(), 0, 0);
    KtModule::DrawRetina(nullptr, solid(4, 4, Qt::red), 0, 0);
    KtModule::KtDrawIcon(nullptr, QImage(), 0, 0);
    KtModule::KtDrawWithColor(nullptr, QImage(), Qt::red, 0);
    QImage untouched = canvas(8, 8);
    {
        QPainter p(&untouched);
        KtModule::KtDrawIcon(&p, QImage(), 0, 0);
        KtModule::KtDrawWithColor(&p, QImage(), Qt::red, 0);
    }
    EXPECT_EQ(untouched, canvas(8, 8));
}

TEST_F(KtModuleDrawTest, TintingKeepsOnlyTheDarknessOfTheIcon)
{
    // Left half black, right half white, bottom row transparent.
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            icon.setPixelColor(x, y, Qt::black);
    // Transparent here is black with alpha 0, so a tint that looked at the colour alone and
    // ignored alpha would paint this row.
    for (int x = 0; x < 4; ++x)
        icon.setPixelColor(x, 3, Qt::transparent);

    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(Qt::green);
    {
        QPainter p(&target);
        // KtDrawIcon takes no colour argument; the ink is the painter's pen, so it has to be set
        // before the call.
        p.setPen(Qt::red);
        KtModule::KtDrawIcon(&p, icon, 0, 0);
    }
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(3, 0), QColor(Qt::green)); // white shows the background
    EXPECT_EQ(target.pixelColor(0, 3), QColor(Qt::green)); // so does transparent

    // The mask is scaled to the whole target and drawn at (x, 0).
    QImage big(8, 8, QImage::Format_ARGB32);
    big.fill(Qt::white);
    {
        // The 4 x 4 mask doubles to fill 8 x 8: pixel (1, 1) falls on the icon's black (0, 0), and
        // (6, 1) on its white (3, 0).
        QPainter p(&big);
        KtModule::KtDrawWithColor(&p, icon, QColor(0, 0, 255), 0);
    }
    EXPECT_EQ(big.pixelColor(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(big.pixelColor(6, 1), QColor(Qt::white));
}

TEST_F(KtModuleDrawTest, TintedShareOfTheColourFollowsDarknessAndTheColoursAlpha)
{
    // Black, mid grey, white and half-transparent black: the template masks
    // of the controls are opaque over white, the icon set has transparency.
    QImage icon(4, 1, QImage::Format_ARGB32);
    icon.setPixelColor(0, 0, Qt::black);
    icon.setPixelColor(1, 0, QColor(102, 102, 102));
    icon.setPixelColor(2, 0, Qt::white);
    icon.setPixelColor(3, 0, QColor(0, 0, 0, 128));
    struct Case { QColor colour; int alphas[4]; };
    // Alpha is the darkness times the icon's alpha times the colour's alpha. Grey 102 gives 255 -
    // 102 = 153, and under a colour of alpha 100 it gives 153 * 100 / 255 = 60; half-transparent
    // black gives 128, then 50.
    const Case cases[] = {{QColor(200, 10, 10), {255, 153, 0, 128}},
                          {QColor(200, 10, 10, 100), {100, 60, 0, 50}}};
    for (const Case &c : cases) {
        const QImage t = KtModule::tinted(icon, c.colour);
        ASSERT_EQ(t.size(), icon.size());
        for (int x = 0; x < 4; ++x) {
            // pixel() returns the stored value of a premultiplied picture, so the expected one is
            // premultiplied too: red 200 at alpha 153 is stored as 120, green 10 as 6.
            const QColor &k = c.colour;
            EXPECT_EQ(t.pixel(x, 0), qPremultiply(qRgba(k.red(), k.green(), k.blue(), c.alphas[x]))) << x;
        }
        // Asked again: the same picture, not a new one.
        EXPECT_EQ(KtModule::tinted(icon, c.colour).cacheKey(), t.cacheKey());
    }
    // A changed picture is tinted afresh.
    QImage changed = icon;
    // Writing detaches the copy from the icon's shared data and gives it a cache key of its own.
    // This pixel was white, with a tinted alpha of 0; black brings it to 255.
    changed.setPixelColor(2, 0, Qt::black);
    EXPECT_EQ(qAlpha(KtModule::tinted(changed, Qt::red).pixel(2, 0)), 255);
    EXPECT_TRUE(KtModule::tinted(QImage(), Qt::red).isNull());
}

TEST_F(KtModuleDrawTest, SwitchPictureShowsItsStateOnlyAtSize48)
{
    for (bool dark : {false, true}) {
        // The expected colours are asked for under the same flag as the pictures, so both follow
        // the appearance of this round.
        KtColor::setDarkModeForTest(dark);
        const QImage on = KtModule::KtSwitchIcon(true, 48);
        const QImage off = KtModule::KtSwitchIcon(false, 48);
        ASSERT_EQ(on.size(), QSize(48, 48));
        EXPECT_EQ(on.pixelColor(34, 24), QColor(Qt::white));            // knob right
        EXPECT_EQ(on.pixelColor(8, 24), KtColor::KtaccentColor());      // track
        EXPECT_EQ(off.pixelColor(14, 24), QColor(Qt::white));           // knob left
        EXPECT_EQ(off.pixelColor(41, 24), KtColor::KtdisabledControlColor());
        EXPECT_EQ(on.pixelColor(24, 2).alpha(), 0);                     // above the track
    }
    // Relies on the loop ending with dark: the flag is still set here, and grey 92 is the dark
    // value.
    EXPECT_EQ(KtColor::KtdisabledControlColor(), KtColor::grey(92));
    // Another size still returns a picture of the size asked for, but with nothing drawn in it.
    const QImage empty = KtModule::KtSwitchIcon(true, 32);
    EXPECT_EQ(empty.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(empty.pixelColor(x, y).alpha(), 0);
}

TEST_F(KtModuleDrawTest, DragLabelIsTenPointsWiderThanItsTextUpTo300)
{
    const QImage empty = KtModule::KtDragPic(QString());
    // 600 x 36 pixels at a ratio of 2 are 300 x 18 points. pixelColor counts pixels, so the
    // 10-point label of an empty text ends at pixel 20, between the two probes at 10 and 24.
    EXPECT_EQ(empty.size(), QSize(600, 36));
    EXPECT_EQ(empty.devicePixelRatio(), 2.0);
    EXPECT_GT(empty.pixelColor(10, 18).alpha(), 0);  // inside the 10-point label
    EXPECT_EQ(empty.pixelColor(24, 18).alpha(), 0);  // beyond it

    const QImage wide = KtModule::KtDragPic(QString(200, QLatin1Char('W')));
    EXPECT_GT(wide.pixelColor(598, 18).alpha(), 0);  // the label reaches 300 points
}

TEST_F(KtModuleDrawTest, IconSetFollowsTheCachedAppearance)
{
    KtColor::setDarkModeForTest(false);
    KtModule::AppIcon();
    // The icons are static members that AppIcon() fills again, so the light ones are copied before
    // the switch to dark.
    const QImage delLight = KtModule::IcDel;
    const QColor checkLight = KtModule::IcCheck.pixelColor(13, 23);
    EXPECT_EQ(KtModule::IcCheck.size(), QSize(32, 32));
    EXPECT_EQ(KtModule::IcClose.size(), QSize(44, 44));
    EXPECT_EQ(KtModule::PicCurl().size(), QSize(242, 242));
    EXPECT_EQ(KtModule::PicToolBkg.size(), QSize(2, 108));
    EXPECT_FALSE(KtModule::PicToolBkg.hasAlphaChannel());
    EXPECT_EQ(checkLight, QColor(0, 142, 0));

    KtColor::setDarkModeForTest(true);
    // Setting the flag does not change pictures already loaded; AppIcon() has to follow each
    // change of appearance.
    KtModule::AppIcon();
    EXPECT_EQ(KtModule::IcDel, delLight);
    EXPECT_EQ(KtModule::IcCheck.pixelColor(13, 23), QColor(0, 194, 0));
    EXPECT_EQ(KtModule::PicToolBkg.pixelColor(0, 107), QColor(0, 0, 0));

    // Every picture of the set loads in both appearances.
    for (const QImage *pic : std::initializer_list<const QImage *>{&KtModule::PicToolBkg, &KtModule::IcCheck, &KtModule::IcDel, &KtModule::IcOk,
                              &KtModule::IcWarning, &KtModule::IcDB, &KtModule::IcTag, &KtModule::IcTrash,
                              &KtModule::IcTrashFull, &KtModule::IcBookmark, &KtModule::IcCal,
                              &KtModule::IcCalAll, &KtModule::IcClose, &KtModule::IcContract,
                              &KtModule::IcHistory, &KtModule::IcInfo, &KtModule::PicCurl(),
                              &KtModule::PicColorMask})
        EXPECT_FALSE(pic->isNull());

    // A sheet of the whole set in both appearances, for a look at the artwork.
    QImage sheet(2 * 10 * 50, 2 * 50 + 260, QImage::Format_ARGB32);
    sheet.fill(QColor(128, 128, 128));
    // Sixteen icons 55 apart start at 5, so the toolbar strip lands at 885 and fits the width of
    // 1000.
    QPainter p(&sheet);
    for (int row = 0; row < 2; ++row) {
        KtColor::setDarkModeForTest(row == 1);
        KtModule::AppIcon();
        p.fillRect(0, row * 50, sheet.width(), 50, row ? QColor(40, 40, 40) : QColor(240, 240, 240));
        int x = 5;
        for (const QImage *pic : {&KtModule::IcCheck, &KtModule::IcDel, &KtModule::IcOk, &KtModule::IcWarning,
                                  &KtModule::IcDB, &KtModule::IcTag, &KtModule::IcTrash, &KtModule::IcTrashFull,
                                  &KtModule::IcBookmark, &KtModule::IcCal, &KtModule::IcCalAll,
                                  &KtModule::IcClose, &KtModule::IcContract, &KtModule::IcHistory,
                                  &KtModule::IcInfo, &KtModule::PicColorMask}) {
            p.drawImage(x, row * 50 + 3, *pic);
            x += 55;
        }
        p.drawImage(QRect(x, row * 50, 20, 50), row ? KtModule::PicToolBkg : KtModule::PicToolBkg);
    }
    p.drawImage(5, 105, KtModule::PicCurl());
    p.drawImage(300, 105, KtModule::KtSwitchIcon(true, 48));
    p.drawImage(360, 105, KtModule::KtSwitchIcon(false, 48));
    // The source rectangle is in pixels, so the whole 600 x 36 picture is drawn at its size in
    // points.
    p.drawImage(QRectF(300, 170, 300, 18), KtModule::KtDragPic(QStringLiteral("Glisser ce texte")),
                QRectF(0, 0, 600, 36));
    p.end();
    // save() does not create folders, so the path is made first; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(QStringLiteral(VELLUMRY_BINARY_DIR "/shots"));
    sheet.save(QStringLiteral(VELLUMRY_BINARY_DIR "/shots/icon-set.png"));
}
