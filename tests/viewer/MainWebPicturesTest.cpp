// Stored pages the web engine cannot decode, for real in the web view: each
// page of a multi-page TIFF is drawn on the document view page and in the
// entry page's viewer, and a PICT page says why it is not shown instead of
// showing a broken picture. Every wait is bounded.

#include "WebViewTestSupport.h"
#include "TiffPages.h"

#include "controls/ListBox.h"
#include "viewer/ViewerPart.h"
#include "filing/PageListPart.h"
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
