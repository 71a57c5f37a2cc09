/*
 * Builds the main window through MainWindow::make and checks what reaches it from outside: menu
 * entries triggered for it, the archive it opens, and documents that arrive before or after it
 * exists. Two further tests pin down the starting state of the rename bubble and the date picker.
 * The menu, the dialog script and the KtModule flags and queue are static and outlast a window, so
 * tests set what they depend on before making one and clear it at the end.
 */
#include "app/App.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "app/KtRename.h"
#include "app/MainWindowLink.h"
#include "app/WinAbout.h"
#include "databases/DatabasesPart.h"
#include "datepicker/KtCalender.h"
#include "mainwindow/MainWindow.h"
#include "filing/EntryFormPart.h"
#include "platform/AppFolders.h"
#include "texts/MainMenu.h"
#include "TempHome.h"

#include <QStackedWidget>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

using MainWindowTest = TempHomeTest;

// The entry is triggered after a timer has been set that looks for the modal window, notes its
// object name and closes it. The name is compared right after trigger returns, so the dialog has
// to hold up that call until the timer has fired. If no modal window is up after 200 ms, the name
// stays empty and the comparison fails.
TEST_F(MainWindowTest, HelpMenuOpensTheAboutWindow)
{
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.show();
    QAction *about = MainMenu::instance()->entry(QStringLiteral("HelpAbout"));
    ASSERT_NE(about, nullptr);

    QString shown;
    QTimer::singleShot(200, [&shown]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    // The entry acts for the front window; name it, as the offscreen
    // platform has no window manager to activate one.
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("HelpAbout"), &window));
    EXPECT_EQ(shown, QStringLiteral("WinAbout"));
}

TEST_F(MainWindowTest, FileMenuBacksUpTheOpenArchive)
{
    KtMsgDialog::queueAnswers({}); // the result is told in a dialog: answer it by script
    ASSERT_TRUE(AppFolders::ensure());
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(window.db.isOpen());
    const QString target = home.file(QStringLiteral("backup.vellumrydb"));
    // Stands in for the question about the target file and has to be in place before the entry is
    // triggered. The suggestion passed to it is ignored.
    window.databases()->chooseBackupFile = [&](const QString &) { return target; };
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierBackup"), &window));
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_TRUE(window.db.isOpen()); // the archive is open again after the copy
    // Fatal on purpose: last() must not be called on an empty list.
    ASSERT_FALSE(KtMsgDialog::shownDialogs().isEmpty());
    EXPECT_EQ(KtMsgDialog::shownDialogs().last().form, QStringLiteral("Info"));
    KtMsgDialog::resetScript();
}

// The queue is filled and AppStarted cleared before the window is made, then the timer's action is
// called directly. Both flags must be set afterwards, and the two documents must have led to the
// entry page with unsaved data.
TEST_F(MainWindowTest, StartUpTimerHandsOverTheDocumentsQueuedBeforeIt)
{
    KtMsgDialog::queueAnswers({});
    ASSERT_TRUE(AppFolders::ensure());
    KtModule::AppStarted = false;
    KtModule::StartItem = QStringList{QStringLiteral("/tmp/one.pdf"), QStringLiteral("/tmp/two.pdf")};
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    // Starts from the list page, so that page 2 further down can only come from the hand-over.
    window.MainPage->setCurrentIndex(0);
    window.TimerOpen_Action();
    EXPECT_TRUE(KtModule::AppStarted);
    EXPECT_TRUE(KtModule::AppActive);
    EXPECT_EQ(window.MainPage->currentIndex(), 2);
    EXPECT_TRUE(window.state.DataNotSaved.isSet());
    // These statics would otherwise carry a started program and its queue into the next test.
    KtModule::AppStarted = false;
    KtModule::AppActive = false;
    KtModule::StartItem.clear();
    KtMsgDialog::resetScript();
}

