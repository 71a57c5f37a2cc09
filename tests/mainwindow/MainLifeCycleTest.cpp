// The main window from its start-up tick to its close step, and the cover
// that dims it while a dialog is in front.

#include "app/App.h"
#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "controls/KtSlider.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "controls/ListBox.h"
#include "controls/Splitter.h"
#include "controls/WindowControls.h"
#include "controls/MenuButton.h"
#include "datepicker/KtCalender.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainDesign.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "mainwindow/ToolbarPart.h"
#include "filing/EntryFormPart.h"
#include "filing/PageListPart.h"
#include "platform/AppFolders.h"
#include "settings/SettingsPart.h"
#include "platform/ModeTimer.h"
#include "platform/BehindTask.h"
#include "sourcelist/SourceListPart.h"
#include "texts/MainMenu.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebView.h"
#include "QStringPrinter.h"
#include "TempHome.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace {

class MainLifeCycleTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        KtMsgDialog::queueAnswers({});
        ASSERT_TRUE(AppFolders::ensure());
        KtModule::AppStarted = false;
        KtModule::AppActive = false;
        KtModule::StartItem.clear();
    }
    void TearDown() override
    {
        KtModule::AppStarted = false;
        KtModule::AppActive = false;
        KtModule::StartItem.clear();
        KtMsgDialog::resetScript();
        TempHomeTest::TearDown();
    }
};

// The start-up's fonts may still be loading while the window is made: the
// step given to make() runs once, after the frame and its menus and before
// any control (the first to measure text) exists; the window is then sized
// to its design under the menu bar.
TEST_F(MainLifeCycleTest, TheStepBeforeTextRunsOnceBeforeAnyControlIsMade)
{
    int calls = 0;
    bool controlSeen = true;
    bool menusSeen = false;
    std::unique_ptr<MainWindow> window = MainWindow::make(nullptr, [&] {
        ++calls;
        controlSeen = MainWindow::instance()->control(QStringLiteral("MainPage")) != nullptr
                      || MainWindow::instance()->control(QStringLiteral("FieldCompany")) != nullptr;
        menusSeen = !MainWindow::instance()->menuBar()->actions().isEmpty();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(controlSeen);
    EXPECT_TRUE(menusSeen);
    ASSERT_NE(window->control(QStringLiteral("FieldCompany")), nullptr);
    EXPECT_EQ(window->size(),
              MainDesign::WindowSize + QSize(0, window->menuBar()->sizeHint().height()));
}

TEST_F(MainLifeCycleTest, StartUpTickRunsTheMaintenancePassOnlyWithoutARecordedDate)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    struct Case {
        const char *recorded;
        QString expected;
    } cases[] = {
        {"", today},                    // first start
        {"   ", today},                 // blanks count as none
        {"2020-03-04", QStringLiteral("2020-03-04")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recorded);
        Main window;
        window.show();
        window.state.LastIndexUpdate = QString::fromLatin1(c.recorded);
        window.LastOpenDB = QStringLiteral("Archive.vellumrydb");
        window.TimerOpen->setRunMode(ModeTimer::Single);
        window.TimerOpen_Action();
        EXPECT_EQ(window.state.LastIndexUpdate, c.expected);
        // The archive is open and start-up has finished in its order.
        EXPECT_TRUE(window.db.isOpen());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervox Vellumry: Archive"));
        EXPECT_TRUE(KtModule::AppActive);
        EXPECT_TRUE(KtModule::AppStarted);
        EXPECT_TRUE(window.toolbar()->ButtonDBOption->isEnabled());
        EXPECT_FALSE(window.TimerOpen->isActive());
        EXPECT_TRUE(window.textIndex()->TimerStartIndex->isActive());
        QWidget *focus = window.focusWidget();
        EXPECT_TRUE(focus == window.listPage()->KtSearchField1 || window.listPage()->KtSearchField1->isAncestorOf(focus));
        window.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
        KtModule::AppStarted = false;
    }
}

// Shown while start-up is pending, the window paints its frame and then
// runs its start-up tick at once, without waiting out the timer's period
// (here far longer than the wait); shown with start-up not pending, no tick
// comes.
TEST_F(MainLifeCycleTest, AShownWindowRunsItsPendingStartUpTickRightAfterItsFirstPaint)
{
    // Notes the window's paints.
    struct PaintSeen : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    };
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "pending" : "not pending");
        Main window;
        window.state.LastIndexUpdate = QStringLiteral("2020-03-04");
        window.LastOpenDB = QStringLiteral("Archive.vellumrydb");
        window.TimerOpen->setPeriod(600000);
        if (pending)
            window.TimerOpen->setRunMode(ModeTimer::Single);
        PaintSeen seen;
        window.installEventFilter(&seen);
        bool paintedBeforeOpen = false;
        QObject::connect(&window, &Main::databaseOpened, &window, [&] { paintedBeforeOpen = seen.painted; });
        window.show();
        QElapsedTimer t;
        t.start();
        while (!(pending ? KtModule::AppStarted : seen.painted) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(seen.painted);
        if (pending) {
            EXPECT_TRUE(KtModule::AppStarted);
            EXPECT_TRUE(window.db.isOpen());
            EXPECT_TRUE(paintedBeforeOpen);
            EXPECT_FALSE(window.TimerOpen->isActive());
            EXPECT_TRUE(window.textIndex()->TimerStartIndex->isActive());
        } else {
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            EXPECT_FALSE(KtModule::AppStarted);
            EXPECT_FALSE(window.db.isOpen());
        }
        window.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
        window.removeEventFilter(&seen);
        KtModule::AppStarted = false;
    }
}

