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

TEST(WebPictures, TheTextsInPlaceOfAPictureAreInEveryLanguage)
{
    const struct
    {
        const char *language;
        const char *pict;
        const char *damaged;
    } texts[] = {{"FR", "Cette page est une image dans un format", "Cette page n’a pas pu être lue : son fichier est endommagé"},
                 {"EN", "This page is a picture in a format", "This page could not be read: its file is damaged"},
                 {"DE", "Diese Seite ist ein Bild in einem Format",
                  "Diese Seite konnte nicht gelesen werden: Ihre Datei ist beschädigt"}};
    for (const auto &t : texts) {
        SCOPED_TRACE(t.language);
        Languages::setLanguage(QString::fromLatin1(t.language));
        EXPECT_TRUE(WebPictures::unreadableText().startsWith(QString::fromUtf8(t.pict)));
        EXPECT_TRUE(WebPictures::damagedText().startsWith(QString::fromUtf8(t.damaged)));
    }
    Languages::setLanguage(QString());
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
