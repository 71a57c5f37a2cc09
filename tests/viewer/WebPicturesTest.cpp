// Pictures the web view cannot draw made into ones it can: every page of a
// multi-page TIFF as PNG, pictures it draws left as they are, and a text
// in place of a picture nothing here reads.

#include "viewer/WebPictures.h"

#include "ArchiveFixture.h"
#include "TempHome.h"
#include "TiffPages.h"
#include "platform/AppFolders.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A picture nothing here reads gets a text in every language, in words
// true where the file lies: a page of the archive stays whole there, a file
// of the entry page is not filed yet, and an empty file has nothing to open.
TEST(WebPictures, APictureNothingHereReadsGetsATextInEveryLanguage)
{
    using WebPictures::Place;
    QTemporaryDir dir;
    const QByteArray tiff = TiffPages::make({filled({8, 8}, Qt::red)});
    const QString pict = write(dir.filePath(QStringLiteral("old page.pct")), TiffPages::pict());
    // Named by nothing: the content shows it is a PICT.
    const QString pictCopy = write(dir.filePath(QStringLiteral("File_3.jpg")), TiffPages::pict());
    const QString cut = write(dir.filePath(QStringLiteral("cut.tif")), tiff.left(40));
    const QString noPages = write(dir.filePath(QStringLiteral("scan.tif")), tiff.left(8));
    const QString unknown = write(dir.filePath(QStringLiteral("page.jpg")), QByteArray(300, 'x'));
    const QString empty = write(dir.filePath(QStringLiteral("empty.png")), QByteArray());
    const QString emptyPdf = write(dir.filePath(QStringLiteral("empty.pdf")), QByteArray());
    const struct
    {
        const char *language;
        Place place;
        const char *pict, *damaged, *empty;
        const char *archive;    // how the language names the archive
        const char *openElsewhere;
    } texts[] = {
        {"FR", Place::Archive, "Cette page est une image dans un format", "Cette page n’a pas pu être lue : son fichier est endommagé",
         "Cette page ne peut pas être affichée : son fichier dans l’archive est vide", "archive", "autre application"},
        {"FR", Place::Entry, "Ce fichier est une image dans un format", "Ce fichier n’a pas pu être lu : il est endommagé",
         "Ce fichier est vide (0 octet)", "archive", "autre application"},
        {"EN", Place::Archive, "This page is a picture in a format", "This page could not be read: its file is damaged",
         "This page cannot be shown: its file in the archive is empty", "archive", "another application"},
        {"EN", Place::Entry, "This file is a picture in a format", "This file could not be read: it is damaged",
         "This file is empty (0 bytes)", "archive", "another application"},
        {"DE", Place::Archive, "Diese Seite ist ein Bild in einem Format",
         "Diese Seite konnte nicht gelesen werden: Ihre Datei ist beschädigt",
         "Diese Seite kann nicht angezeigt werden: Ihre Datei im Archiv ist leer", "Archiv", "anderen Anwendung"},
        {"DE", Place::Entry, "Diese Datei ist ein Bild in einem Format",
         "Diese Datei konnte nicht gelesen werden: Sie ist beschädigt", "Diese Datei ist leer (0 Byte)", "Archiv",
         "anderen Anwendung"},
    };
    for (const auto &t : texts) {
        Languages::setLanguage(QString::fromLatin1(t.language));
        const bool entry = t.place == Place::Entry;
        const struct
        {
            QString file;
            const char *start;
            bool openElsewhere; // the text sends the user to another application
        } cases[] = {{pict, t.pict, true},       {pictCopy, t.pict, true},   {cut, t.damaged, true},
                     {noPages, t.damaged, true}, {unknown, t.damaged, true}, {empty, t.empty, false}};
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(t.language) + (entry ? " entry " : " archive ")
                         + qPrintable(QFileInfo(c.file).fileName()));
            const WebPictures::Shown shown = WebPictures::forWebView(c.file, dir.path(), t.place);
            EXPECT_TRUE(shown.files.isEmpty());
            EXPECT_TRUE(shown.message.startsWith(QString::fromUtf8(c.start))) << shown.message.toStdString();
            // Only a page of the archive is said to be in the archive.
            EXPECT_EQ(shown.message.contains(QString::fromUtf8(t.archive), Qt::CaseInsensitive), !entry)
                << shown.message.toStdString();
            EXPECT_EQ(shown.message.contains(QString::fromUtf8(t.openElsewhere)), c.openElsewhere)
                << shown.message.toStdString();
        }
        // A PDF the viewer will never draw: empty, or else damaged.
        EXPECT_TRUE(WebPictures::pdfNotShownText(emptyPdf, t.place).startsWith(QString::fromUtf8(t.empty)));
        EXPECT_TRUE(WebPictures::pdfNotShownText(cut, t.place).startsWith(QString::fromUtf8(t.damaged)));
    }
    Languages::setLanguage(QString());
    EXPECT_EQ(WebPictures::forWebView(cut, dir.path()).message, WebPictures::damagedText());
    EXPECT_EQ(WebPictures::forWebView(pict, dir.path()).message, WebPictures::unreadableText());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.png")}), QStringList{QStringLiteral("empty.png")});
}

// Whether the web view's PDF viewer can draw a page of a PDF: Qt's PDF
// reader tells a sound PDF from one that never shows a page and from one
// that waits for its password.
TEST(WebPictures, APdfIsReadForThePagesTheViewerCanDraw)
{
    QTemporaryDir dir;
    const QByteArray pdf = ArchiveFixture::smallPdf();
    QByteArray noPages = pdf;
    // The same length: the cross-reference table's offsets still hold.
    noPages.replace("/Kids [3 0 R] /Count 1", "/Kids []      /Count 0");
    ASSERT_EQ(noPages.size(), pdf.size());
    const struct
    {
        const char *what;
        QString file;
        WebPictures::PdfPages pages;
    } cases[] = {
        {"a sound PDF", write(dir.filePath(QStringLiteral("a.pdf")), pdf), WebPictures::PdfPages::Drawn},
        {"a PDF without pages", write(dir.filePath(QStringLiteral("b.pdf")), noPages), WebPictures::PdfPages::None},
        {"a PDF cut short", write(dir.filePath(QStringLiteral("c.pdf")), pdf.left(60)), WebPictures::PdfPages::None},
        {"an empty file", write(dir.filePath(QStringLiteral("d.pdf")), QByteArray()), WebPictures::PdfPages::None},
        {"no PDF at all", write(dir.filePath(QStringLiteral("e.pdf")), QByteArray(300, 'x')), WebPictures::PdfPages::None},
        {"a file that is not there", dir.filePath(QStringLiteral("gone.pdf")), WebPictures::PdfPages::None},
        {"a PDF locked by a password", QStringLiteral(VELLUMRY_SOURCE_DIR "/tests/textindex/data/locked.pdf"),
         WebPictures::PdfPages::Locked},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WebPictures::pdfPages(c.file), c.pages);
    }
}