// The PDF check of the web view starts the web engine, which holds the
// window for a while: it is asked only once the first rows are listed and
// the list is at rest, never before them.
TEST_F(MainLifeCycleTest, ThePdfCheckWaitsUntilTheListIsAtRest)
{
    App::CachesPath = AppFolders::cachesPath();
    const QString probe = QDir(App::CachesPath).filePath(QStringLiteral("getplugins.html"));
    QFile::remove(probe);
    Main window;
    window.state.LastIndexUpdate = QStringLiteral("2020-03-04");
    window.LastOpenDB = QStringLiteral("Archive.vellumrydb");
    window.TimerOpen_Action();
    ASSERT_TRUE(window.db.isOpen());
    window.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
    // The list's load goes on at the next turns: the check has not run.
    EXPECT_NE(window.listPage()->SearchOffset, 0);
    EXPECT_FALSE(QFile::exists(probe));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(probe) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(QFile::exists(probe));
    EXPECT_EQ(window.listPage()->SearchOffset, 0);
    App::CachesPath.clear();
}

TEST_F(MainLifeCycleTest, StartUpTickWithAMissingDatabaseFolderLeavesAWorkingEmptyWindow)
{
    Main window;
    window.state.LastIndexUpdate = QStringLiteral("2020-03-04");
    window.LastOpenDB = QStringLiteral("Archive.vellumrydb");
    ASSERT_TRUE(QDir(AppFolders::dbPath()).removeRecursively());
    window.TimerOpen_Action();
    EXPECT_FALSE(window.db.isOpen());
    EXPECT_TRUE(window.LastOpenDB.isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervox Vellumry"));
    // The rest of start-up ran all the same.
    EXPECT_TRUE(KtModule::AppStarted);
    EXPECT_TRUE(window.textIndex()->TimerStartIndex->isActive());
    ASSERT_FALSE(KtMsgDialog::shownDialogs().isEmpty());
    EXPECT_EQ(KtMsgDialog::shownDialogs().last().form, QStringLiteral("Error"));
    window.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
}

TEST_F(MainLifeCycleTest, DocumentsHandedOverBeforeStartUpJoinTheEntryBeingEditedOrANewOne)
{
    struct Case {
        int page;
        QStringList files;
        int expectedPage;
        bool expectedNotSaved;
    } cases[] = {
        {0, {QStringLiteral("/tmp/a.pdf")}, 2, true},  // a new entry
        {2, {QStringLiteral("/tmp/a.pdf")}, 2, true},  // the entry already shown
        {0, {}, 0, false},                             // nothing handed over
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        KtModule::StartItem = c.files;
        Main window;
        window.state.LastIndexUpdate = QStringLiteral("2020-03-04");
        window.MainPage->setCurrentIndex(c.page);
        window.TimerOpen_Action();
        EXPECT_EQ(window.MainPage->currentIndex(), c.expectedPage);
        EXPECT_EQ(window.state.DataNotSaved.isSet(), c.expectedNotSaved);
        window.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
        KtModule::AppStarted = false;
    }
}

// A file opened with the program (on its command line, as the file
// manager's "Open with" passes it) by a user with settings and an import
// folder: start-up runs as the program runs it, the file joins a new entry,
// and the keyboard is in the company field, as after Add, not in the search
// field, also once the start-up's later steps (the PDF check of the web
// view, the import folder's text queue) have run.
TEST_F(MainLifeCycleTest, AFileOpenedWithTheProgramLeavesTheFocusInTheCompanyField)
{
    const QString import = home.file(QStringLiteral("Import"));
    ASSERT_TRUE(QDir().mkpath(import));
    {
        QImage page(60, 40, QImage::Format_RGB32);
        page.fill(Qt::darkCyan);
        ASSERT_TRUE(page.save(QDir(import).filePath(QStringLiteral("waiting.png"))));
    }
    const QString opened = home.file(QStringLiteral("photo.png"));
    {
        QImage page(60, 40, QImage::Format_RGB32);
        page.fill(Qt::darkYellow);
        ASSERT_TRUE(page.save(opened));
    }
    {
        std::unique_ptr<MainWindow> before = MainWindow::make();
        before->state.ScanPath = import;
        before->state.LastIndexUpdate = QStringLiteral("2020-03-04");
        before->LastOpenDB = QStringLiteral("Archive.vellumrydb");
        before->settings()->SubConfigWrite();
    }
    App::CachesPath = AppFolders::cachesPath();

    // The program's own order: the window, its open step, shown, then the
    // files of the command line.
    std::unique_ptr<MainWindow> window = MainWindow::make();
    window->Event_Open();
    ASSERT_EQ(window->state.ScanPath, import);
    window->show();
    App::Event_OpenDocument(opened);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(KtModule::AppStarted, 60000);

    EntryFormPart *entry = window->entryForm();
    ASSERT_EQ(window->MainPage->currentIndex(), 2);
    bool listed = false;
    for (int row = 0; row < window->pageList()->pageCount(); ++row)
        listed = listed || window->pageList()->pages().at(row).path == QDir::toNativeSeparators(opened);
    EXPECT_TRUE(listed);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(entry->FieldCompany))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

    // The later steps of start-up leave it there.
    const WebView *web = window->viewer()->HTMLScan;
    const QString probe = QDir(App::CachesPath).filePath(QStringLiteral("getplugins.html"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->textIndex()->TimerStartIndex->isActive() && QFileInfo::exists(probe) && web
                                 && web->hasPage() && !web->isLoading(),
                             120000);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(entry->FieldCompany))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(window->MainPage->currentIndex(), 2);

    // Typing goes into the form, not into the search.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Acme"));
    EXPECT_EQ(entry->FieldCompany->text(), QStringLiteral("Acme"));
    EXPECT_TRUE(window->listPage()->KtSearchField1->Text().isEmpty());
    KtMsgDialog::setUnattended(true);
    window->close();
    KtMsgDialog::setUnattended(false);
}