TEST_F(MainWindowTest, FileMenuShowsTheTagsEntryAndTheArchiveCategoryCaption)
{
    KtMsgDialog::queueAnswers({});
    ASSERT_TRUE(AppFolders::ensure());
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    MainMenu *menu = MainMenu::instance();
    EXPECT_TRUE(menu->entry(QStringLiteral("FichierTags"))->text().endsWith(QStringLiteral("...")));
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(window.db.isOpen());
    // A caption the user gave the category field reaches the menu entry.
    ASSERT_TRUE(window.db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES ('#LabelCategory', ?)"),
                                  {QStringLiteral("Rubrique & co")}));
    // The caption was written straight into the Config table, so the archive is opened again to
    // have it read. Qt takes a single "&" in a menu text as the mark of a shortcut letter, hence
    // "Rubrique & co" must arrive as "Rubrique && co" to show one.
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    EXPECT_EQ(menu->entry(QStringLiteral("FichierCategory"))->text(), QStringLiteral("Rubrique && co"));
    KtMsgDialog::resetScript();
}

// Covers both sides of the hand-over: three documents that come before there is a window, and then
// a window that starts with an empty queue and gets its documents later.
TEST_F(MainWindowTest, HandedOverDocumentsStartOneEntryAndMarkItChanged)
{
    KtModule::AppStarted = false;
    // With AppStarted false and no window made yet, the names have to wait until HandOverStartItem
    // is called below.
    for (const char *name : {"/tmp/a.pdf", "/tmp/b.pdf", "/tmp/c.pdf"})
        App::Event_OpenDocument(QString::fromLatin1(name));
    {
        const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
        MainWindow &main = *mainMade;
        EXPECT_EQ(MainWindowLink::window(), &main);
        main.MainPage->setCurrentIndex(0);
        App::HandOverStartItem();
        EXPECT_EQ(main.MainPage->currentIndex(), 2); // one new entry for the three
        EXPECT_TRUE(main.state.DataNotSaved.isSet());
    }
    // The window was destroyed with the block above, and the link must not keep pointing to it.
    EXPECT_EQ(MainWindowLink::window(), nullptr);

    // Nothing queued: no entry is started and the form is left alone; a
    // later document goes straight in.
    KtModule::AppStarted = false;
    KtModule::StartItem.clear();
    const std::unique_ptr<MainWindow> idleMade = MainWindow::make();
    MainWindow &idle = *idleMade;
    idle.MainPage->setCurrentIndex(0);
    App::HandOverStartItem();
    EXPECT_EQ(idle.MainPage->currentIndex(), 0);
    EXPECT_FALSE(idle.state.DataNotSaved.isSet());
    App::Event_OpenDocument(QStringLiteral("/tmp/notes.txt")); // not a document type
    EXPECT_FALSE(idle.state.DataNotSaved.isSet());
    // Unlike the text file before it, a picture is accepted. It must not stay in the queue, as the
    // hand-over has already taken place, but start an entry at once.
    App::Event_OpenDocument(QStringLiteral("/tmp/later.png"));
    EXPECT_TRUE(KtModule::StartItem.isEmpty());
    EXPECT_EQ(idle.MainPage->currentIndex(), 2);
    EXPECT_TRUE(idle.state.DataNotSaved.isSet());
    KtModule::AppStarted = false;
}

// The position counts from the central widget, the bubble's parent: x 144, y 71, 260 wide and 90
// high. Before any use the ID is -1 and the new name empty.
TEST_F(MainWindowTest, HoldsItsRenameBubbleHidden)
{
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    ASSERT_NE(main.KtRename1, nullptr);
    EXPECT_EQ(main.KtRename1->parentWidget(), main.centralWidget());
    EXPECT_EQ(main.KtRename1->geometry(), QRect(144, 71, 260, 90));
    EXPECT_TRUE(main.KtRename1->isHidden());
    EXPECT_EQ(main.KtRename1->myID, -1);
    EXPECT_TRUE(main.KtRename1->newName.isEmpty());
}

TEST_F(MainWindowTest, HoldsItsDatePickerHidden)
{
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    ASSERT_NE(main.KtCalender1, nullptr);
    EXPECT_EQ(main.KtCalender1->parentWidget(), main.centralWidget());
    EXPECT_EQ(main.KtCalender1->geometry(), QRect(144, 492, 268, 242));
    EXPECT_TRUE(main.KtCalender1->isHidden());
    EXPECT_EQ(main.KtCalender1->alphaValue, 40);
    EXPECT_EQ(main.KtCalender1->FirstDayOfWeek, 0); // until the settings are read
    // Takes the keyboard focus by a click but not by the Tab key.
    EXPECT_EQ(main.KtCalender1->focusPolicy(), Qt::ClickFocus);
}
