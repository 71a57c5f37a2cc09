// The application object's events under the test's own QApplication: the
// open step, appearance and activation, documents handed over, and the
// last-chance handler.

#include "TempHome.h"
#include "TestFiles.h"
#include "app/App.h"
#include "app/KtBundleVersion.h"
#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/MainWindowLink.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QUrlQuery>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The events under test work on static members of App, KtModule and KtColor, which outlive a
// single test. The fixture puts them back afterwards so that no test depends on the one that ran
// before it.
class AppEventsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        KtMsgDialog::resetScript();
        KtMsgDialog::queueAnswers({});
        // Taken before the test body runs, since several tests replace the application's palette.
        saved = QApplication::palette();
    }
    void TearDown() override
    {
        KtMsgDialog::resetScript();
        // The palette goes back before the dark mode flag is forced: a palette change can itself
        // switch the flag, as PaletteChangeSwitchesAppearanceAndIcons shows, and would otherwise
        // have the last word.
        QApplication::setPalette(saved);
        KtColor::setDarkModeForTest(false);
        KtModule::AppStarted = false;
        KtModule::AppActive = false;
        KtModule::StartItem.clear();
        // The hooks set by a test capture its local variables by reference. Those are gone once
        // the body ends, so a hook left in place would reach into dead objects.
        App::askToSendReport = nullptr;
        App::openReportUrl = nullptr;
        App::rollBackOpenWork = nullptr;
    }
    QPalette saved;
};

} // namespace

TEST_F(AppEventsTest, OpenStepSetsTheFoldersInAFreshHome)
{
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    ASSERT_TRUE(App::Event_Open());
    EXPECT_EQ(App::AppPath, AppFolders::appPath());
    EXPECT_EQ(App::CachesPath, AppFolders::cachesPath());
    EXPECT_EQ(App::DBPath, AppFolders::dbPath());
    // Both values are seconds since the epoch; the start time may lie up to one second before the
    // clock reading taken ahead of the call.
    EXPECT_GE(App::startTime, before - 1);
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_FALSE(KtModule::IcCheck.isNull()); // the icon set is loaded
    ASSERT_TRUE(App::KtVersion);
    EXPECT_EQ(App::KtVersion->FullVersion(), QStringLiteral("5.5.0 (240)"));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
    // The open step prepares folders, icons and version only; no main window is linked by it.
    EXPECT_EQ(MainWindowLink::window(), nullptr);
}

TEST_F(AppEventsTest, OpenStepReportsABlockedFolderWithoutMakingTheMainWindow)
{
    // A plain file at the folder's path keeps the folder from being created, which makes the step
    // fail without touching any permissions.
    writeFile(AppFolders::appPath()); // a file named "Vellumry"
    EXPECT_FALSE(App::Event_Open());
    auto shown = KtMsgDialog::shownDialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].form, QStringLiteral("Error"));
    EXPECT_EQ(shown[0].message, QStringLiteral("Error creating woring folder:"));
    EXPECT_EQ(shown[0].explanation, QStringLiteral("~/.local/share/TervoxSoftware/Vellumry"));
    EXPECT_EQ(MainWindowLink::window(), nullptr);

    // A second fresh home leaves the blocked application folder behind, so this time the step gets
    // as far as the database folder.
    TempHome other;
    // Without this the first error would still be in the list and the size below would be 2.
    KtMsgDialog::clearShownDialogs();
    writeFile(AppFolders::dbPath());
    EXPECT_FALSE(App::Event_Open());
    shown = KtMsgDialog::shownDialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].message, QStringLiteral("Error (20) accessing of the database folder:"));
    EXPECT_EQ(shown[0].explanation, QStringLiteral("~/.local/share/TervoxSoftware/Vellumry/DB"));
}

TEST_F(AppEventsTest, PaletteChangeSwitchesAppearanceAndIcons)
{
    // Has to come before the palette changes, which are the only trigger here: no event function
    // is called in this test.
    App::followSystem();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(35, 35, 35));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    EXPECT_TRUE(KtColor::KtdarkMode());
    EXPECT_EQ(KtColor::KtListBackColor(), KtColor::grey(30));
    // One pixel of the tick icon tells the two icon sets apart: its green is 194 in the dark set
    // and 142 in the light one.
    EXPECT_EQ(KtModule::IcCheck.pixelColor(13, 23), QColor(0, 194, 0));

    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(light);
    EXPECT_FALSE(KtColor::KtdarkMode());
    EXPECT_EQ(KtColor::KtListBackColor(), KtColor::grey(255));
    EXPECT_EQ(KtModule::IcCheck.pixelColor(13, 23), QColor(0, 142, 0));
}