TEST_F(MainLifeCycleTest, CloseIsRefusedWhileTheIndexRebuildRunsThenWritesSettingsAndClosesEverything)
{
    Main window;
    window.show();
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(window.db.isOpen());
    QDialog other;
    other.show();

    std::atomic<bool> started{false};
    window.textIndex()->ThreadDocIndex->Run = [&started](QPromise<void> &promise) {
        started = true;
        while (!promise.isCanceled())
            QThread::msleep(5);
    };
    ASSERT_TRUE(window.textIndex()->ThreadDocIndex->Start());
    while (!started)
        QThread::msleep(1);
    const QString settings = QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist"));
    QFile::remove(settings);

    // The close button and the Quit command are refused alike; nothing shows.
    EXPECT_FALSE(window.close());
    MainMenu::instance()->trigger(QStringLiteral("FileQuit"), &window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.db.isOpen());
    EXPECT_FALSE(QFileInfo::exists(settings));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());

    window.textIndex()->SubStopDocIndex();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.Closed);
    EXPECT_TRUE(QFileInfo::exists(settings));
    EXPECT_FALSE(window.db.isOpen());
    EXPECT_FALSE(other.isVisible());
}

// A window that takes the windows it owns with it when it closes, as a
// window deleted on close takes its drop-down lists' pop-ups.
class OwnerWindow : public QWidget
{
public:
    QList<QWidget *> owned;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        qDeleteAll(owned);
        owned.clear();
        QWidget::closeEvent(event);
    }
};

