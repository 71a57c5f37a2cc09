// Pictures the web view cannot draw made into ones it can: every page of a
// multi-page TIFF as PNG, pictures it draws left as they are, and a text
// in place of a picture nothing here reads.

#include "viewer/WebPictures.h"

#include "TempHome.h"
#include "TiffPages.h"
#include "platform/AppFolders.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(WebPictures, EveryPageOfATiffBecomesAPngInPageOrder)
{
    QTemporaryDir dir;
    const QList<QImage> pages{filled({40, 30}, Qt::red), filled({50, 20}, Qt::green), filled({30, 61}, Qt::blue)};
    const QString tiff = write(dir.filePath(QStringLiteral("scan 1.tif")), TiffPages::make(pages));
    ASSERT_EQ(QImageReader(tiff).imageCount(), 3) << "the TIFF plug-in reads the made file";
    // The application's caches folder, where page pictures of an earlier
    // showing are ours to replace.
    TempHome home;
    const QString caches = AppFolders::cachesPath();
    ASSERT_TRUE(QDir().mkpath(caches));

    const WebPictures::Shown shown = WebPictures::forWebView(tiff, caches);
    EXPECT_TRUE(shown.message.isEmpty());
    ASSERT_EQ(shown.files.size(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.files[i], QDir(caches).filePath(QStringLiteral("scan 1.tif.%1.png").arg(i + 1)));
        QImageReader reader(shown.files[i]);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), pages[i].size());
        EXPECT_EQ(image.pixelColor(0, 0), pages[i].pixelColor(0, 0));
    }
    // Shown again: the same names, written anew.
    EXPECT_EQ(WebPictures::forWebView(tiff, caches).files, shown.files);
}

TEST(WebPictures, PicturesTheWebViewDrawsAreShownThemselves)
{
    QTemporaryDir dir;
    for (const char *format : {"JPEG", "PNG", "BMP"}) {
        SCOPED_TRACE(format);
        // The name says nothing: the content decides.
        const QString path = dir.filePath(QStringLiteral("page.") + QString::fromLatin1(format).toLower() + QStringLiteral(".bin"));
        ASSERT_TRUE(filled({20, 10}, Qt::yellow).save(path, format));
        const WebPictures::Shown shown = WebPictures::forWebView(path, dir.path());
        EXPECT_EQ(shown.files, QStringList{path});
    }
}

TEST(WebPictures, APictureNothingHereReadsGetsATextInEveryLanguage)
{
    QTemporaryDir dir;
    const QString damaged = write(dir.filePath(QStringLiteral("cut.tif")), TiffPages::make({filled({8, 8}, Qt::red)}).left(40));
    const QString pict = write(dir.filePath(QStringLiteral("old page.pct")), TiffPages::pict());
    const struct
    {
        const char *language;
        const char *start;
    } texts[] = {{"FR", "Cette page est une image dans un format"},
                 {"EN", "This page is a picture in a format"},
                 {"DE", "Diese Seite ist ein Bild in einem Format"}};
    for (const auto &t : texts) {
        SCOPED_TRACE(t.language);
        Languages::setLanguage(QString::fromLatin1(t.language));
        const WebPictures::Shown shown = WebPictures::forWebView(pict, dir.path());
        EXPECT_TRUE(shown.files.isEmpty());
        EXPECT_TRUE(shown.message.startsWith(QString::fromUtf8(t.start))) << shown.message.toStdString();
    }
    Languages::setLanguage(QString());
    const WebPictures::Shown cut = WebPictures::forWebView(damaged, dir.path());
    EXPECT_TRUE(cut.files.isEmpty());
    EXPECT_EQ(cut.message, WebPictures::unreadableText());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.png")}), QStringList());
}
