// Stored pages the web engine cannot decode, for real in the web view: each
// page of a multi-page TIFF is drawn on the document view page and in the
// entry page's viewer, and a PICT page says why it is not shown instead of
// showing a broken picture. Every wait is bounded.

#include "WebViewTestSupport.h"
#include "TiffPages.h"

#include "controls/ListBox.h"
#include "viewer/ViewerPart.h"
#include "filing/PageListPart.h"
#include "viewer/WebPictures.h"
#include "viewer/WebView.h"

#include <QStackedWidget>
#include <QTemporaryDir>

using namespace WebViewTest;

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The natural widths of the page's pictures once every one has loaded
// ("" while one is still loading; 0 for one the engine could not decode).
const QString kWidths = QStringLiteral(
    "Array.from(document.images).every(i => i.complete) ? "
    "Array.from(document.images).map(i => i.naturalWidth).join(',') : ''");

// A picture of the web view for a person to look at: <build>/viewer/<name>.png.
void keepPicture(QWidget *view, const QString &name)
{
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR) + QStringLiteral("/viewer");
    QDir().mkpath(folder);
    EXPECT_TRUE(view->grab().save(QStringLiteral("%1/%2.png").arg(folder, name)));
}

// Shows file in the entry page's viewer, as the page list's only row.
void showOnEntryPage(MainWindow *main, const QString &file)
{
    main->MainPage->setCurrentIndex(2);
    main->pageList()->removeAllPages();
    main->pageList()->SubAppendScanRow(QFileInfo(file).fileName(), file, QString(), QString(), QString(), false);
    main->pageList()->choosePage(0);
    main->viewer()->SubReadScanView();
}

} // namespace

TEST_F(MainWebViewTest, TiffPagesAreDrawnPageByPageAndPictPagesSayWhy)
{
    const QByteArray tiff =
        TiffPages::make({filled({64, 48}, Qt::red), filled({80, 40}, Qt::green), filled({32, 96}, Qt::blue)});
    storePages(0, {{tiff, QStringLiteral("image/tiff")}, {TiffPages::pict(), QStringLiteral("image/pict")}});

    // The document view page: the TIFF's three pages, each drawn.
    showDocument(0);
    ASSERT_TRUE(waitLoaded());
    QString widths;
    EXPECT_TRUE(waitFor([&] { return (widths = js(kWidths).toString()) == QStringLiteral("64,80,32"); }))
        << widths.toStdString();
    keepPicture(main->viewer()->HTMLScan, QStringLiteral("tiff-pages"));

    // Its second stored page, a PICT: the text in place of a picture.
    main->viewer()->BouttonNext_Action(nullptr);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(js(QStringLiteral("document.images.length")).toInt(), 0);
    EXPECT_TRUE(js(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("PICT")));
    keepPicture(main->viewer()->HTMLScan, QStringLiteral("pict-page"));

    // The entry page's viewer: a TIFF of the import folder.
    QTemporaryDir import;
    const QString file = QDir(import.path()).filePath(QStringLiteral("scan 2.tif"));
    writeFile(file, tiff);
    main->MainPage->setCurrentIndex(2);
    main->pageList()->removeAllPages();
    main->pageList()->SubAppendScanRow(QStringLiteral("scan 2.tif"), file, QString(), QString(), QString(), false);
    main->pageList()->choosePage(0);
    main->viewer()->SubReadScanView();
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(waitFor([&] { return (widths = js(kWidths).toString()) == QStringLiteral("64,80,32"); }))
        << widths.toStdString();
    EXPECT_TRUE(noErrors());
}