TEST_F(MainLifeCycleTest, CloseStepClosesEveryOtherWindowAlsoWhenOneTakesOthersWithIt)
{
    Main window;
    window.show();
    OwnerWindow owner;
    owner.show();
    QList<QPointer<QWidget>> owned;
    for (int i = 0; i < 12; ++i) {
        auto *w = new QWidget(nullptr, Qt::Window);
        w->show();
        owner.owned << w;
        owned << w;
    }
    QWidget plain;
    plain.show();

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(owner.isVisible());
    EXPECT_FALSE(plain.isVisible());
    for (const QPointer<QWidget> &w : owned)
        EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(MainLifeCycleTest, CoverDarkensInEightStepsToTheFloorOfTheAppearance)
{
    const QPalette original = QApplication::palette();
    struct Case {
        QColor window;
        QList<int> steps;
    } cases[] = {
        {QColor(30, 30, 30), {239, 223, 207, 191, 175, 159, 143, 142}},
        {QColor(240, 240, 240), {247, 239, 231, 223, 215, 207, 199, 192}},
    };
    Main window;
    window.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window.name().toStdString());
        QPalette p = original;
        p.setColor(QPalette::Window, c.window);
        QApplication::setPalette(p);
        KtColor::KtdarkMode(KtColor::Refresh);

        window.SubHideMe(true);
        EXPECT_EQ(window.hideValue, 255);
        EXPECT_TRUE(window.CanvasHide->isVisible());
        QList<int> seen;
        while (window.TimerHide->isActive() && seen.size() < 20) {
            window.TimerHide_Action();
            seen << window.hideValue;
        }
        EXPECT_EQ(seen, c.steps);

        // Covered, the window grows: the cover still covers all of it.
        window.resize(window.width() + 40, window.height() + 30);
        EXPECT_EQ(window.CanvasHide->geometry(), window.CanvasHide->parentWidget()->rect());

        // The window coming to the front takes it away at once.
        window.Event_Activate();
        EXPECT_FALSE(window.CanvasHide->isVisible());
        EXPECT_FALSE(window.TimerHide->isActive());
        EXPECT_EQ(window.hideValue, 255);
    }
    QApplication::setPalette(original);
    KtColor::KtdarkMode(KtColor::Refresh);
}

// The cover lies over the whole window, web view included, for as long as
// it is on: a control raised or added after it was laid on is drawn under
// it, never over it; only the floating controls made after it lie above.
// It takes the presses while the window is in front; while another window
// is, a press on the window goes to what lies under the cover: that press
// brings the window to the front, and its activation takes the cover away.
TEST_F(MainLifeCycleTest, CoverStaysAboveTheWebViewAndControlsRaisedOrAddedLater)
{
    Main window;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *content = window.CanvasHide->parentWidget();
    ASSERT_EQ(window.viewer()->HTMLScan->parentWidget(), content);
    window.viewer()->HTMLScan->setGeometry(400, 100, 500, 500);
    window.viewer()->HTMLScan->show();
    const QPoint web = window.viewer()->HTMLScan->geometry().center();
    const auto onTop = [&](QPoint at) {
        QWidget *w = content->childAt(at);
        return w ? w->objectName() : QStringLiteral("(none)");
    };
    ASSERT_NE(onTop(web), QStringLiteral("CanvasHide"));

    window.SubHideMe(true);
    EXPECT_EQ(onTop(web), QStringLiteral("CanvasHide"));
    // The web view comes to the front (a document shown, a page placed).
    window.viewer()->HTMLScan->raise();
    EXPECT_EQ(onTop(web), QStringLiteral("CanvasHide"));
    // A control made over the web view afterwards.
    auto *later = new QWidget(content);
    later->setObjectName(QStringLiteral("Later"));
    later->setGeometry(window.viewer()->HTMLScan->geometry());
    later->show();
    EXPECT_EQ(onTop(web), QStringLiteral("CanvasHide"));
    later->raise();
    EXPECT_EQ(onTop(web), QStringLiteral("CanvasHide"));
    // A floating control still lies above the cover.
    window.KtCalender1->setGeometry(450, 150, 200, 200);
    window.KtCalender1->show();
    window.KtCalender1->raise();
    QWidget *atCalendar = content->childAt(QPoint(550, 250));
    EXPECT_TRUE(atCalendar == window.KtCalender1 || window.KtCalender1->isAncestorOf(atCalendar));
    window.KtCalender1->hide();

    // Taken away and laid on again, it covers again.
    window.SubHideMe(false);
    EXPECT_EQ(onTop(web), QStringLiteral("Later"));
    window.SubHideMe(true);
    EXPECT_EQ(onTop(web), QStringLiteral("CanvasHide"));

    // A window comes to the front over the covered one, and goes.
    {
        QWidget front;
        front.resize(200, 80);
        front.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
        EXPECT_EQ(onTop(web), QStringLiteral("Later"));
    }
    ASSERT_FALSE(window.isActiveWindow());
    EXPECT_TRUE(window.CanvasHide->isVisible());
    EXPECT_EQ(onTop(web), QStringLiteral("Later"));
    // Laid on while the window is behind, it lets the presses through too.
    window.SubHideMe(true);
    EXPECT_EQ(onTop(web), QStringLiteral("Later"));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(window.CanvasHide->isVisible());
    window.SubHideMe(true);
    EXPECT_EQ(onTop(web), QStringLiteral("CanvasHide"));
}

} // namespace

