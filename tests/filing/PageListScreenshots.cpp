// Pictures of the entry page's page list for a person to look at, light and
// dark: selected, hovered and renamed rows, the import picture with badges
// 2 and 12, the page menu without and with Alt, and the long-text window.
// Written to <build>/page-list/<state>-light.png and -dark.png.

#include "../controls/ControlsTestSupport.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/ListBox.h"
#include "filing/KtMsgInfo.h"
#include "filing/PageList.h"
#include "mainwindow/MainWindow.h"
#include "filing/EntryFormPart.h"
#include "filing/PageListPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>

using namespace PageList;

namespace {

// Returns false when the picture can't be written, also when mkpath failed, since QImage::save
// doesn't create folders. A picture from an earlier run under the same name is overwritten.
bool save(const QImage &image, const QString &state, bool dark)
{
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/page-list");
    QDir().mkpath(folder);
    return image.save(QStringLiteral("%1/%2-%3.png").arg(folder, state, dark ? "dark" : "light"));
}

// A widget's picture, enlarged so that small parts can be judged.
QImage shot(QWidget *w, int scale = 1)
{
    // grab() paints the widget into a pixmap of its own size, and the enlarging happens afterwards
    // on the finished picture. It therefore shows the real rendering magnified, not a widget laid
    // out at a larger size. With scale 1 the picture is left untouched.
    const QImage image = w->grab().toImage();
    return scale == 1 ? image : image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage menuShot(const QList<MenuItem> &items)
{
    // An item with an empty tag stands for a separator, the same convention that the context menu
    // test relies on.
    QMenu menu;
    for (const MenuItem &item : items) {
        if (item.tag.isEmpty())
            menu.addSeparator();
        else
            menu.addAction(item.caption);
    }
    // The menu is never popped up, so it has to be given the size its entries need before it is
    // grabbed.
    menu.adjustSize();
    return menu.grab().toImage();
}

} // namespace

TEST(PageListScreenshots, RowsBadgesMenusAndTheLongTextWindow)
{
    const TempHome home;
    // This is the one check that ends the test early, and it stands before the language and the
    // dialog script are changed, so leaving here skips no clean-up.
    ASSERT_TRUE(AppFolders::ensure());
    App::CachesPath = AppFolders::cachesPath();
    Languages::setLanguage(QStringLiteral("FR"));
    KtMsgDialog::queueAnswers({});

    for (const bool dark : {false, true}) {
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPaletteWithFrames() : ControlsTest::lightPalette());
        // Each pass makes its own window, after the palette. Locals are destroyed in reverse
        // order, so the window is gone before its palette is.
        const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
        MainWindow &window = *windowMade;
        window.resize(1100, 900);
        window.show();
        window.MainPage->setCurrentIndex(2);
        window.pageList()->watchImportFolder(false);
        QApplication::setActiveWindow(&window);
        window.myAccentColor = QColor(10, 120, 230);
        window.pageList()->ListScanManualSort = true;
        ListBox *list = window.control<ListBox>(QStringLiteral("ListScan"));
        // Rows are addressed by number from here on, so the list must start empty for row i to be
        // names.at(i).
        list->DeleteAllRows();
        const QStringList names = {QStringLiteral("Facture EDF mars.pdf"), QStringLiteral("Scan 0002.jpg"),
                                   QStringLiteral("Contrat assurance habitation 2024 signé.pdf"),
                                   QStringLiteral("Reçu.png")};
        for (int i = 0; i < names.size(); ++i)
            window.pageList()->SubAppendScanRow(names.at(i), home.file(names.at(i)), i == 1 ? dragSource() : scanSource(),
                                    QString(), fileTypeName(names.at(i)), i == 0);
        // Selected row 0, the pointer over row 2, row 3 renamed.
        list->setListIndex(0);
        // The three row states sit on different rows, 0, 2 and 3, so one picture shows them side
        // by side with row 1 left plain.
        window.pageList()->pointPage(2);
        list->setCell(3, Name, QStringLiteral("Reçu pharmacie.png"));
        list->setCell(3, StoreName, QStringLiteral("Reçu pharmacie.png"));
        // Set by hand, independent of the single row selected above, so the whole-window picture
        // has a count of 2.
        window.pageList()->TotalSelectedScan = 2;
        // The page list at its designed size, whatever room the window gives it.
        list->resize(314, 4 * 18 + 6);
        // Lets the event loop deliver the pending resize and paint events, so it has to come after
        // the last change to the list and before the first picture.
        QTest::qWait(20);
        EXPECT_TRUE(save(shot(list, 2), QStringLiteral("rows"), dark));
        EXPECT_TRUE(save(shot(&window), QStringLiteral("entry-page"), dark));

        // One count with a single digit and one with two, because the badge's width depends on its
        // text.
        for (const int count : {2, 12}) {
            window.pageList()->TotalSelectedScan = count;
            EXPECT_TRUE(save(shot(window.pageList()->CanvasPicImport, 4), QStringLiteral("badge-%1").arg(count), dark));
        }

        EXPECT_TRUE(save(menuShot(contextMenu(true, scanSource(), true, false)), QStringLiteral("menu"), dark));
        EXPECT_TRUE(save(menuShot(contextMenu(true, dragSource(), true, true)), QStringLiteral("menu-alt"), dark));

        KtMsgInfo info;
        QString text;
        // arg() replaces both places of %1, so i = 7 gives "Ligne 7" and "2024-7" in the same
        // line.
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("Ligne %1 : facture n° 2024-%1, montant 123,45 EUR, échéance le 15 mars.\n").arg(i);
        info.setContent(Languages::Cons_ShowOCRdata(), text);
        info.show();
        QTest::qWait(20);
        EXPECT_EQ(info.title(), Languages::Cons_ShowOCRdata());
        EXPECT_TRUE(save(shot(&info), QStringLiteral("long-text"), dark));
        info.close();
    }
    // Language and dialog answers outlive this test, so both are put back for whatever runs next
    // in the same process.
    Languages::setLanguage(QString());
    KtMsgDialog::resetScript();
}
