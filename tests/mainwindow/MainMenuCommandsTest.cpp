// The menu commands that act on the main window itself, the web site, the
// silenced-messages flag, and the close commands.

#include "app/KtModule.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "app/KtDate.h"
#include "app/WinAbout.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "filing/PageListPart.h"
#include "databases/DatabasesPart.h"
#include "filing/EntryFormPart.h"
#include "mainwindow/ToolbarPart.h"
#include "output/OutputPart.h"
#include "texts/SharedTexts.h"
#include "mainwindow/MainWindow.h"
#include "textindex/TextIndexPart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "controls/WindowControls.h"
#include "platform/ModeTimer.h"
#include "platform/BehindTask.h"
#include "texts/MainMenu.h"
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>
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
        window = MainWindow::make();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        KtMsgDialog::resetScript();
    }
    bool trigger(const char *name) { return MainMenu::instance()->trigger(QString::fromLatin1(name), window.get()); }

    std::unique_ptr<MainWindow> window;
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
    window->toolbar()->openUrl = [&](const QUrl &url) { opened << url; };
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
    window->state.DontDisplayMSG = true;
    MainMenu::instance()->runUpdate(window.get());
    EXPECT_TRUE(MainMenu::instance()->isEnabled(QStringLiteral("HelpResetMSG")));
    EXPECT_TRUE(trigger("HelpResetMSG"));
    EXPECT_FALSE(window->state.DontDisplayMSG);
    MainMenu::instance()->runUpdate(window.get());
    EXPECT_FALSE(MainMenu::instance()->isEnabled(QStringLiteral("HelpResetMSG")));
}

// Emptying the trash is offered only while an archive is open, and asks
// nothing without one.
TEST_F(MainMenuCommandsTest, EmptyingTheTrashIsOffWithoutAnArchive)
{
    MainMenu *menu = MainMenu::instance();
    window->databases()->SubDBOpen(QStringLiteral("Menu.vellumrydb"));
    ASSERT_TRUE(window->db.isOpen());
    menu->runUpdate(window.get());
    EXPECT_TRUE(menu->isEnabled(QStringLiteral("FichierEmptyTrash")));

    window->db.close();
    menu->runUpdate(window.get());
    EXPECT_FALSE(menu->isEnabled(QStringLiteral("FichierEmptyTrash")));
    KtMsgDialog::clearShownDialogs();
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    trigger("FichierEmptyTrash");
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

TEST_F(MainMenuCommandsTest, PrintingTheListOfAnEmptyListDoesNothing)
{
    const QString listing = QDir(AppFolders::cachesPath()).filePath(QStringLiteral("listing.html"));
    EXPECT_TRUE(trigger("FichierPrintList"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->output()->busy(); }, 60000));
    EXPECT_FALSE(QFile::exists(listing));
}

TEST_F(MainMenuCommandsTest, QuitAndCloseCloseTheWindowUnlessTheIndexIsRebuilt)
{
    for (const char *name : {"FileQuit", "WindowClose"}) {
        SCOPED_TRACE(name);
        window = MainWindow::make();
        window->show();
        // Refused, without a word, while the index rebuild runs.
        BehindTask *rebuild = window->textIndex()->ThreadDocIndex;
        rebuild->Run = [](QPromise<void> &promise) {
            while (!promise.isCanceled())
                QThread::msleep(2);
        };
        ASSERT_TRUE(rebuild->Start());
        EXPECT_TRUE(trigger(name));
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->Closed);
        EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
        rebuild->stopAndWait();

        EXPECT_TRUE(trigger(name));
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->Closed);
    }
}