namespace {

using MainViewsTest = MainLifeCycleTest;

TEST_F(MainViewsTest, EachSwitchMarksItselfSetsTheRowHeightAndShowsItsSlider)
{
    struct Case {
        MenuButton *ToolbarPart::*button;
        int mode;
        int rowHeight;   // from the slider values below
        bool m1Shown, m2Shown;
    } cases[] = {
        {&ToolbarPart::ButtonViewTable, 1, 300, true, false},
        {&ToolbarPart::ButtonViewlist, 0, 20, false, false},
        {&ToolbarPart::ButtonViewGrid, 2, 400, false, true},
        {&ToolbarPart::ButtonViewTable, 1, 300, true, false}, // back: the table's height again
    };
    Main window;
    window.show();
    window.listPage()->SliderSizeM1->setValue(300);
    window.listPage()->SliderSizeM2->setValue(400);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // A switch clicked on the document view page returns to the list.
        window.MainPage->setCurrentIndex(1);
        MenuButton *b = window.toolbar()->*c.button;
        emit b->Action(b);
        EXPECT_EQ(window.MainPage->currentIndex(), 0);
        EXPECT_EQ(window.listPage()->KtListItems->DisplayMode, c.mode);
        EXPECT_EQ(window.listPage()->KtListItems->RowHeight, c.rowHeight);
        EXPECT_EQ(window.listPage()->SliderSizeM1->isVisible(), c.m1Shown);
        EXPECT_EQ(window.listPage()->SliderSizeM2->isVisible(), c.m2Shown);
        for (MenuButton *other : {window.toolbar()->ButtonViewlist, window.toolbar()->ButtonViewTable, window.toolbar()->ButtonViewGrid,
                                  window.toolbar()->ButtonViewDoc})
            EXPECT_EQ(other->Selected(), other == b);
    }
    // Outside -1..3 nothing changes; -1 unmarks all four.
    window.toolbar()->SubSelectView(4);
    EXPECT_TRUE(window.toolbar()->ButtonViewTable->Selected());
    window.toolbar()->SubSelectView(-1);
    for (MenuButton *b : {window.toolbar()->ButtonViewlist, window.toolbar()->ButtonViewTable, window.toolbar()->ButtonViewGrid, window.toolbar()->ButtonViewDoc})
        EXPECT_FALSE(b->Selected());
}

TEST_F(MainViewsTest, MarkedSwitchTakesTheAccentOnlyWhileTheApplicationIsInFront)
{
    Main window;
    window.myAccentColor = QColor(10, 120, 250);
    window.toolbar()->SubSelectView(2);
    const QColor proposed(90, 90, 90);
    struct Case {
        MenuButton *ToolbarPart::*button;
        bool active;
        QColor expected;
    } cases[] = {
        {&ToolbarPart::ButtonViewGrid, true, QColor(10, 120, 250)},
        {&ToolbarPart::ButtonViewGrid, false, proposed},
        {&ToolbarPart::ButtonViewlist, true, proposed},
    };
    for (const Case &c : cases) {
        KtModule::AppActive = c.active;
        MenuButton *b = window.toolbar()->*c.button;
        QColor colour = proposed;
        b->ButtonColor(b, colour);
        EXPECT_EQ(colour, c.expected);
    }
}

} // namespace

