// The immediate text extraction of PDF files.

#include "TempHome.h"
#include "TestFiles.h"

#include "textindex/KtExtractOCR.h"

#include <QFile>

TEST_F(TempHomeTest, FileDataReadsEveryPageOfAPdfOnly)
{
    KtExtractOCR extractor;
    const QString guide = QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry/UserGuideDE.pdf");
    extractor.queue << guide << QStringLiteral("/other.pdf");
    const QString text = extractor.FileData(guide);
    EXPECT_TRUE(text.contains(QStringLiteral("Benutzerhandbuch"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Garantiescheine")));
    EXPECT_EQ(extractor.queue, QStringList({QStringLiteral("/other.pdf")}));

    // Not a ".pdf" name, or not a PDF inside: no text.
    const QString copy = home.file(QStringLiteral("guide.PDF.txt"));
    ASSERT_TRUE(QFile::copy(guide, copy));
    EXPECT_EQ(extractor.FileData(copy), QString());
    const QString fake = home.file(QStringLiteral("fake.pdf"));
    writeFile(fake, "not a pdf");
    EXPECT_EQ(extractor.FileData(fake), QString());
    EXPECT_EQ(extractor.FileData(home.file(QStringLiteral("missing.pdf"))), QString());
}
