// The named pictures: every one loads from the resources at twice its size in
// points, once; a missing file gives nothing and is tried again.

#include "texts/Pictures.h"

#include "TempHome.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class PicturesTest : public TempHomeTest
{
protected:
    void TearDown() override { Pictures::setFolder(QString()); }
};

// Whether an image has any pixel that is not fully transparent.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST_F(PicturesTest, EveryPictureLoadsAtDoubleSize)
{
    ASSERT_EQ(Pictures::all().size(), 38);
    for (const Pictures::Info &info : Pictures::all()) {
        SCOPED_TRACE(info.name.toStdString());
        const QImage image = Pictures::byName(info.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), info.points * 2);
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_TRUE(hasInk(image));
    }
    const struct {
        QImage image;
        QSize size;
    } cases[] = {
        {Pictures::PicButAdd(), {64, 64}},   {Pictures::PicButShare(), {82, 64}},
        {Pictures::PicButLeft(), {40, 40}},  {Pictures::PicButFolder(), {48, 48}},
        {Pictures::PicDropList(), {32, 32}}, {Pictures::PicSetting(), {92, 92}},
        {Pictures::PicSave(), {96, 96}},     {Pictures::PicFolder(), {128, 128}},
        {Pictures::PicOk(), {256, 256}},     {Pictures::PicLogo(), {384, 384}},
        {Pictures::PicVellumry(), {600, 604}}, {Pictures::PicSyncAsk(), {256, 256}},
        {Pictures::PicDragPage(), {128, 128}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.image.size(), c.size);
    EXPECT_TRUE(Pictures::byName(QStringLiteral("PicNothing")).isNull());
}

TEST_F(PicturesTest, SamePictureEveryTime)
{
    const QImage a = Pictures::PicLogo();
    const QImage b = Pictures::PicLogo();
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
}

TEST_F(PicturesTest, MissingFileIsTriedAgain)
{
    Pictures::setFolder(home.path());
    EXPECT_TRUE(Pictures::PicOk().isNull());

    // The finished mark reads "PicOK" with a capital K.
    QImage made(20, 10, QImage::Format_ARGB32);
    made.fill(Qt::green);
    ASSERT_TRUE(made.save(home.file(QStringLiteral("PicOk.png")))); // wrong case: not taken
    EXPECT_TRUE(Pictures::PicOk().isNull());
    ASSERT_TRUE(made.save(home.file(QStringLiteral("PicOK.png"))));
    const QImage loaded = Pictures::PicOk();
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(20, 10));

    // Loaded once: a later change of the file is not read again.
    made.fill(Qt::red);
    ASSERT_TRUE(made.save(home.file(QStringLiteral("PicOK.png"))));
    EXPECT_EQ(Pictures::PicOk().cacheKey(), loaded.cacheKey());

    // A damaged file gives nothing rather than an error.
    QFile broken(home.file(QStringLiteral("PicLogo.svg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<svg not really");
    broken.close();
    EXPECT_TRUE(Pictures::PicLogo().isNull());
}

// A contact sheet of all pictures under the build folder, for a look by eye.
TEST_F(PicturesTest, RendersContactSheet)
{
    const int cell = 140;
    const int columns = 7;
    const int rows = int((Pictures::all().size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int i = 0;
    for (const Pictures::Info &info : Pictures::all()) {
        const QImage image = Pictures::byName(info.name);
        const QRect box((i % columns) * cell + 10, (i / columns) * cell + 6, cell - 20, cell - 32);
        // Each at its size in points, shrunk to the cell when larger.
        const QSize points = image.size() / 2;
        const QSize fitted = (points.width() <= box.width() && points.height() <= box.height())
                                 ? points
                                 : points.scaled(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(box.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), image);
        p.drawText(QRect(box.left() - 8, box.bottom() + 4, cell - 4, 20), Qt::AlignCenter, info.name);
        ++i;
    }
    p.end();
    EXPECT_TRUE(sheet.save(QStringLiteral(VELLUMRY_BINARY_DIR "/texts_pictures.png")));
}