TEST_F(AppEventsTest, ActivationRefreshesTheFlagButNotTheIcons)
{
    KtColor::setDarkModeForTest(false);
    // Loads the light icon set, the one expected to survive the activation below.
    KtModule::AppIcon();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(20, 20, 20));
    // Set without the follower's help: as if the change had not been seen.
    QGuiApplication::setPalette(dark);
    // Flag and icons are put back to light in case the palette change did reach them, so that a
    // dark flag further down can only come from Event_Activate().
    KtColor::setDarkModeForTest(false);
    KtModule::AppIcon();

    App::Event_Activate();
    EXPECT_TRUE(KtModule::AppActive);
    EXPECT_TRUE(KtColor::KtdarkMode());
    EXPECT_EQ(KtModule::IcCheck.pixelColor(13, 23), QColor(0, 142, 0)); // still the light set
    App::Event_Deactivate();
    EXPECT_FALSE(KtModule::AppActive);
    // Deactivation clears AppActive alone; the appearance found on activation stays.
    EXPECT_TRUE(KtColor::KtdarkMode());
    App::WinRefresh(); // no window open: nothing happens
}

namespace {

// A main window as the application object sees it: what it was handed.
struct LinkedWindow
{
    QWidget widget;
    // One entry for each call of the hook, so a batch of three files differs from three calls with
    // one file each.
    QList<QStringList> handed;
    LinkedWindow()
    {
        MainWindowLink::Hooks hooks;
        hooks.addDocuments = [this](const QStringList &files) { handed.append(files); };
        // The hook captures this, so a LinkedWindow must stay where it was constructed and not be
        // copied or moved.
        MainWindowLink::link(&widget, std::move(hooks));
    }
    // The destructor body runs before the members are destroyed, so the link is gone while the
    // widget still exists.
    ~LinkedWindow() { MainWindowLink::unlink(&widget); }
};

} // namespace

TEST_F(AppEventsTest, HandedOverDocumentsAreQueuedUntilStartUpHasFinished)
{
    KtModule::AppStarted = false;
    LinkedWindow main;
    // The first three names are kept, "b.PDF" showing that letter case does not matter. The
    // database archive, the text file and the name without extension are dropped before they reach
    // the queue.
    for (const char *name : {"/tmp/a.pdf", "/tmp/b.PDF", "/tmp/c.jpg", "/tmp/archive.vellumrydb", "/tmp/notes.txt",
                             "/tmp/noextension"})
        App::Event_OpenDocument(QString::fromLatin1(name));
    App::Event_OpenDocument(QString());
    EXPECT_EQ(KtModule::StartItem, (QStringList{"/tmp/a.pdf", "/tmp/b.PDF", "/tmp/c.jpg"}));
    // The window is linked all along; it is AppStarted being false that holds the documents back.
    EXPECT_TRUE(main.handed.isEmpty());

    // Setting the flag by hand does not hand the queue over, as HandOverStartItem() does, so the
    // queue is emptied here too.
    KtModule::StartItem.clear();
    KtModule::AppStarted = true;
    App::Event_OpenDocument(QStringLiteral("/tmp/notes.txt"));
    App::Event_OpenDocument(QStringLiteral("/tmp/scan.jpeg"));
    // A single entry shows that the text file is filtered out on the direct way as well.
    EXPECT_EQ(main.handed, (QList<QStringList>{{"/tmp/scan.jpeg"}}));
    EXPECT_TRUE(KtModule::StartItem.isEmpty());
}

TEST_F(AppEventsTest, DocumentsWaitWhileNoMainWindowTakesThem)
{
    // Start-up counts as finished, yet no window is linked, so the document has to go to the queue
    // instead of being lost.
    KtModule::AppStarted = true;
    App::Event_OpenDocument(QStringLiteral("/tmp/early.pdf"));
    EXPECT_EQ(KtModule::StartItem, QStringList{"/tmp/early.pdf"});
    {
        // Linked and unlinked again at once: a window that has gone must count the same as one
        // that never was.
        LinkedWindow gone;
    }
    App::Event_OpenDocument(QStringLiteral("/tmp/late.pdf"));
    EXPECT_EQ(KtModule::StartItem, (QStringList{"/tmp/early.pdf", "/tmp/late.pdf"}));
}

