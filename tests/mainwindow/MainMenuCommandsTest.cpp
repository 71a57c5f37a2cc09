// The menu commands that act on the main window itself, the web site, the
// silenced-messages flag, and the close commands.

#include "app/KtModule.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "app/WinAbout.h"
#include "texts/SharedTexts.h"
#include "mainwindow/Main.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "platform/WorkerThread.h"
#include "texts/MainMenu.h"
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class MainMenuCommandsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        KtMsgDialog::queueAnswers({});
        ASSERT_TRUE(AppFolders::ensure());
        window = std::make_unique<Main>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        KtMsgDialog::resetScript();
    }
    bool trigger(const char *name) { return MainMenu::instance()->trigger(QString::fromLatin1(name), window.get()); }

    std::unique_ptr<Main> window;
};

TEST_F(MainMenuCommandsTest, WindowCommandsToggleZoomAndFullScreenAndMinimise)
{
    EXPECT_TRUE(trigger("WindowZoom"));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(trigger("WindowZoom"));
    EXPECT_FALSE(window->isMaximized());

    // The main window entry on a zoomed window: back to its frame, in front.
    window->showMaximized();
    EXPECT_TRUE(trigger("WindowMain"));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_TRUE(window->isVisible());

    EXPECT_TRUE(trigger("WindowFullScreen"));
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(trigger("WindowFullScreen"));
    EXPECT_FALSE(window->isFullScreen());

    EXPECT_TRUE(trigger("WindowDock"));
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(trigger("WindowMain"));
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(MainMenuCommandsTest, HelpEntriesOpenTheSiteAndClearTheSilencedFlag)
{
    QList<QUrl> opened;
    window->openUrl = [&](const QUrl &url) { opened << url; };
    EXPECT_TRUE(trigger("HelpOnWeb"));
    ASSERT_EQ(opened.size(), 1);
    // No placeholder address: the web address the build sets, else the
    // installed user guide.
    EXPECT_EQ(opened.first(), WinAbout::webSiteUrl());
    EXPECT_FALSE(opened.first().toString().contains(QStringLiteral("example.com")));
    if (opened.first().isLocalFile()) {
        EXPECT_EQ(opened.first().fileName(), KtModule::UserGuideFile(Languages::Cons_Lang(QString())));
    }

    // The reset entry clears the flag and is off from the next menu update.
    window->DontDisplayMSG = true;
    MainMenu::instance()->runUpdate(window.get());
    EXPECT_TRUE(MainMenu::instance()->isEnabled(QStringLiteral("HelpResetMSG")));
    EXPECT_TRUE(trigger("HelpResetMSG"));
    EXPECT_FALSE(window->DontDisplayMSG);
    MainMenu::instance()->runUpdate(window.get());
    EXPECT_FALSE(MainMenu::instance()->isEnabled(QStringLiteral("HelpResetMSG")));
}

TEST_F(MainMenuCommandsTest, PrintingTheListOfAnEmptyListDoesNothing)
{
    const QString listing = QDir(AppFolders::cachesPath()).filePath(QStringLiteral("listing.html"));
    EXPECT_TRUE(trigger("FichierPrintList"));
    EXPECT_FALSE(QFile::exists(listing));
}

TEST_F(MainMenuCommandsTest, QuitAndCloseCloseTheWindowUnlessTheIndexIsRebuilt)
{
    for (const char *name : {"FileQuit", "WindowClose"}) {
        SCOPED_TRACE(name);
        window = std::make_unique<Main>();
        window->show();
        // Refused, without a word, while the index rebuild runs.
        WorkerThread *rebuild = window->ThreadDocIndex;
        rebuild->Run = [](WorkerThread *thread) {
            while (!thread->stopRequested())
                QThread::msleep(2);
        };
        ASSERT_TRUE(rebuild->Start());
        EXPECT_TRUE(trigger(name));
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->Closed);
        EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
        rebuild->Stop();
        rebuild->wait();

        EXPECT_TRUE(trigger(name));
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->Closed);
    }
}

} // namespace
