// Reading stored page files: whole bytes and thumbnails.

#include "TempHome.h"
#include "TestFiles.h"

#include "app/KtMsgDialog.h"
#include "filing/ScanFiles.h"
#include "mainwindow/MainWindow.h"
#include "filing/EntryFormPart.h"
#include "filing/FilingTexts.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "textindex/KtExtractOCR.h"

#include <QFile>
#include <QImage>

// Checks how a page file becomes a thumbnail or whole bytes, and what the caller learns when that
// fails. Sizes are tested first as pure arithmetic, then real files written to the temporary home
// go through the same preview call. The status flag is shared between calls, so its value before a
// call matters to what an expectation proves. The last test takes the same failures through the
// main window, where a flag decides whether a dialog appears.
TEST(ScanFiles, ThumbnailsFitAndAreNeverEnlarged)
{
    // Each pair is a page size and the size expected for it. The box is 380 by 520, the tighter
    // side sets the scale and fractions are dropped: 595x842 is scaled by 520/842, which gives
    // 367.46 and so 367 wide. A page already inside the box, such as 100x100, keeps its size.
    const std::pair<QSize, QSize> cases[] = {{{100, 100}, {100, 100}},
                                             {{760, 1040}, {380, 520}},
                                             {{1000, 500}, {380, 190}},
                                             {{380, 521}, {379, 520}},
                                             {{595, 842}, {367, 520}}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ScanFiles::previewSize(in), out) << in.width() << "x" << in.height();
}

TEST_F(TempHomeTest, PicturesPdfsAndOtherFiles)
{
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    const QString picture = home.file(QStringLiteral("scan.png"));
    ASSERT_TRUE(big.save(picture));
    bool ok = false;
    QImage thumb = QImage::fromData(ScanFiles::preview(picture, &ok), "JPEG");
    EXPECT_TRUE(ok);
    // The width is the tighter side: 380/1600 is 0.2375, and 1200 times that is 285.
    EXPECT_EQ(thumb.size(), QSize(380, 285));

    const QString pdf = QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry/UserGuideEN.pdf");
    thumb = QImage::fromData(ScanFiles::preview(pdf, &ok), "JPEG");
    EXPECT_TRUE(ok);
    // Only the height is checked: a page narrower in proportion than 380:520 is limited by its
    // height, which then reaches the full 520.
    EXPECT_EQ(thumb.height(), 520);

    const QString text = home.file(QStringLiteral("notes.txt"));
    writeFile(text, "plain text");
    // A TIFF cut short after its header: the reader knows the format but
    // finds no picture.
    const QString tiff = home.file(QStringLiteral("whole.tif"));
    ASSERT_TRUE(big.save(tiff, "TIFF"));
    QFile whole(tiff);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut = home.file(QStringLiteral("cut.tif"));
    // Sixty bytes keep the TIFF signature but not the pixel data of a 1600x1200 picture.
    writeFile(cut, whole.read(60));
    for (const QString &unread : {text, cut}) {
        const QByteArray placeholder = ScanFiles::preview(unread, &ok);
        EXPECT_FALSE(ok) << qPrintable(unread);
        // A failed preview still returns bytes, so the caller must look at the flag to tell a
        // placeholder from a real thumbnail.
        EXPECT_EQ(placeholder, ScanFiles::placeholder());
    }

    QString stage;
    int code = 0;
    EXPECT_EQ(ScanFiles::readWhole(text, &ok, &stage, &code), QByteArray("plain text"));
    EXPECT_TRUE(ok);
    // The flag is still true from the read above, so the false expected next must be written by
    // this call.
    EXPECT_TRUE(ScanFiles::readWhole(home.file(QStringLiteral("missing")), &ok, &stage, &code).isEmpty());
    EXPECT_FALSE(ok);
    // The stage names the step that failed and the code carries the system's errno, so a missing
    // file is reported as Open with ENOENT.
    EXPECT_EQ(stage, QStringLiteral("Open"));
    EXPECT_EQ(code, ENOENT);
}

// Filing reads a PDF once for its thumbnail and its text: both stay byte
// for byte what a reading for each gives, for every kind of page file.
TEST_F(TempHomeTest, OneLoadGivesTheThumbnailAndTextOfTwo)
{
    const QString guide = QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry/UserGuideDE.pdf");
    const QString copy = home.file(QStringLiteral("guide.pdf"));
    ASSERT_TRUE(QFile::copy(guide, copy));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString pictureAsPdf = home.file(QStringLiteral("photo.pdf"));
    // The format is given explicitly, so PNG data ends up under a .pdf name and the suffix
    // disagrees with the content.
    ASSERT_TRUE(picture.save(pictureAsPdf, "PNG"));
    const QString damaged = home.file(QStringLiteral("damaged.pdf"));
    writeFile(damaged, "%PDF-1.4\nnot really");
    const QString files[] = {copy,
                             guide,
                             QStringLiteral(VELLUMRY_SOURCE_DIR "/tests/textindex/data/locked.pdf"),
                             damaged,
                             pictureAsPdf,
                             home.file(QStringLiteral("missing.pdf"))};
    KtExtractOCR extractor;
    for (const QString &file : files) {
        bool twoOk = false;
        const QByteArray twoPreview = ScanFiles::preview(file, &twoOk);
        const QString twoText = extractor.FileData(file);
        // Starting from the opposite of the expected value means the comparison below can hold
        // only if the combined call writes the flag itself.
        bool oneOk = !twoOk;
        // The text starts out filled, so a file without text must have it overwritten rather than
        // left as it was.
        QString oneText = QStringLiteral("left over");
        const QByteArray onePreview = ScanFiles::preview(file, &oneOk, &oneText);
        EXPECT_EQ(oneOk, twoOk) << qPrintable(file);
        // Comparing inside EXPECT_TRUE keeps a failure down to the file's name instead of a dump
        // of JPEG bytes.
        EXPECT_TRUE(onePreview == twoPreview) << qPrintable(file);
        EXPECT_EQ(oneText, twoText) << qPrintable(file);
    }
    // Guards the loop against passing on empty texts alone: the guide must really yield its words.
    EXPECT_TRUE(extractor.FileData(copy).contains(QStringLiteral("Benutzerhandbuch")));
}

TEST_F(TempHomeTest, MainWarnsAboutFilesItCannotRead)
{
    Languages::setLanguage(QStringLiteral("FR"));
    KtMsgDialog::queueAnswers({});
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    const QString text = home.file(QStringLiteral("notes.txt"));
    writeFile(text, "x");
    main.entryForm()->SubOpenScanPreview(text, false);
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
    // The same unreadable file with the flag set to true is the one call here that is expected to
    // show a dialog.
    main.entryForm()->SubOpenScanPreview(text, true);
    // A file that is not there simply has no content.
    EXPECT_TRUE(main.entryForm()->SubOpenScan(home.file(QStringLiteral("gone.pdf"))).isEmpty());
    // Read after both later calls, so a count of one also shows that opening the missing file
    // brought up no dialog.
    const auto shown = KtMsgDialog::shownDialogs();
    ASSERT_EQ(shown.size(), 1);
    // The expected message is looked up while French is still set, so it must come before the
    // language is changed back.
    EXPECT_EQ(shown[0].message, Languages::Cons_PreviewError());
    KtMsgDialog::resetScript();
    Languages::setLanguage(QString());
}
