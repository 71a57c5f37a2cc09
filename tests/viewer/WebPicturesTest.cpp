// What the web view is told of pictures: the formats it draws itself, a
// PICT known by its name or content, the texts in place of a picture
// nothing here reads, and what the PDF worker finds of a PDF.

#include "viewer/WebPictures.h"

#include "ArchiveFixture.h"
#include "TiffPages.h"
#include "texts/Languages.h"

#include <QFile>
#include <QFileInfo>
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

TEST(WebPictures, PictsAreKnownByNameOrContent)
{
    QTemporaryDir dir;
    const QByteArray tiff = TiffPages::make({filled({8, 8}, Qt::red)});
    const struct
    {
        QString file;
        bool pict;
    } cases[] = {
        {write(dir.filePath(QStringLiteral("old page.pct")), TiffPages::pict()), true},
        // Named by nothing: the content shows it is a PICT.
        {write(dir.filePath(QStringLiteral("File_3.jpg")), TiffPages::pict()), true},
        {write(dir.filePath(QStringLiteral("cut.tif")), tiff.left(40)), false},
        {write(dir.filePath(QStringLiteral("page.jpg")), QByteArray(300, 'x')), false},
        {dir.filePath(QStringLiteral("gone.tif")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(QFileInfo(c.file).fileName()));
        EXPECT_EQ(WebPictures::isPict(c.file), c.pict);
    }
    for (const char *format : {"jpeg", "JPG", "png", "gif", "bmp", "webp"})
        EXPECT_TRUE(WebPictures::drawnByTheWebView(format)) << format;
    for (const char *format : {"tiff", "ico", "svg", ""})
        EXPECT_FALSE(WebPictures::drawnByTheWebView(format)) << format;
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
            const QString message = WebPictures::pictureNotShownText(c.file, t.place);
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.start))) << message.toStdString();
            // Only a page of the archive is said to be in the archive.
            EXPECT_EQ(message.contains(QString::fromUtf8(t.archive), Qt::CaseInsensitive), !entry)
                << message.toStdString();
            EXPECT_EQ(message.contains(QString::fromUtf8(t.openElsewhere)), c.openElsewhere)
                << message.toStdString();
        }
        // A PDF the viewer will never draw: empty, or else damaged.
        EXPECT_TRUE(WebPictures::pdfNotShownText(emptyPdf, t.place).startsWith(QString::fromUtf8(t.empty)));
        EXPECT_TRUE(WebPictures::pdfNotShownText(cut, t.place).startsWith(QString::fromUtf8(t.damaged)));
    }
    Languages::setLanguage(QString());
    EXPECT_EQ(WebPictures::pictureNotShownText(cut, Place::Archive), WebPictures::damagedText());
    EXPECT_EQ(WebPictures::pictureNotShownText(pict, Place::Archive), WebPictures::unreadableText());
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