namespace {

using MainPageTest = MainLifeCycleTest;

TEST_F(MainPageTest, EntryPageForAStoredDocumentThenBackToTheListEndsTheEntry)
{
    Main window;
    window.show();
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    window.state.RecordEdit = true;
    window.state.DataNotSaved.set(true);
    window.MainPage->setCurrentIndex(2);
    EXPECT_TRUE(window.toolbar()->ButtonDelete->isEnabled());
    EXPECT_FALSE(window.toolbar()->ButtonDBOption->isEnabled());
    EXPECT_FALSE(window.toolbar()->ButtonAdd->isEnabled());
    EXPECT_TRUE(window.pageList()->watchingImportFolder());
    EXPECT_TRUE(window.SpaceKeyUsed);

    window.MainPage->setCurrentIndex(0);
    EXPECT_FALSE(window.state.RecordEdit);
    EXPECT_FALSE(window.state.DataNotSaved.isSet());
    EXPECT_TRUE(window.toolbar()->ButtonAdd->isEnabled());
    EXPECT_TRUE(window.toolbar()->ButtonDBOption->isEnabled());
    EXPECT_FALSE(window.toolbar()->ButtonDelete->isEnabled()); // nothing selected
    EXPECT_FALSE(window.pageList()->watchingImportFolder());
    EXPECT_FALSE(window.docView()->TimerViewKeyDown->isActive());
    window.TimerSpace->setRunMode(ModeTimer::Off);
}

} // namespace

namespace {

using MainMenuEnablingTest = MainLifeCycleTest;

TEST_F(MainMenuEnablingTest, MenuUpdateFollowsThePageAndTheToolbarButtons)
{
    Main window;
    window.show();
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    MainMenu *menu = MainMenu::instance();
    struct Case {
        int page;
        bool recordEdit;
        bool add, remove;
    } cases[] = {
        {0, false, true, false},
        {2, true, false, true},    // a stored document in the entry form
        {2, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page * 10 + c.recordEdit);
        window.MainPage->setCurrentIndex(1); // the page changes in every case
        window.state.RecordEdit = c.recordEdit;
        window.MainPage->setCurrentIndex(c.page);
        menu->runUpdate(&window);
        EXPECT_EQ(menu->isEnabled(QStringLiteral("FichierAdd")), c.add);
        EXPECT_EQ(menu->isEnabled(QStringLiteral("FichierRemove")), c.remove);
        EXPECT_FALSE(menu->isEnabled(QStringLiteral("FichierExport"))); // nothing selected
        EXPECT_TRUE(menu->isEnabled(QStringLiteral("EditPrefs")));
    }
    window.TimerSpace->setRunMode(ModeTimer::Off);
}

} // namespace

namespace {

using MainToolbarModeTest = MainLifeCycleTest;

TEST_F(MainToolbarModeTest, ContextClickInTheBandSwitchesCaptionsAndTheBandHeight)
{
    Main window;
    window.show();
    window.state.IconAndText = true;
    window.toolbar()->SubIconAndText();
    const int bottomGap = window.centralWidget()->height() - 24;
    struct Case {
        int y;
        bool contextual;
        int choice;          // 0 none, 1 icons and text, 2 icons only
        bool offered;
        bool captions;
        int top;
    } cases[] = {
        {51, true, 2, true, false, 60},
        {52, true, 1, false, false, 60},   // below the zone: no menu
        {20, false, 1, false, false, 60},  // a plain click: no menu
        {20, true, 0, true, false, 60},    // dismissed: nothing changes
        {20, true, 1, true, true, 75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y * 10 + c.choice);
        bool offered = false;
        window.toolbar()->chooseToolbarMode = [&](QMenu *menu) -> QAction * {
            offered = true;
            return c.choice ? menu->actions().value(c.choice - 1) : nullptr;
        };
        EXPECT_FALSE(window.toolbar()->Event_MouseDown(400, c.y, c.contextual, QPoint()));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(window.toolbar()->LabelList->isVisible(), c.captions);
        EXPECT_EQ(window.listPage()->LabelSearch->isVisible(), c.captions);
        EXPECT_EQ(window.sourceList()->ListDB->y(), c.top);
        EXPECT_EQ(window.MainPage->y(), c.top);
        EXPECT_EQ(window.listPage()->SepListV->y() + window.listPage()->SepListV->height(), bottomGap);
    }
}

} // namespace
