// Pictures of the preferences window for a person to look at, light and
// dark: the four pages, and the database page while a maintenance run is
// under way. Written to <build>/prefs/<page>-light.png and -dark.png.

#include "../controls/ControlsTestSupport.h"
#include "TempHome.h"

#include "app/App.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "mainwindow/MainWindow.h"
#include "filing/EntryFormPart.h"
#include "platform/AppFolders.h"
#include "prefs/WinPrefs.h"
#include "texts/Languages.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

bool save(QWidget *w, const QString &folder, const QString &view, bool dark)
{
    // The two themes of one view differ only in the suffix, for example "currency-light.png" and
    // "currency-dark.png". The folder must exist already, because saving a pixmap makes no folder
    // and would then just return false.
    const QString name = QStringLiteral("%1/%2-%3.png").arg(folder, view, dark ? "dark" : "light");
    return w->grab().save(name);
}

// Ticks the height animation by hand instead of waiting for its timer. The cap of 40 ticks keeps
// an animation that never stops from hanging the test, and the wait lets posted layout and paint
// events through before the picture is taken.
void showPage(WinPrefs *w, int page)
{
    w->MenuAction(page);
    for (int tick = 0; tick < 40 && w->TimerWinHeight->isActive(); ++tick)
        w->TimerWinHeight_Action();
    QTest::qWait(50);
}

} // namespace

TEST(PrefsScreenshots, FourPagesAndARun)
{
    const TempHome home;
    ASSERT_TRUE(AppFolders::ensure());
    Languages::setLanguage(QStringLiteral("FR"));
    KtMsgDialog::queueAnswers({});
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR) + QStringLiteral("/prefs");
    QDir().mkpath(folder);
    const QString scans = home.file(QStringLiteral("Scanner"));
    QDir().mkpath(scans);

    // Each round builds its own main window and preferences window. The palette is declared before
    // them, so it is restored only after the main window of that round is gone.
    for (const bool dark : {false, true}) {
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPaletteWithFrames() : ControlsTest::lightPalette());
        KtModule::AppIcon();
        KtModule::AppActive = true;

        const std::unique_ptr<MainWindow> mainMade = MainWindow::make();

        MainWindow &main = *mainMade;
        main.databases()->setStoreFolder(AppFolders::dbPath());
        main.databases()->SubDBOpen(QStringLiteral("Archives.vellumrydb"));
        ASSERT_TRUE(main.db.isOpen());
        // The dark round opens the same archive file in the same temporary home, so the rows of
        // the light round have to go before the three are inserted again.
        ASSERT_TRUE(main.db.exec(QStringLiteral("DELETE FROM Item")));
        for (int id = 1; id <= 3; ++id)
            ASSERT_TRUE(main.db.execute(QStringLiteral("INSERT INTO Item (ID, Name, ToDel) VALUES (?, ?, ?)"),
                                        {id, QStringLiteral("Doc %1").arg(id), id == 3}));
        main.entryForm()->PopupCurrency->setRows({{"CHF", "", false}, {"EUR", "", false}, {"USD", "", false},
                                     {"", "", true}, {"Autres", "WinPrefs", false}});
        main.entryForm()->PopupCurrency->setListIndex(0);
        main.Var_Date = QStringLiteral("Date");
        // The settings have to be in place before the window opens, since opening is what loads
        // them into the controls. With UseSystemShare off the mail pop-up is enabled, so the
        // picture shows a row chosen in it.
        main.state.ScanPath = scans;
        main.state.UseSystemShare = false;
        main.state.MailClient = 2;
        main.state.DefaultSort = 1;

        WinPrefs *w = WinPrefs::open();
        ASSERT_NE(w, nullptr);
        QTest::qWait(50);
        EXPECT_TRUE(save(w, folder, QStringLiteral("general"), dark));
        showPage(w, 1);
        w->SearchCurrency->setText(QStringLiteral("franc"));
        QTest::qWait(20);
        EXPECT_TRUE(save(w, folder, QStringLiteral("currency"), dark));
        showPage(w, 2);
        EXPECT_TRUE(save(w, folder, QStringLiteral("scanner"), dark));
        showPage(w, 3);
        EXPECT_TRUE(save(w, folder, QStringLiteral("database"), dark));

        w->ButtonVacuum->click();
        // With its timer stopped the run moves only by the three calls below. A run without the
        // document index takes eight ticks, so the picture shows it half way, and the wait before
        // saving cannot push it on.
        w->TimerUpdate->stop();
        for (int tick = 0; tick < 3; ++tick)
            w->TimerUpdate_Action();
        QTest::qWait(20);
        EXPECT_TRUE(save(w, folder, QStringLiteral("database-run"), dark));
        w->close();
        // The wait also carries out deletions posted by close(), while the main window of this
        // round still exists.
        QTest::qWait(20);
    }
    KtMsgDialog::resetScript();
    App::DBPath.clear();
}