TEST_F(AppEventsTest, EndOfStartUpHandsTheQueueOverAtOnceAndLaterDocumentsOneByOne)
{
    // Relies on AppStarted being false at this point, which TearDown() sees to after each test;
    // the files are therefore queued in order.
    for (const char *name : {"/tmp/a.pdf", "/tmp/b.pdf", "/tmp/c.pdf"})
        App::Event_OpenDocument(QString::fromLatin1(name));
    LinkedWindow main;
    // Sets AppStarted and passes the whole queue in one call, hence one inner list of three paths
    // below.
    App::HandOverStartItem();
    EXPECT_TRUE(KtModule::AppStarted);
    EXPECT_EQ(main.handed, (QList<QStringList>{{"/tmp/a.pdf", "/tmp/b.pdf", "/tmp/c.pdf"}}));

    // Nothing queued: nothing is handed over.
    KtModule::AppStarted = false;
    KtModule::StartItem.clear();
    main.handed.clear();
    App::HandOverStartItem();
    EXPECT_TRUE(KtModule::AppStarted);
    // Also rules out a call with an empty list, which would have added an entry.
    EXPECT_TRUE(main.handed.isEmpty());
    App::Event_OpenDocument(QStringLiteral("/tmp/later.png"));
    EXPECT_TRUE(KtModule::StartItem.isEmpty());
    EXPECT_EQ(main.handed, (QList<QStringList>{{"/tmp/later.png"}}));
}

TEST_F(AppEventsTest, UnhandledErrorOffersTheReportAndRollsBackOpenWork)
{
    // The open step does not run in this test, so the version that the report quotes is set here.
    App::KtVersion = std::make_shared<const KtBundleVersion>();
    Database db;
    ASSERT_TRUE(db.open(home.file(QStringLiteral("t.db")), Database::Mode::ReadWriteCreate));
    // BEGIN without a COMMIT leaves the insert pending, standing for work cut short by the error.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t(x); BEGIN; INSERT INTO t VALUES (1);")));
    ASSERT_TRUE(db.inTransaction());
    // Asks for an open transaction first, so the hook can run again on later errors when there is
    // nothing left to roll back.
    App::rollBackOpenWork = [&db]() {
        if (db.inTransaction())
            db.exec(QStringLiteral("ROLLBACK"));
    };
    QString asked;
    QList<QUrl> opened;
    App::askToSendReport = [&](const QString &question) { asked = question; return true; };
    App::openReportUrl = [&](const QUrl &url) { opened << url; };

    const std::out_of_range error("index 7");
    // Passed as a pointer to the base class, yet the report below names std::out_of_range, the
    // error's real type.
    EXPECT_TRUE(App::Event_UnhandledException(&error));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO t VALUES (2)"))); // writing goes on
    EXPECT_EQ(asked, QStringLiteral("An error occurred during the last operation!\n\n"
                                    "Do you want to send the report to Tervox support?"));
    ASSERT_EQ(opened.size(), 1);
    // The line breaks and spaces are percent-encoded in the address, so the body is decoded in
    // full before it is searched.
    const QString body = QUrlQuery(opened[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.contains(QStringLiteral("\r\nstd::out_of_range\r\n"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("System version: ")));
    EXPECT_TRUE(body.contains(QStringLiteral(" Version 5.5.0 (240) :"))) << body.toStdString();

    // No: nothing is sent. No error object: nothing is asked.
    App::askToSendReport = [&](const QString &) { return false; };
    EXPECT_TRUE(App::Event_UnhandledException(&error));
    EXPECT_EQ(opened.size(), 1);
    asked.clear();
    App::askToSendReport = [&](const QString &q) { asked = q; return true; };
    // The cast gives the null pointer the type of an error pointer.
    EXPECT_TRUE(App::Event_UnhandledException(static_cast<const std::exception *>(nullptr)));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(opened.size(), 1);

    // While nobody can answer (a quit asked by a signal) the error is only
    // written to standard error; the open work is still rolled back.
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN; INSERT INTO t VALUES (3);")));
    KtMsgDialog::setUnattended(true);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(App::Event_UnhandledException(&error));
    const std::string written = testing::internal::GetCapturedStderr();
    KtMsgDialog::setUnattended(false);
    // The question hook set above would still answer yes, so an empty text and an unchanged count
    // prove that it was not called.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_NE(written.find("std::out_of_range"), std::string::npos) << written;
}
