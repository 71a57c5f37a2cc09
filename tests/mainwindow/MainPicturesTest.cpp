// Pictures of the main window as designed, for a person to judge: the list
// page over a small archive, the document view page and the entry page, in
// the light and the dark appearance, at the designed size, written to
// main-window/ in the build folder.

#include "ArchiveFixture.h"
#include "../doclist/ListTestSupport.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "store/SearchText.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStackedWidget>
#include <QTest>

namespace {

// A palette of the dark appearance.
QPalette darkPalette(const QPalette &light)
{
    // The copy keeps the light value of each role not set below. A two-argument setColor writes
    // the active, inactive and disabled groups together.
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(64, 64, 64));
    dark.setColor(QPalette::AlternateBase, QColor(58, 58, 58));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(78, 78, 78));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::Light, QColor(110, 110, 110));
    dark.setColor(QPalette::Midlight, QColor(90, 90, 90));
    dark.setColor(QPalette::Mid, QColor(70, 70, 70));
    dark.setColor(QPalette::Dark, QColor(35, 35, 35));
    dark.setColor(QPalette::Shadow, QColor(20, 20, 20));
    dark.setColor(QPalette::Highlight, QColor(0x0A, 0x5F, 0xD5));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x34, 0x86, 0xFE));
    // This loop has to follow the calls above: they also wrote the disabled group, so in the other
    // order the grey of 125 would be overwritten by 235.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(125, 125, 125));
    return dark;
}

} // namespace

class MainPicturesTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no archive is built in a
        // folder that does not exist.
        ASSERT_TRUE(AppFolders::ensure());
        KtMsgDialog::queueAnswers({});
    }
    void TearDown() override { KtMsgDialog::resetScript(); }
};

TEST_F(MainPicturesTest, WritesTheThreePagesInBothAppearances)
{
    ListFormatScope format;
    ArchiveFixture::Options o;
    // The list must show this same number once it is filled, so the two have to be changed
    // together.
    o.documents = 24;
    o.textChars = 40;
    o.seed = 5;
    const QString path = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Maison.vellumrydb"));
    QString error;
    ASSERT_TRUE(ArchiveFixture::build(path, o, &error)) << error.toStdString();
    {
        // The inner block ends the life of this connection before the window opens the same file.
        Database db;
        ASSERT_TRUE(db.open(path));
        RecordingStoreUi quiet;
        ASSERT_TRUE(SearchText::rebuild(db, &quiet));
        // With the flag cleared on each row, all 24 documents meet the condition "Not ToDel" and
        // none meets "ToDel", whatever the builder wrote.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Item SET ToDel=0")));
    }

    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/main-window");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Taken before the loop, because the passes change the application's palette. The dark palette
    // is derived from this copy, and it is put back at the end.
    const QPalette light = qApp->palette();
    for (const bool dark : {false, true}) {
        // The palette, the colour mode and the icons are set before the window is made, so it is
        // built and painted under one appearance.
        qApp->setPalette(dark ? darkPalette(light) : light);
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppIcon();
        KtModule::AppActive = true;

        const std::unique_ptr<MainWindow> windowMade = MainWindow::make();

        MainWindow &window = *windowMade;
        window.databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
        window.state.DefaultCurrency = QStringLiteral("CHF");
        window.sourceList()->Var_Total = {{"IN", true}, {"RE", true}, {"WA", false}, {"DO", false}, {"US", false}};
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));
        ASSERT_TRUE(window.db.isOpen());
        // Cleared after the open, so the list holds just the four rows added here, whatever the
        // open put in it.
        window.sourceList()->ListDBRows->clear();
        window.sourceList()->ListDBRows->appendRow(sourceRow("GDBT", "", "", {}, QStringLiteral("Maison")));
        window.sourceList()->ListDBRows->appendRow(sourceRow("DB", "1", "Not ToDel", {}, QStringLiteral("Tous les documents")));
        // The condition has one placeholder, and the list after it supplies its one value, "IN".
        window.sourceList()->ListDBRows->appendRow(sourceRow("IN", "", "Typ=? and Not ToDel", {QStringLiteral("IN")},
                                               QStringLiteral("Factures")));
        window.sourceList()->ListDBRows->appendRow(sourceRow("TR", "", "ToDel", {}, QStringLiteral("Corbeille")));
        window.listPage()->SubReadItem();
        // Each call runs one step of the filling by hand, without waiting for the event loop. The
        // loop ends when a step leaves the timer stopped.
        while (window.listPage()->TimerUpdateSearch->isActive())
            window.listPage()->TimerUpdateSearch_Action();
        ASSERT_EQ(window.listPage()->KtListItems->ListCount(), 24);
        // The view page writes the company of the current row in its header, so a row has to be
        // current before that page is drawn.
        window.listPage()->KtListItems->ListIndex(0);
        QTest::qWait(100); // the list's own timers settle its scroll bar

        // The order is that of the page stack: index 0, 1 and 2.
        const char *pages[] = {"list", "view", "entry"};
        for (int page = 0; page < 3; ++page) {
            window.MainPage->setCurrentIndex(page);
            QTest::qWait(50);
            QImage picture(window.centralWidget()->size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, and areas that no widget paints would show
            // them.
            picture.fill(qApp->palette().color(QPalette::Window));
            window.centralWidget()->render(&picture);
            EXPECT_EQ(picture.size(), QSize(1346, 978));
            // Gives six files in all, from list-light.png to entry-dark.png.
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(pages[page]),
                                                                    dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(picture.save(file)) << file.toStdString();
        }
    }
    qApp->setPalette(light);
    KtColor::KtdarkMode(KtColor::Refresh);
    KtModule::AppActive = false;
}
