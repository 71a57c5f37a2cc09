// Pictures of the viewer for a person to look at, light and dark: the
// preview pane with a page picture, its placeholder, the data sheet, slid
// down and its menu; the document view page with a PDF and with a picture;
// the warning page shown instead of a PDF. Written to
// <build>/viewer/<view>-light.png and -dark.png.

#include "WebViewTestSupport.h"
#include "../controls/ControlsTestSupport.h"

#include "controls/ListBox.h"
#include "viewer/KtPreview.h"
#include "viewer/ViewerPart.h"

#include <QMenu>
#include <QStackedWidget>
#include <QWebEngineSettings>

using namespace WebViewTest;

namespace {

QString folder()
{
    const QString f = QStringLiteral(VELLUMRY_BINARY_DIR) + QStringLiteral("/viewer");
    QDir().mkpath(f);
    return f;
}

bool save(const QImage &image, const QString &view, bool dark)
{
    return image.save(QStringLiteral("%1/%2-%3.png").arg(folder(), view, dark ? "dark" : "light"));
}

// The pane alone, over the window's background.
QImage pane(KtPreview *p)
{
    p->repaint();
    return p->grab().toImage();
}

} // namespace

TEST_F(MainWebViewTest, Screenshots)
{
    storePages(0, {{ArchiveFixture::smallPdf(), QStringLiteral("application/pdf")},
                   {ArchiveFixture::smallJpeg(), QStringLiteral("image/jpeg")}});
    ASSERT_TRUE(main->db.execute(QStringLiteral("UPDATE Item SET Detail=?, Tags=? WHERE ID=?"),
                                 {QStringLiteral("Contrat annuel, résiliable\nchaque 31 décembre"),
                                  QStringLiteral("maison</tags>énergie"), main->listPage()->KtListItems->Cell(0, 20)}));
    KtPreview *p = main->viewer()->KtPreview1;
    for (const bool dark : {false, true}) {
        // A desktop palette names its link colour.
        QPalette colours = dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette();
        colours.setColor(QPalette::Link, dark ? QColor(52, 134, 254) : QColor(8, 79, 209));
        const ControlsTest::ScopedPalette palette(colours);
        main->MainPage->setCurrentIndex(0);
        main->listPage()->KtListItems->ListIndex(0);
        main->viewer()->ActualPage = 0;
        main->viewer()->TotalPage = 0;
        main->viewer()->SubReadPreview();
        p->setPreviewMode(true);
        EXPECT_TRUE(save(pane(p), QStringLiteral("pane-picture"), dark));
        p->SetPicture(QImage());
        EXPECT_TRUE(save(pane(p), QStringLiteral("pane-placeholder"), dark));
        p->setPreviewMode(false);
        EXPECT_TRUE(save(pane(p), QStringLiteral("pane-sheet"), dark));

        // The menu as the pane builds it.
        QMenu menu;
        for (const KtPreview::MenuItem &item : p->menuItems()) {
            if (item.tag == QLatin1String("-")) {
                menu.addSeparator();
                continue;
            }
            QAction *a = menu.addAction(item.text);
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
        }
        menu.adjustSize();
        EXPECT_TRUE(save(menu.grab().toImage(), QStringLiteral("pane-menu"), dark));

        // Slid down to its title bar.
        p->SubHide();
        waitFor([p] { return !p->isShow; }, 5000);
        EXPECT_TRUE(save(main->grab().toImage(), QStringLiteral("window-pane-hidden"), dark));
        p->menuChosen(QStringLiteral("Show"));
        waitFor([p] { return p->isShow; }, 5000);

        // The document view page with the PDF, then the picture.
        showDocument(0);
        ASSERT_TRUE(waitLoaded());
        QTest::qWait(1200);
        EXPECT_TRUE(save(main->grab().toImage(), QStringLiteral("view-pdf"), dark));
        main->viewer()->BouttonNext_Action(nullptr);
        ASSERT_TRUE(waitLoaded());
        EXPECT_TRUE(save(main->grab().toImage(), QStringLiteral("view-picture"), dark));

        // The warning page instead of the PDF.
        main->viewer()->AcrobatInstalled = true;
        main->viewer()->AdobePluginsPath = QStringLiteral("Qt WebEngine 6.4");
        main->viewer()->BouttonPrevious_Action(nullptr);
        ASSERT_TRUE(waitLoaded());
        EXPECT_TRUE(save(main->grab().toImage(), QStringLiteral("view-warning"), dark));
        main->viewer()->AcrobatInstalled = false;
    }
}