// Quitting with typing on the entry page asks what leaving the page asks:
// "no" (do not save) closes; "cancel", and "yes" with a form Save refuses,
// keep the window and what was typed. A quit that nobody can answer (asked by a signal) closes
// without asking and files nothing. Unsaved data of another page (the
// currency list changed in the preferences) asks nothing.
TEST_F(MainMenuCommandsTest, QuittingWithTypingOnTheEntryPageAsksFirst)
{
    const struct
    {
        const char *how;     // a menu entry, "close button" or "signal"
        const char *answer;  // to the question, when it is asked
        bool entryPage;
        bool closes;
    } cases[] = {
        {"FileQuit", "cancel", true, false},     {"FileQuit", "yes", true, false},
        {"FileQuit", "no", true, true},          {"WindowClose", "cancel", true, false},
        {"WindowClose", "no", true, true},       {"close button", "cancel", true, false},
        {"close button", "no", true, true},      {"signal", "", true, true},
        {"FileQuit", "", false, true},
    };
    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Archive.vellumrydb"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << " answered " << c.answer << (c.entryPage ? "" : " on the list"));
        KtMsgDialog::resetScript();
        KtMsgDialog::queueAnswers({QString::fromLatin1(c.answer)});
        window = MainWindow::make();
        window->show();
        window->databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
        ASSERT_TRUE(window->db.isOpen());
        const qint64 stored = window->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toLongLong();
        if (c.entryPage) {
            window->entryForm()->SubAdd(true);
            ASSERT_EQ(window->MainPage->currentIndex(), 2);
            QTest::keyClicks(window->entryForm()->FieldCompany, QStringLiteral("Acme"));
            ASSERT_TRUE(window->state.DataNotSaved.isSet());
        } else {
            window->state.DataNotSaved.set(true); // as the preferences' currency list sets it
        }

        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("signal"))
            KtMsgDialog::setUnattended(true);
        if (how == QLatin1String("close button") || how == QLatin1String("signal"))
            window->close();
        else
            EXPECT_TRUE(trigger(c.how));
        KtMsgDialog::setUnattended(false);

        QStringList asked;
        for (const KtMsgDialog::Shown &shown : KtMsgDialog::shownDialogs())
            asked << shown.form + QLatin1Char(':') + shown.message;
        const bool asks = c.entryPage && how != QLatin1String("signal");
        EXPECT_EQ(asked, asks ? QStringList{QStringLiteral("Ask:") + Languages::Cons_CancelAdd()} : QStringList());
        EXPECT_EQ(window->Closed, c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(window->MainPage->currentIndex(), 2);
            EXPECT_EQ(window->entryForm()->FieldCompany->text(), QStringLiteral("Acme"));
            EXPECT_TRUE(window->state.DataNotSaved.isSet());
            EXPECT_TRUE(window->db.isOpen());
            continue;
        }
        // Closed: nothing was filed, the archive is shut and whole.
        EXPECT_FALSE(window->db.isOpen());
        EXPECT_FALSE(QFile::exists(archive + QStringLiteral("-journal")));
        Database check;
        ASSERT_TRUE(check.open(archive));
        EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM Item")).toLongLong(), stored);
        EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
}

