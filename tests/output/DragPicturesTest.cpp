// The pictures under the pointer while documents are dragged out.

#include "output/DragPictures.h"

#include "../controls/ControlsTestSupport.h"
#include "app/KtColor.h"
#include "texts/Languages.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using ControlsTest::sameColour;

// Whether any pixel of the area is dark (the extension's letters).
bool hasDarkPixel(const QImage &image, const QRect &area)
{
    // QRect's bottom and right are the last pixels inside, hence the <=: an area of 20, 100, 40,
    // 20 covers x 20 to 59 and y 100 to 119.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha test keeps transparent pixels out, whose stored colour may well be black.
            if (c.alpha() > 200 && c.lightness() < 80)
                return true;
        }
    return false;
}

TEST(DragPicturesTest, DocumentPictureShowsThePreviewInsideTheSheet)
{
    QImage preview(30, 200, QImage::Format_RGB32); // any proportions: stretched to the page
    preview.fill(QColor(0, 160, 0));
    const QImage picture = DragPictures::documentPicture(preview, 1, QStringLiteral(".pdf"));
    // 128 pixels at a ratio of 2 are 64 logical units; the points checked below are in pixels.
    // 5669 dots per metre are 144 dpi, which fits that ratio.
    EXPECT_EQ(picture.size(), QSize(128, 128));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.dotsPerMeterX(), 5669);
    // Two points far apart across the page, both green: a preview only 30 wide that kept its
    // proportions could not reach both.
    EXPECT_TRUE(sameColour(picture.pixel(24, 10), QColor(0, 160, 0)));
    EXPECT_TRUE(sameColour(picture.pixel(104, 60), QColor(0, 160, 0)));
    // Cut off along the folded corner; nothing outside the sheet.
    EXPECT_FALSE(sameColour(picture.pixel(105, 8), QColor(0, 160, 0), 40));
    EXPECT_EQ(qAlpha(picture.pixel(3, 60)), 0);

    // Without a preview the sheet stays white instead of the picture being empty.
    const QImage blank = DragPictures::documentPicture(QImage(), 1, QStringLiteral(".pdf"));
    EXPECT_TRUE(sameColour(blank.pixel(40, 60), Qt::white));
}

TEST(DragPicturesTest, ExtensionOnlyForOneFileAndTheBadgeGrowsLeftwards)
{
    // The place of the extension's letters. The sheets here have no preview, so dark pixels in it
    // can only come from the drawing itself.
    const QRect extensionArea(20, 100, 40, 20);
    EXPECT_TRUE(hasDarkPixel(DragPictures::documentPicture(QImage(), 1, QStringLiteral(".pdf")), extensionArea));
    EXPECT_FALSE(hasDarkPixel(DragPictures::documentPicture(QImage(), 0, QStringLiteral(".pdf")), extensionArea));
    EXPECT_FALSE(hasDarkPixel(DragPictures::documentPicture(QImage(), 3, QStringLiteral(".pdf")), extensionArea));

    // Counts of one and two digits share the least width of 50; five digits need more.
    EXPECT_EQ(DragPictures::badgeWidth(1), 50);
    EXPECT_EQ(DragPictures::badgeWidth(64), 50);
    const int wide = DragPictures::badgeWidth(12345);
    EXPECT_GT(wide, 50);
    // The right edge stays at 122 for both widths, so the points at 119 and 124 are fixed while
    // those on the left move with w. For a width of 50 the red starts at about 73 and the rim lies
    // at 71.
    for (const qint64 count : {qint64(1), qint64(12345)}) {
        const QImage p = DragPictures::documentPicture(QImage(), count, QString());
        const int w = DragPictures::badgeWidth(count);
        EXPECT_TRUE(sameColour(p.pixel(119, 106), QColor(200, 50, 50), 8)) << count; // right edge at 122
        EXPECT_EQ(qAlpha(p.pixel(124, 100)), 0) << count;
        EXPECT_TRUE(sameColour(p.pixel(122 - w + 1, 106), QColor(200, 50, 50), 40)) << count;
        EXPECT_TRUE(sameColour(p.pixel(121 - w, 106), QColor(192, 12, 12), 40)) << count; // the rim
    }
}

TEST(DragPicturesTest, OverLimitPictureFollowsTheAppearance)
{
    Languages::setLanguage(QStringLiteral("FR"));
    QImage pictures[2];
    for (const bool dark : {false, true}) {
        // Has to be set before the picture is drawn and still be in place when KtcontrolColor() is
        // read, as both depend on the current palette.
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        const QImage p = DragPictures::overLimitPicture();
        EXPECT_EQ(p.size(), QSize(640, 200));
        EXPECT_EQ(p.devicePixelRatio(), 2.0);
        EXPECT_TRUE(sameColour(p.pixel(600, 180), KtColor::KtcontrolColor()));
        EXPECT_TRUE(sameColour(p.pixel(50, 94), QColor(0, 128, 255), 4)); // the information sign's disc
        EXPECT_EQ(qAlpha(p.pixel(0, 0)), 0);                               // rounded corner
        pictures[dark] = p;
    }
    // Without this the test would also pass if the colour never changed, since picture and
    // KtcontrolColor() would still agree.
    EXPECT_NE(pictures[0].pixel(600, 180), pictures[1].pixel(600, 180));
    // The language is shared by the whole process. The checks above use EXPECT, so this line is
    // reached after a failed one too.
    Languages::setLanguage(QString());
}

// Writes six pictures to the build folder for looking at, three in each appearance. Only the
// saving is checked.
TEST(DragPicturesTest, Screenshots)
{
    Languages::setLanguage(QStringLiteral("FR"));
    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/sharing");
    QDir().mkpath(dir);
    QImage preview(200, 260, QImage::Format_RGB32);
    preview.fill(QColor(250, 250, 245));
    {
        // The block ends the painter before the preview is handed on.
        QPainter g(&preview);
        g.setPen(QColor(60, 60, 60));
        for (int y = 30; y < 240; y += 16)
            g.drawLine(20, y, y % 32 ? 180 : 120, y);
        g.fillRect(20, 200, 80, 30, QColor(40, 90, 200));
    }
    for (const bool dark : {false, true}) {
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        const QColor ground = QApplication::palette().window().color();
        // The drag pictures are partly transparent, so they are laid on the window colour to look
        // as they would over a window.
        const auto onGround = [&ground](const QImage &picture) {
            QImage out(picture.size(), QImage::Format_ARGB32);
            out.fill(ground);
            QImage pixels = picture;
            // With its ratio of 2 the picture would be drawn at half size and fill only a quarter
            // of the ground. The ratio is changed on a copy, so the picture passed in keeps its
            // own.
            pixels.setDevicePixelRatio(1.0); // at its pixels
            QPainter g(&out);
            g.drawImage(0, 0, pixels);
            return out;
        };
        EXPECT_TRUE(onGround(DragPictures::documentPicture(preview, 1, QStringLiteral(".pdf"))).save(dir + "/drag-one-pdf" + suffix));
        EXPECT_TRUE(onGround(DragPictures::documentPicture(preview, 3, QStringLiteral(".jpg"))).save(dir + "/drag-three-files" + suffix));
        EXPECT_TRUE(onGround(DragPictures::overLimitPicture()).save(dir + "/drag-over-limit" + suffix));
    }
    Languages::setLanguage(QString());
}

} // namespace