// A TIFF of many pages is read by the PDF worker: the window's thread
// converts none of it (the view shows its sign meanwhile), and only the
// pages about to show are converted, more as the page is scrolled down.
TEST_F(MainWebViewTest, AManyPageTiffIsConvertedBehindTheWindowAsItsPagesShow)
{
    QList<QImage> pages;
    for (int i = 0; i < 40; ++i)
        pages << filled({60, 120}, QColor::fromHsv(i * 9, 200, 200));
    QTemporaryDir import;
    const QString file = QDir(import.path()).filePath(QStringLiteral("long scan.tif"));
    writeFile(file, TiffPages::make(pages));
    const QDir caches(App::CachesPath);
    const auto converted = [&caches] {
        return caches.entryList({QStringLiteral("long scan.tif.*.png")}).size();
    };
    WebView *view = main->viewer()->HTMLScan;

    showOnEntryPage(main.get(), file);
    EXPECT_EQ(converted(), 0);
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->busyShown());
    ASSERT_TRUE(waitLoaded());

    // At rest: every picture converted is in the page and drawn, and the
    // page asks for none.
    const auto atRest = [&] {
        return js(QStringLiteral("typeof asked != 'undefined' && !asked && "
                                 "Array.from(document.images).every(i => i.complete) ? document.images.length : -1"))
                   .toInt()
               == converted();
    };
    ASSERT_TRUE(waitFor(atRest));
    const int first = converted();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 5) << "a page is about two screens high: only those near the view are converted";

    // Scrolled to the end again and again: every page comes, in order.
    for (int turn = 0; turn < 40 && converted() < 40; ++turn) {
        const int before = converted();
        js(QStringLiteral("window.scrollTo(0, document.body.scrollHeight); 0"));
        ASSERT_TRUE(waitFor([&] { return converted() > before && atRest(); }));
    }
    EXPECT_EQ(converted(), 40);
    EXPECT_EQ(js(QStringLiteral("document.images[39].naturalWidth")).toInt(), 60);
    EXPECT_EQ(js(QStringLiteral("getComputedStyle(document.images[39]).width")),
              js(QStringLiteral("getComputedStyle(document.images[0]).width")));
    EXPECT_TRUE(noErrors());
}

// What the web engine draws itself is shown as it is; a picture nothing
// here reads, or a damaged one, gets its text, and nothing is converted.
TEST_F(MainWebViewTest, PicturesAreShownThemselvesOrSayWhyNot)
{
    QTemporaryDir dir;
    const QByteArray tiff = TiffPages::make({filled({8, 8}, Qt::red)});
    const auto put = [&dir](const QString &name, const QByteArray &bytes) {
        const QString path = QDir(dir.path()).filePath(name);
        writeFile(path, bytes);
        return path;
    };
    for (const char *format : {"JPEG", "PNG", "BMP"}) {
        SCOPED_TRACE(format);
        // The name says nothing: the content decides.
        const QString path = dir.filePath(QStringLiteral("page-") + QString::fromLatin1(format) + QStringLiteral(".tif"));
        ASSERT_TRUE(filled({20, 10}, Qt::yellow).save(path, format));
        showOnEntryPage(main.get(), path);
        ASSERT_TRUE(waitLoaded());
        EXPECT_TRUE(js(QStringLiteral("document.images[0].src"))
                        .toString()
                        .endsWith(QStringLiteral("/page-%1.tif").arg(QString::fromLatin1(format))));
        EXPECT_EQ(js(QStringLiteral("document.images[0].naturalWidth")).toInt(), 20);
    }
    const struct
    {
        QString file;
        QString text;
    } cases[] = {
        // On the entry page: in words for a file not filed yet.
        {put(QStringLiteral("old page.pct"), TiffPages::pict()), WebPictures::unreadableText(WebPictures::Place::Entry)},
        {put(QStringLiteral("File_3.jpg"), TiffPages::pict()), WebPictures::unreadableText(WebPictures::Place::Entry)},
        {put(QStringLiteral("cut.tif"), tiff.left(40)), WebPictures::damagedText(WebPictures::Place::Entry)},
        {put(QStringLiteral("scan.tif"), tiff.left(8)), WebPictures::damagedText(WebPictures::Place::Entry)},
        {put(QStringLiteral("page.jpg"), QByteArray(300, 'x')), WebPictures::damagedText(WebPictures::Place::Entry)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(QFileInfo(c.file).fileName()));
        showOnEntryPage(main.get(), c.file);
        ASSERT_TRUE(waitLoaded());
        EXPECT_EQ(js(QStringLiteral("document.images.length")).toInt(), 0);
        EXPECT_EQ(js(QStringLiteral("document.body.innerText")).toString().trimmed(), c.text.trimmed());
    }
    EXPECT_EQ(QDir(App::CachesPath).entryList({QStringLiteral("*.png")}), QStringList());
    EXPECT_TRUE(noErrors());
}