// "Yes" to the question before quitting saves as the Save button does:
// with a sound form the document is filed and the program quits; a form
// Save refuses, or Save's duplicate question answered otherwise than
// "yes", keeps the window, the page and what was typed, nothing filed. A
// form Save refuses shows what is missing, as over the save picture, until
// the user's next key, which goes on to its field.
TEST_F(MainMenuCommandsTest, QuittingWithYesFilesTheEntryAndQuitsOnceItIsFiled)
{
    const struct
    {
        const char *how;        // a menu entry, "Ctrl+Q" or "close button"
        const char *form;       // "sound", "company only", "no date" (Save refuses both), "duplicate"
        QStringList answers;    // the question before quitting, then Save's own
        bool files;
    } cases[] = {
        {"FileQuit", "sound", {"yes"}, true},
        {"Ctrl+Q", "sound", {"yes"}, true},
        {"WindowClose", "sound", {"yes"}, true},
        {"close button", "sound", {"yes"}, true},
        {"FileQuit", "company only", {"yes"}, false},
        {"Ctrl+Q", "company only", {"yes"}, false},
        {"FileQuit", "no date", {"yes"}, false},
        {"close button", "no date", {"yes"}, false},
        {"FileQuit", "no date", {"cancel"}, false},
        {"FileQuit", "duplicate", {"yes", "cancel"}, false},
        {"FileQuit", "duplicate", {"yes", "display"}, false},
        {"FileQuit", "duplicate", {"yes", "yes"}, true},
        {"FileQuit", "sound", {"cancel"}, false},
        {"FileQuit", "sound", {"no"}, false},
    };
    const QDate date(2024, 2, 3);
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << ", " << c.form << ", " << c.answers.join(QLatin1Char('/')).toStdString());
        // A fresh archive each time.
        const QString name = QStringLiteral("Archive%1.vellumrydb").arg(++run);
        const QString archive = QDir(AppFolders::dbPath()).filePath(name);
        KtMsgDialog::resetScript();
        window = MainWindow::make();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->databases()->SubDBOpen(name);
        ASSERT_TRUE(window->db.isOpen());
        const QString form = QString::fromLatin1(c.form);
        if (form == QLatin1String("duplicate")) {
            ASSERT_TRUE(window->db.execute(QStringLiteral("INSERT INTO Item (Name, Info, ItemDate, Amount, ToDel) "
                                                          "VALUES ('Acme','R-7','2024-02-03',0,0)")));
        }
        const qint64 stored = window->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toLongLong();

        // Typed as the user types: a document without a file, company,
        // reference and date.
        EntryFormPart *entry = window->entryForm();
        entry->SubAdd(true);
        ASSERT_EQ(window->MainPage->currentIndex(), 2);
        QTest::keyClicks(entry->FieldCompany, QStringLiteral("Acme"));
        if (form != QLatin1String("company only")) {
            QTest::mouseClick(window->pageList()->KtCheckNoFile, Qt::LeftButton, {},
                              window->pageList()->KtCheckNoFile->rect().center());
            ASSERT_TRUE(window->pageList()->KtCheckNoFile->Value());
            QTest::keyClicks(entry->FieldReference, QStringLiteral("R-7"));
            if (form != QLatin1String("no date"))
                entry->FieldDate->setText(KtDate::AutoDate(date, true));
            ASSERT_EQ(entry->ButtonSave->isEnabled(), form != QLatin1String("no date"));
        } else {
            ASSERT_FALSE(entry->ButtonSave->isEnabled());
        }
        entry->FieldCompany->setFocus();
        ASSERT_TRUE(window->state.DataNotSaved.isSet());

        KtMsgDialog::queueAnswers(c.answers);
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("close button"))
            window->close();
        else if (how == QLatin1String("Ctrl+Q"))
            QTest::keyClick(entry->FieldCompany, Qt::Key_Q, Qt::ControlModifier);
        else
            EXPECT_TRUE(trigger(c.how));

        // The question comes first, then whatever Save asks.
        QStringList asked;
        for (const KtMsgDialog::Shown &shown : KtMsgDialog::shownDialogs())
            asked << shown.form;
        QStringList expected{QStringLiteral("Ask")};
        if (c.answers.first() == QLatin1String("yes") && form == QLatin1String("duplicate"))
            expected << QStringLiteral("AskDuplicate");
        EXPECT_EQ(asked, expected);
        const bool closes = c.files || c.answers.first() == QLatin1String("no");
        EXPECT_EQ(window->Closed, closes);
        EXPECT_EQ(window->isVisible(), !closes);
        if (!closes) {
            // Save's own rule for "display" shows the duplicates on the list
            // page; otherwise the form stays as typed.
            const bool shownDuplicates = c.answers.size() > 1 && c.answers.at(1) == QLatin1String("display");
            EXPECT_EQ(window->MainPage->currentIndex(), shownDuplicates ? 0 : 2);
            if (!shownDuplicates) {
                EXPECT_EQ(entry->FieldCompany->text(), QStringLiteral("Acme"));
                EXPECT_TRUE(window->state.DataNotSaved.isSet());
            }
            EXPECT_TRUE(window->db.isOpen());
            EXPECT_EQ(window->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toLongLong(), stored);
            const bool refused = c.answers.first() == QLatin1String("yes")
                                 && (form == QLatin1String("company only") || form == QLatin1String("no date"));
            EXPECT_EQ(entry->CanvasSaveInfo->isVisible(), refused) << "what Save misses";
            if (refused) {
                const QString reference = entry->FieldReference->text();
                QTest::keyClick(entry->FieldReference, Qt::Key_X);
                EXPECT_FALSE(entry->CanvasSaveInfo->isVisible());
                EXPECT_EQ(entry->FieldReference->text(), reference + QLatin1Char('x'));
            }
            continue;
        }
        // Closed: the archive is shut and whole, holding the document when
        // "yes" filed it.
        EXPECT_FALSE(window->db.isOpen());
        EXPECT_FALSE(QFile::exists(archive + QStringLiteral("-journal")));
        Database check;
        ASSERT_TRUE(check.open(archive));
        EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM Item")).toLongLong(), stored + (c.files ? 1 : 0));
        if (c.files) {
            EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE Name='Acme' AND Info='R-7' "
                                                  "AND ItemDate LIKE '2024-02-03%'")).toLongLong(),
                      form == QLatin1String("duplicate") ? 2 : 1);
        }
        EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
}

// The menu bar is reached from the keyboard, as in the desktop's own
// applications: Alt and a title's letter opens that menu, F10 the first.
TEST_F(MainMenuCommandsTest, AltAndATitlesLetterOrF10OpenItsMenu)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMenuBar *bar = window->menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 4);
    QList<std::pair<QKeyCombination, QMenu *>> cases = {{QKeyCombination(Qt::Key_F10), bar->actions().first()->menu()}};
    for (QAction *title : bar->actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(title->text());
        ASSERT_EQ(letter.count(), 1) << title->text().toStdString();
        cases.append({letter[0], title->menu()});
    }
    for (const auto &[keys, menu] : cases) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([menu = menu]() { return QApplication::activePopupWidget() == menu; }));
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The bar lets the keyboard go again.
        if (bar->hasFocus())
            QTest::keyClick(bar, Qt::Key_Escape);
    }
}

} // namespace
