// The preferences window over a main window: opening loads every setting
// and writes none, each control writes its setting and starts what depends
// on it, the page switch, the Window menu's entry and the menu bar, the
// currency page and its commit, the scanner page, the database page and
// the maintenance run.

#include "QStringPrinter.h"
#include "TempHome.h"

#include "app/App.h"
#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/ControlCanvas.h"
#include "controls/PrefButton.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "databases/WinDBPath.h"
#include "databases/WinSQL.h"
#include "datepicker/KtCalender.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "filing/EntryFormPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "platform/WorkerThread.h"
#include "prefs/CurrencyLists.h"
#include "prefs/WinPrefs.h"
#include "app/WinAbout.h"
#include "settings/SettingsAppPaths.h"
#include "texts/Languages.h"
#include "texts/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the preferences against a real main window. The link between the two is wrapped, so
// whatever the preferences start there is noted in calls, while the page, the row count and the
// state of the index thread come from the fields below. Timers are mostly ticked by the tests
// themselves, through step() and settle().
class WinPrefsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppFolders::ensure());
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        // What the window starts on the main window is recorded; the rest
        // is the main window's own.
        WinPrefs::makeLink = [this](PrefsMainLink l) {
            // Makes a callback that notes its name and does nothing else. Only the pointer to the
            // text is kept, so it has to be given a string literal, which lives as long as the
            // program.
            const auto note = [this](const char *what) { return [this, what]() { calls << QLatin1String(what); }; };
            l.reloadList = note("reload");
            l.recountSources = note("recount");
            l.redrawSources = note("redraw");
            l.sortPageList = note("sort pages");
            l.clearManualSelect = note("pages not chosen by hand");
            l.selectFirstPage = note("first page");
            l.rebuildBookPopup = note("books");
            // Read from the fields at the moment of the call and not when the link is made, so a
            // test can change the page or the row count while the window is open.
            l.mainPage = [this]() { return mainPage; };
            l.pageRowCount = [this]() { return pageRows; };
            l.indexBusy = [this]() { return threadBusy; };
            // Stopping clears the busy flag and starting sets it, so the next indexBusy() answers
            // as it would with a real thread, although none runs. The start also notes the
            // progress it finds, which shows whether the run had set its starting value by then.
            l.stopIndex = [this]() {
                calls << QStringLiteral("stop thread");
                threadBusy = false;
            };
            l.startIndex = [this]() {
                calls << QStringLiteral("start thread at %1").arg(progress);
                threadBusy = true;
            };
            l.indexProgress = [this]() { return progress; };
            l.setIndexProgress = [this](int p) { progress = p; };
            // The original function is copied out before its member is replaced. The wrapper notes
            // the call and passes it on, so the maintenance pass does its real work on the
            // archive; calling l.updateIndex from inside the wrapper would only lead back to the
            // wrapper.
            const auto pass = l.updateIndex;
            l.updateIndex = [this, pass](std::function<void(const std::optional<QString> &)> done) {
                calls << QStringLiteral("pass");
                pass(std::move(done));
            };
            return l;
        };
    }

    void TearDown() override
    {
        // The preferences go first, because they work on the main window. Deferred deletions are
        // delivered after the close and again after main is reset, so nothing posted by either
        // window is left for the next test.
        if (WinPrefs::exists())
            WinPrefs::instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // These hooks are static and outlive the test, while the functions put in them capture the
        // fixture or locals of a test. Left in place, they would be called by the next test with
        // objects that no longer exist.
        WinPrefs::makeLink = {};
        WinPrefs::chooseScannerApp = {};
        WinPrefs::chooseScanFolder = {};
        WinPrefs::heldModifiers = {};
        WinDBPath::chooseFolder = {};
        WinDBPath::runModal = {};
        // The archive path, the button and the number format belong to the whole program too, and
        // a test that changed them would otherwise alter what the next one finds.
        App::DBPath.clear();
        App::MsgButton = 0;
        KtFormat::setSettings(0);
        KtMsgDialog::resetScript();
    }

    WinPrefs *open()
    {
        WinPrefs *w = WinPrefs::open();
        // This has to be an EXPECT: a fatal ASSERT returns without a value and so cannot stand in
        // a function that returns one. A null window is still handed back to the caller.
        EXPECT_NE(w, nullptr);
        return w;
    }

    // One tick of the maintenance run, and the end of the pass it started
    // behind the window.
    void step(WinPrefs *w)
    {
        // The pass works in the background, so the step waits up to a minute for its end. Without
        // that, the next tick could find the pass still running, and the number of ticks a run
        // takes would change from one machine to the next.
        w->TimerUpdate_Action();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !main->databases()->maintenanceRunning(); }, 60000));
    }

    // Runs the page switch's animation to its end.
    static void settle(WinPrefs *w)
    {
        // The limit of 50 ticks turns an animation that never ends into a failed check in the test
        // instead of a hang.
        for (int tick = 0; tick < 50 && w->TimerWinHeight->isActive(); ++tick)
            w->TimerWinHeight_Action();
    }

    static int windowEntries()
    {
        // Counts the entries instead of looking for one, so that an entry added twice shows up as
        // 2. Each comparison adds 0 or 1.
        int n = 0;
        for (QAction *a : MainMenu::instance()->menu(QStringLiteral("WindowMenu"))->actions())
            n += a->objectName() == QLatin1String("WindowPrefs");
        return n;
    }

    // Nothing creates this file until settings are written, so the tests take its absence as proof
    // that an action changed only the state in memory.
    static QString settingsPath() { return AppFolders::appPath() + QStringLiteral("/Configurations.plist"); }

    QList<QString> shownForms() const
    {
        // Puts each dialog into one string, form, blank, message, bar, explanation, so that a
        // single comparison covers its kind and both of its texts.
        QList<QString> forms;
        for (const KtMsgDialog::Shown &s : KtMsgDialog::shownDialogs())
            forms << s.form + QLatin1Char(' ') + s.message + QLatin1Char('|') + s.explanation;
        return forms;
    }

    // An archive in the database folder with three documents (the third in
    // the trash), the first with two stored pages.
    void openArchive()
    {
        // The folder comes first, since SubDBOpen() is given only a file name. The home is new for
        // each test, so the archive starts without documents. A failed ASSERT here leaves this
        // helper only, and the calling test carries on.
        main->databases()->setStoreFolder(AppFolders::dbPath());
        main->databases()->SubDBOpen(QStringLiteral("Archives.vellumrydb"));
        ASSERT_TRUE(main->db.isOpen());
        for (int id = 1; id <= 3; ++id)
            ASSERT_TRUE(main->db.execute(QStringLiteral("INSERT INTO Item (ID, Name, ToDel) VALUES (?, ?, ?)"),
                                         {id, QStringLiteral("Doc %1").arg(id), id == 3}));
        for (int page = 1; page <= 2; ++page)
            ASSERT_TRUE(main->db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page) VALUES (1, ?)"), {page}));
    }

    std::unique_ptr<MainWindow> main;
    // Names of the started actions in the order they ran. The tests compare the whole list, so an
    // action too many, a missing one or a changed order all fail.
    QStringList calls;
    // The page the main window claims to show: the cases below use 0 for the list page and 2 for
    // the entry page.
    int mainPage = 0;
    int pageRows = 0;
    // Stands for the running index thread. A test sets it directly to play a thread that is
    // already at work or one that was cancelled.
    bool threadBusy = false;
    int progress = 0;
};

} // namespace

// ---- opening and closing

TEST_F(WinPrefsTest, OpeningShowsEverySettingAndWritesNone)
{
    // The values include some that no control can show as they are: a sort row that does not
    // exist, a negative weekday and a scanner program that is gone. The controls have to fall back
    // to something sensible while the state keeps what it had.
    main->state.RadioTotalItems = 1;
    main->state.DefaultSort = 7;          // no such row
    main->state.FirstDayOfWeek = -1;      // from a hand-edited settings file
    main->state.DoubleClickOption = 2;
    main->state.InverseSortDirection = true;
    main->state.DisplaySearchList = false;
    main->state.ShowDBName = true;
    main->state.DefaultSortScan = 0;
    main->state.InverseSortDirectionScan = true;
    main->state.SelectFirstFile = true;
    // Asking for the window makes none: only opening does.
    EXPECT_EQ(WinPrefs::instance(), nullptr);
    EXPECT_FALSE(WinPrefs::exists());
    EXPECT_EQ(windowEntries(), 0);
    main->state.KeepEnteredData = true;
    main->state.Use4Digits = true;
    main->state.UseSystemShare = true;
    // Here -1 is a proper choice and not a damaged value: it belongs to the row "Aucun", the one
    // at index 4 of the mail pop-up.
    main->state.MailClient = -1;
    main->state.DelFilesInScanFolder = true;
    main->state.ScannerAppPath = home.file(QStringLiteral("gone/scanner"));
    main->state.ScanPath = home.path();
    KtFormat::setSettings(8);

    WinPrefs *w = open();
    EXPECT_TRUE(w->Active);
    EXPECT_TRUE(w->RadioTotalItems(1)->isChecked());
    EXPECT_EQ(w->PopupListSort->currentIndex(), 0);
    EXPECT_EQ(w->PopupFirstDay->currentIndex(), 0); // shown, not blank
    EXPECT_EQ(w->PopupDoubleClick->currentIndex(), 2);
    EXPECT_TRUE(w->CheckInverseSortDirection->isChecked());
    EXPECT_FALSE(w->CheckDisplaySearchList->isChecked());
    EXPECT_TRUE(w->CheckShowDBName->isChecked());
    EXPECT_EQ(w->PopupListSortScan->currentIndex(), 0);
    EXPECT_TRUE(w->CheckInverseSortDirectionScan->isChecked());
    EXPECT_TRUE(w->CheckSelectFirstFile->isChecked());
    EXPECT_TRUE(w->CheckKeepEnteredData->isChecked());
    EXPECT_EQ(w->PopupKtFormat->currentText(), QStringLiteral("1.234.560,75"));
    EXPECT_TRUE(w->CheckUse4Digits->isChecked());
    EXPECT_TRUE(w->CheckSystemShare->isChecked());
    EXPECT_EQ(w->PopupListMailClient->currentText(), QStringLiteral("Aucun"));
    // The pop-up still shows its choice but is disabled, because the system's sharing is switched
    // on and takes its place.
    EXPECT_FALSE(w->PopupListMailClient->isEnabled());
    EXPECT_EQ(w->FieldScannerApp->text(), QString()); // gone: empty, the setting keeps it
    EXPECT_EQ(w->FieldScanPath->text(), QDir::toNativeSeparators(home.path()));
    EXPECT_TRUE(w->CheckDelFilesInScanFolder->isChecked());

    // Nothing written back, nothing reloaded.
    EXPECT_EQ(main->state.DefaultSort, 7);
    // The pop-up shows row 0 for this value. If filling the controls ran their change handlers,
    // that 0 would be stored here, just as DefaultSort would drop from 7 to 0 and the reload would
    // appear in calls.
    EXPECT_EQ(main->state.FirstDayOfWeek, -1);
    EXPECT_EQ(main->state.MailClient, -1);
    EXPECT_EQ(main->state.ScannerAppPath, home.file(QStringLiteral("gone/scanner")));
    EXPECT_EQ(calls, QStringList());

    // The general page at its full height, its button marked.
    EXPECT_TRUE(w->MainPage->isVisible());
    EXPECT_EQ(w->MainPage->currentIndex(), 0);
    EXPECT_EQ(w->contentHeight(), 720);
    EXPECT_TRUE(w->ToolbarMenu(0)->Selected());
    EXPECT_FALSE(w->ToolbarMenu(1)->Selected());
    EXPECT_FALSE(w->TimerUpdate->isActive());
    EXPECT_TRUE(w->ProgressBar1->isHidden());

    // The Window menu's entry: once, with the title and Ctrl+1.
    EXPECT_EQ(windowEntries(), 1);
    QAction *entry = MainMenu::instance()->entry(QStringLiteral("WindowPrefs"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(MainMenu::instance()->text(QStringLiteral("WindowPrefs")), QStringLiteral("Préférences"));
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    // Both ways of asking for the window again have to find the one that is open: the pointer
    // stays the same and the menu gains no second entry.
    WinPrefs::Show();
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("EditPrefs"), main.get()));
    EXPECT_EQ(WinPrefs::instance(), w);
    EXPECT_EQ(windowEntries(), 1);
}

TEST_F(WinPrefsTest, EveryWayOfClosingTakesTheEntryAway)
{
    // The main window has to come last. Closing it writes the settings file, and the check that no
    // such file exists would fail in any round after it.
    const std::function<void(WinPrefs *)> ways[] = {
        [](WinPrefs *w) { w->close(); },
        [](WinPrefs *w) { EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("WindowClose"), w)); },
        [this](WinPrefs *) { main->close(); },
    };
    for (const auto &closeIt : ways) {
        calls.clear();
        WinPrefs *w = open();
        ASSERT_EQ(windowEntries(), 1);
        // Closing the main window writes its settings as it goes; closing
        // the preferences alone writes none while the currencies are as
        // they were.
        const bool mainCloses = &closeIt == &ways[2];
        closeIt(w);
        EXPECT_FALSE(WinPrefs::exists());
        EXPECT_EQ(WinPrefs::instance(), nullptr);
        EXPECT_EQ(windowEntries(), 0);
        EXPECT_EQ(calls, QStringList{"books"}); // the book pop-up, changed or not
        if (!mainCloses) {
            EXPECT_FALSE(QFileInfo::exists(settingsPath()));
        }
        // The closed window may still be waiting for its deletion. Delivering it here lets the
        // next round start with the old window really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WinPrefsTest, AReopenedWindowShowsTheValuesOfNow)
{
    // The first window stores true through its box. The state is then changed behind its back, so
    // a second window that reused old controls would show the box ticked and fail.
    open()->CheckUse4Digits->setChecked(true);
    EXPECT_TRUE(main->state.Use4Digits);
    WinPrefs::instance()->close();
    main->state.Use4Digits = false;
    main->state.DoubleClickOption = 1;
    WinPrefs *w = open();
    EXPECT_FALSE(w->CheckUse4Digits->isChecked());
    EXPECT_EQ(w->PopupDoubleClick->currentIndex(), 1);
    EXPECT_FALSE(w->CurrencyChanged);
}

// The first rows of the amount-format and mail pop-ups name what this
// desktop does: the system's number settings and its default mail program.
TEST_F(WinPrefsTest, FirstRowsNameThisDesktopsSettingsAndMailProgram)
{
    const struct {
        const char *code;
        QString format;
        QString mail;
    } cases[] = {
        {"FR", QStringLiteral("R\u00e9glages du syst\u00e8me"), QStringLiteral("Programme de messagerie par d\u00e9faut")},
        {"EN", QStringLiteral("System settings"), QStringLiteral("Default mail program")},
        {"DE", QStringLiteral("Systemeinstellungen"), QStringLiteral("Standard-E-Mail-Programm")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The language is set before the window opens and the window is closed at the end of the
        // round, so that each round gets rows built in its own language.
        Languages::setLanguage(QLatin1String(c.code));
        WinPrefs *w = open();
        EXPECT_EQ(w->PopupKtFormat->itemText(0), c.format);
        EXPECT_EQ(w->PopupListMailClient->itemText(0), c.mail);
        EXPECT_EQ(w->PopupListMailClient->itemText(1), QStringLiteral("Microsoft Outlook"));
        EXPECT_EQ(w->PopupListMailClient->itemText(2), QStringLiteral("Mozilla Mail"));
        // Choosing the first row still stores the default program.
        w->PopupListMailClient->setCurrentIndex(2);
        // The step over row 2 makes this a real change. A combo box reports nothing when it is set
        // to the row it already shows, so choosing row 0 directly could leave the handler unused.
        w->PopupListMailClient->setCurrentIndex(0);
        EXPECT_EQ(main->state.MailClient, 0);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Languages::setLanguage(QStringLiteral("FR"));
}

// Every row of the general page's pop-ups shows whole in the closed
// pop-up, in every language and with a larger desktop font too (French
// cut the mail program's first row from 10 points on): the pop-ups stay
// inside the page's margins, right of their captions, which keep the room
// their text needs.
TEST_F(WinPrefsTest, PopUpsHoldTheirLongestRowInEveryLanguageAndFontSize)
{
    // The font applies to the whole application, so the one found here is put back at the end;
    // later tests would otherwise lay out their windows with 11 points.
    const QFont desktop = QApplication::font();
    for (const double points : {desktop.pointSizeF(), 10.0, 11.0}) {
        for (const char *code : {"FR", "EN", "DE"}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 pt").arg(QLatin1String(code)).arg(points).toStdString());
            QFont font = desktop;
            font.setPointSizeF(points);
            QApplication::setFont(font);
            Languages::setLanguage(QLatin1String(code));
            WinPrefs *w = open();
            // Each pop-up stands beside its own caption, since the last checks of the loop compare
            // the two positions.
            const std::pair<QComboBox *, QLabel *> popups[] = {
                {w->PopupListSort, w->Label16},     {w->PopupDoubleClick, w->Label24},
                {w->PopupKtFormat, w->Label26},     {w->PopupFirstDay, w->Label14},
                {w->PopupListSortScan, w->Label21}, {w->PopupListMailClient, w->Label23}};
            for (const auto &[popup, caption] : popups) {
                SCOPED_TRACE(popup->objectName().toStdString());
                for (int row = 0; row < popup->count(); ++row) {
                    const QString text = popup->itemText(row);
                    // Where the closed pop-up draws its text (one pixel in
                    // from each side of the style's field).
                    QStyleOptionComboBox option;
                    option.initFrom(popup);
                    option.editable = false;
                    option.frame = true;
                    option.currentText = text;
                    // Asks the style in use for the text area instead of assuming a width for the
                    // arrow and the frame, so the check holds under any desktop style. A row 150
                    // pixels wide needs a field of at least 152.
                    const QRect field =
                        popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
                    EXPECT_GE(field.width() - 2, popup->fontMetrics().horizontalAdvance(text)) << text.toStdString();
                }
                EXPECT_GE(popup->x(), 20);
                // For a QRect, right() is x plus width minus one, hence the added 1: a pop-up at
                // 300 with a width of 200 gives 499, and its true edge is 500.
                EXPECT_LE(popup->geometry().right() + 1, PrefsLayout::WindowWidth - 20);
                EXPECT_LT(caption->geometry().right(), popup->x());
                // A caption gives way only to room its text does not need.
                if (!caption->wordWrap()) {
                    // A caption needs its text width, but never more than 240 pixels: a text of
                    // 180 needs 180, one of 300 needs 240. Captions that wrap are left out,
                    // because they can use a second line instead.
                    EXPECT_GE(caption->width(), std::min(240, caption->fontMetrics().horizontalAdvance(caption->text())))
                        << caption->text().toStdString();
                }
            }
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QApplication::setFont(desktop);
    Languages::setLanguage(QStringLiteral("FR"));
}

// ---- the general page

TEST_F(WinPrefsTest, EachControlWritesItsSettingAndStartsWhatDependsOnIt)
{
    // Both values are needed by the mail cases further down: switching the system share off has to
    // enable the pop-up and leave client 1 chosen.
    main->state.UseSystemShare = true;
    main->state.MailClient = 1;
    WinPrefs *w = open();
    // The rows run from top to bottom on one open window, and later ones build on earlier ones.
    // "Mozilla Mail" needs the pop-up that "no system share" enabled, and "system share again"
    // expects the -1 left by the row before it, so a new case has to fit the state at its place.
    const struct
    {
        const char *what;
        int page;   // the main window's page
        // The count decides whether the first page is selected. With three rows that happens only
        // when the box is ticked, with a single row also when it is unticked, and with none not at
        // all.
        int rows;   // rows of its page list
        std::function<void()> act;
        std::function<bool()> written;
        // Everything the action may start on the main window, in order. An empty list is a check
        // as well: the setting is stored and nothing else happens.
        QStringList runs;
    } cases[] = {
        {"count by search", 0, 0, [&] { w->RadioTotalItems(1)->click(); }, [&] { return main->state.RadioTotalItems == 1; },
         {"recount"}},
        {"count all", 0, 0, [&] { w->RadioTotalItems(0)->click(); }, [&] { return main->state.RadioTotalItems == 0; },
         {"recount"}},
        {"sort", 0, 0, [&] { w->PopupListSort->setCurrentIndex(4); }, [&] { return main->state.DefaultSort == 4; },
         {"reload"}},
        {"descending", 0, 0, [&] { w->CheckInverseSortDirection->click(); },
         [&] { return main->state.InverseSortDirection == w->CheckInverseSortDirection->isChecked(); }, {"reload"}},
        {"double click", 0, 0, [&] { w->PopupDoubleClick->setCurrentIndex(1); },
         [&] { return main->state.DoubleClickOption == 1; }, {}},
        {"archive name", 0, 0, [&] { w->CheckShowDBName->click(); }, [&] { return main->state.ShowDBName; }, {"redraw"}},
        {"number format", 0, 0, [&] { w->PopupKtFormat->setCurrentIndex(8); },
         [&] { return KtFormat::Settings() == 8; }, {"reload"}},
        {"four digits", 0, 0, [&] { w->CheckUse4Digits->click(); }, [&] { return main->state.Use4Digits; }, {"reload"}},
        {"suggestions", 2, 3, [&] { w->CheckDisplaySearchList->setChecked(!w->CheckDisplaySearchList->isChecked()); },
         [&] { return main->state.DisplaySearchList == w->CheckDisplaySearchList->isChecked(); }, {}},
        {"first day", 0, 0, [&] { w->PopupFirstDay->setCurrentIndex(1); },
         [&] { return main->state.FirstDayOfWeek == 1 && main->KtCalender1->FirstDayOfWeek == 1; }, {}},
        {"page sort on the list page", 0, 3, [&] { w->PopupListSortScan->setCurrentIndex(0); },
         [&] { return main->state.DefaultSortScan == 0; }, {}},
        {"page sort on the entry page", 2, 3, [&] { w->PopupListSortScan->setCurrentIndex(1); },
         [&] { return main->state.DefaultSortScan == 1; }, {"sort pages"}},
        {"page order on the entry page", 2, 3, [&] { w->CheckInverseSortDirectionScan->click(); },
         [&] { return main->state.InverseSortDirectionScan; }, {"sort pages"}},
        {"first page ticked", 2, 3, [&] { w->CheckSelectFirstFile->setChecked(true); },
         [&] { return main->state.SelectFirstFile; }, {"pages not chosen by hand", "first page"}},
        {"first page unticked", 2, 3, [&] { w->CheckSelectFirstFile->setChecked(false); },
         [&] { return !main->state.SelectFirstFile; }, {"pages not chosen by hand"}},
        {"the only page, unticked", 2, 1, [&] { w->CheckSelectFirstFile->setChecked(true); w->CheckSelectFirstFile->setChecked(false); },
         [&] { return !main->state.SelectFirstFile; },
         {"pages not chosen by hand", "first page", "pages not chosen by hand", "first page"}},
        {"first page, no pages", 2, 0, [&] { w->CheckSelectFirstFile->setChecked(true); },
         [&] { return main->state.SelectFirstFile; }, {"pages not chosen by hand"}},
        {"first page on the list page", 0, 3, [&] { w->CheckSelectFirstFile->setChecked(false); },
         [&] { return !main->state.SelectFirstFile; }, {"pages not chosen by hand"}},
        {"kept entries", 2, 1, [&] { w->CheckKeepEnteredData->click(); },
         [&] { return main->state.KeepEnteredData == w->CheckKeepEnteredData->isChecked(); }, {}},
        {"no system share", 0, 0, [&] { w->CheckSystemShare->click(); },
         [&] { return !main->state.UseSystemShare && w->PopupListMailClient->isEnabled() && main->state.MailClient == 1; }, {}},
        {"Mozilla Mail", 0, 0, [&] { w->PopupListMailClient->setCurrentIndex(2); },
         [&] { return main->state.MailClient == 2; }, {}},
        {"no mail application", 0, 0, [&] { w->PopupListMailClient->setCurrentIndex(4); },
         [&] { return main->state.MailClient == -1; }, {}},
        {"system share again", 0, 0, [&] { w->CheckSystemShare->click(); },
         [&] { return main->state.UseSystemShare && !w->PopupListMailClient->isEnabled() && main->state.MailClient == -1; }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Page and row count are set before the action, because the handlers ask for them while it
        // runs. The list is emptied so that only this case's calls are compared.
        mainPage = c.page;
        pageRows = c.rows;
        calls.clear();
        c.act();
        EXPECT_TRUE(c.written());
        EXPECT_EQ(calls, c.runs);
    }
    // The scanner page's box, too.
    calls.clear();
    w->CheckDelFilesInScanFolder->click();
    // Compared with the box and not with a fixed value, since a click turns over whatever the
    // setting was at the start.
    EXPECT_EQ(main->state.DelFilesInScanFolder, w->CheckDelFilesInScanFolder->isChecked());
    EXPECT_EQ(calls, QStringList());
}

// ---- page switching, header and menu bar

TEST_F(WinPrefsTest, PagesSwitchWithTheHeightAndTheButtons)
{
    // The entry form's currency pop-up asks for the currency page while no
    // window is open: it opens on the general page, then switches.
    main->WinPrefsMenuAction(1);
    WinPrefs *w = WinPrefs::instance();
    ASSERT_NE(w, nullptr);
    // The new page is current at once but stays hidden until the animation ends, so the index can
    // be checked before settle() and the visibility only after it.
    EXPECT_FALSE(w->MainPage->isVisible()); // hidden while the height changes
    EXPECT_EQ(w->MainPage->currentIndex(), 1);
    EXPECT_TRUE(w->ToolbarMenu(1)->Selected());
    EXPECT_FALSE(w->ToolbarMenu(0)->Selected());
    settle(w);
    EXPECT_EQ(w->contentHeight(), 492);
    EXPECT_TRUE(w->MainPage->isVisible());

    // Indexed by page number. Starting from page 1 the order 2, 3, 0, 3 takes the height from 492
    // to 482, 568, 720 and back to 568, so the animation is tried both growing and shrinking.
    const int heights[] = {720, 492, 482, 568};
    for (int page : {2, 3, 0, 3}) {
        w->ToolbarMenu_Action(w->ToolbarMenu(page));
        settle(w);
        EXPECT_EQ(w->contentHeight(), heights[page]);
        EXPECT_EQ(w->MainPage->currentIndex(), page);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->ToolbarMenu(i)->Selected(), i == page);
    }

    // The row of buttons is centred on the window as its widths give.
    QList<int> widths, lefts;
    // The widths are read from the real buttons, so the expected positions hold for whatever font
    // and language gave the buttons their size.
    for (int i = 0; i < 4; ++i) {
        widths << w->ToolbarMenu(i)->width();
        lefts << w->ToolbarMenu(i)->x();
    }
    EXPECT_EQ(lefts, PrefsLayout::buttonLefts(widths));

    // Another archive opened while the window is open shows its page.
    w->MenuAction(0);
    settle(w);
    main->databases()->SubDBOpen(QStringLiteral("Other.vellumrydb"));
    // No settle() is needed here, since the index changes at the start of the switch. The page was
    // put back to 0 before, so the 3 can only come from opening the archive.
    EXPECT_EQ(w->MainPage->currentIndex(), 3);
}

TEST_F(WinPrefsTest, AltAndShiftOnTheDatabasePageOpenTheConsole)
{
    // The console needs both keys and the database page together: one key alone or another page
    // must not open it. The case that opens it has to stay last, because from then on
    // WinSQL::exists() is true for any row that follows.
    WinPrefs *w = open();
    const struct
    {
        Qt::KeyboardModifiers held;
        int page;
        bool console;
    } cases[] = {{Qt::AltModifier, 3, false},
                 {Qt::ShiftModifier, 3, false},
                 {Qt::AltModifier | Qt::ShiftModifier, 2, false},
                 {Qt::AltModifier | Qt::ShiftModifier, 3, true}};
    for (const auto &c : cases) {
        // Takes the place of the real keyboard state. The function refers to the current case, so
        // it is set anew in each round, before the page switch that reads it.
        WinPrefs::heldModifiers = [&] { return c.held; };
        w->MenuAction(c.page);
        EXPECT_EQ(WinSQL::exists(), c.console) << int(c.held) << " page " << c.page;
    }
    WinSQL::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WinPrefsTest, MenuBarWhileThePreferencesAreInFront)
{
    WinPrefs *w = open();
    MainMenu *menu = MainMenu::instance();
    for (const char *name : {"EditPrefs", "FichierCategory", "FichierTypeDoc"})
        menu->setEnabled(QLatin1String(name), true);
    // The three entries were enabled just before, so finding them disabled shows that this update
    // did it and not an earlier state of the menu.
    menu->runUpdate(w);
    for (const char *name : {"EditPrefs", "FichierCategory", "FichierTypeDoc"})
        EXPECT_FALSE(menu->isEnabled(QLatin1String(name))) << name;

    QUrl opened;
    // Catches the address so that no browser starts. The function refers to a local variable, and
    // TearDown() does not reset this hook, so it has to be emptied here as soon as the entry has
    // run.
    WinPrefs::openUrl = [&](const QUrl &url) { opened = url; };
    EXPECT_TRUE(menu->trigger(QStringLiteral("HelpOnWeb"), w));
    WinPrefs::openUrl = {};
    EXPECT_EQ(opened, WinAbout::webSiteUrl());
    EXPECT_TRUE(menu->trigger(QStringLiteral("WindowPrefs"), w));
    EXPECT_TRUE(menu->trigger(QStringLiteral("WindowMain"), w));
    EXPECT_TRUE(WinPrefs::exists());
    // An entry the window does not bind runs nothing of it.
    calls.clear();
    menu->trigger(QStringLiteral("FichierAdd"), w);
    EXPECT_EQ(calls, QStringList());
    EXPECT_TRUE(WinPrefs::exists());
}

// ---- the currency page

TEST_F(WinPrefsTest, CurrenciesAreDroppedFilteredAndRemoved)
{
    // Currency rows come first, then the empty row and "Autres", which leads to this window. The
    // personal list takes only the code, as the next check shows.
    main->entryForm()->PopupCurrency->setRows({{"EUR", "", false}, {"", "", true}, {"Autres", "WinPrefs", false}});
    main->entryForm()->PopupCurrency->setListIndex(0);
    WinPrefs *w = open();
    CurrencyPersonalList *list = w->ListCurrency;
    EXPECT_EQ(list->codes(), QStringList{"EUR"});
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Personnelle"));

    // A drop from anywhere: only codes not yet listed.
    const auto drop = [&](const QString &text) {
        // Plays a drop without a mouse. The events go to the viewport, where a list view receives
        // them, and the enter event comes first as in a real drag. They are handled before
        // sendEvent() returns, so the local mime data lives long enough.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    };
    // The text is split at the hyphens. EUR is already in the list and the other two pieces are no
    // currency codes, so nothing is added and the list does not count as changed.
    drop(QStringLiteral("EUR-\"<&-Swiss franc"));
    EXPECT_FALSE(w->CurrencyChanged);
    drop(QStringLiteral("CHF-GBP-USD"));
    // Lower case is accepted: "chf" is recognised as the CHF already there and skipped, while
    // "jpy" is added at the end as JPY.
    drop(QStringLiteral("chf-jpy"));
    EXPECT_EQ(list->codes(), (QStringList{"EUR", "CHF", "GBP", "USD", "JPY"}));
    EXPECT_TRUE(w->CurrencyChanged);

    // The catalogue follows the search field.
    const int all = w->ListCurrencyAll->topLevelItemCount();
    EXPECT_GT(all, 100);
    w->SearchCurrency->setText(QStringLiteral("franc"));
    // The bounds are loose on purpose of the check: the search must find several currencies and
    // still drop most of a catalogue of over 100. Typing "franc" finds "Franc", so case does not
    // matter.
    EXPECT_GT(w->ListCurrencyAll->topLevelItemCount(), 3);
    EXPECT_LT(w->ListCurrencyAll->topLevelItemCount(), 20);
    for (int i = 0; i < w->ListCurrencyAll->topLevelItemCount(); ++i)
        EXPECT_TRUE(w->ListCurrencyAll->topLevelItem(i)->text(1).contains(QStringLiteral("Franc")));
    w->SearchCurrency->setText(QString());
    EXPECT_EQ(w->ListCurrencyAll->topLevelItemCount(), all);

    // Removal: two of five go; all of them never; with none selected the
    // key is taken and nothing goes.
    list->topLevelItem(1)->setSelected(true);
    // Rows 1 and 3 are CHF and USD, which leaves EUR, GBP and JPY. Two rows that are not
    // neighbours show that removing the first does not shift the wrong one into the second's
    // place.
    list->topLevelItem(3)->setSelected(true);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->codes(), (QStringList{"EUR", "GBP", "JPY"}));
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->codes().size(), 3);
    list->selectAll();
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->codes().size(), 3);
    // Checked with a fatal ASSERT because last() on an empty list is not allowed.
    ASSERT_FALSE(KtMsgDialog::shownDialogs().isEmpty());
    EXPECT_EQ(shownForms().last(),
              QStringLiteral("Warning Vous ne pouvez pas supprimer toutes les monnaies de votre liste "
                             "personnelle.|Une monnaie doit y figurer au minimum."));
}

// First closes a window whose list was left alone, then one whose list changed. Only the second
// may touch the rows of the entry form, the default currency and the settings file.
TEST_F(WinPrefsTest, ClosingCommitsAChangedListOnly)
{
    const QList<PopupRow> rows = {{"EUR", "", false}, {"USD", "", false}, {"", "", true},
                                  {"Autres", "WinPrefs", false}};
    main->entryForm()->PopupCurrency->setRows(rows);
    main->entryForm()->PopupCurrency->setListIndex(1); // the entry form shows a document in USD
    main->state.DefaultCurrency = QStringLiteral("EUR");
    main->state.DataNotSaved.set(false);
    int changes = 0;
    // Connected after the row was chosen, so the count starts clean. The commit replaces the rows
    // and moves the chosen index, and neither may be reported as if the user had picked another
    // currency for the document.
    QObject::connect(main->entryForm()->PopupCurrency, &PopupMenu::Change, [&] { ++changes; });

    open()->close();
    EXPECT_EQ(main->entryForm()->PopupCurrency->rows(), rows);
    EXPECT_EQ(main->entryForm()->PopupCurrency->ListIndex(), 1);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));

    // CHF dragged in and moved to the top.
    WinPrefs *w = open();
    // The drop marks the list as changed, which is what makes closing commit it. Setting the codes
    // afterwards stands for the user dragging CHF to the top.
    w->ListCurrency_DropObject(QStringLiteral("CHF"));
    w->ListCurrency->setCodes({"CHF", "EUR", "USD"});
    EXPECT_FALSE(w->ListCurrency_DragReorderRows()); // the list moves the rows itself
    main->TimerOpen->stop(); // started: the status line is written
    main->close(); // the main window closes the preferences first
    EXPECT_FALSE(WinPrefs::exists());
    // Only the currencies are replaced; the empty row and "Autres" stay at the end of the pop-up.
    EXPECT_EQ(main->entryForm()->PopupCurrency->rows(), (QList<PopupRow>{{"CHF", "", false}, {"EUR", "", false},
                                                            {"USD", "", false}, {"", "", true},
                                                            {"Autres", "WinPrefs", false}}));
    // The first code of the personal list becomes the default, so moving CHF to the top is enough
    // to change it from EUR.
    EXPECT_EQ(main->state.DefaultCurrency, QStringLiteral("CHF"));
    // The status line totals in the new default currency at once.
    EXPECT_TRUE(main->listPage()->LabelInfo->text().endsWith(QLatin1String(" CHF"))) << main->listPage()->LabelInfo->text().toStdString();
    // The choice follows the code and not the position: USD was at index 1 and stands at 2 now
    // that CHF has come in above it. Keeping index 1 would have turned the document's currency
    // into EUR.
    EXPECT_EQ(main->entryForm()->PopupCurrency->ListIndex(), 2); // still USD: the document keeps its currency
    EXPECT_FALSE(main->state.DataNotSaved.isSet());
    EXPECT_EQ(changes, 0);
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("CHF,EUR,USD"));
}

// ---- the scanner page

TEST_F(WinPrefsTest, ScannerApplicationAndImportFolderAreChosen)
{
    const QString app = home.file(QStringLiteral("scanner.desktop"));
    // Creates an empty file; the temporary object closes it at the end of the statement. The
    // program has to exist, because a path that leads nowhere is turned down.
    QFile(app).open(QIODevice::WriteOnly);
    const QString folder = home.file(QStringLiteral("Scans"));
    QDir().mkpath(folder);
    main->state.ScanPath = home.file(QStringLiteral("old scans"));

    WinPrefs *w = open();
    QString title;
    QString answer;
    WinPrefs::chooseScannerApp = [&](QWidget *, const QString &t, const QString &) {
        title = t;
        return answer;
    };
    WinPrefs::chooseScanFolder = [&](QWidget *) { return answer; };
    // An empty answer is a cancelled dialog, the other a path that does not exist. Both have to
    // leave the field and the settings as they were, including an import folder that is itself
    // missing.
    for (const QString &gone : {QString(), home.file(QStringLiteral("nothing here"))}) {
        answer = gone;
        w->ButtonScannerApp->click();
        w->ButtonScanPath->click();
        EXPECT_EQ(w->FieldScannerApp->text(), QString());
        EXPECT_EQ(main->state.ScannerAppPath, QString());
        EXPECT_EQ(main->state.ScanPath, home.file(QStringLiteral("old scans")));
    }
    EXPECT_EQ(title, QStringLiteral("Sélection du programme du scanner"));
    answer = app;
    w->ButtonScannerApp->click();
    EXPECT_EQ(w->FieldScannerApp->text(), QDir::toNativeSeparators(app));
    EXPECT_EQ(main->state.ScannerAppPath, QDir::toNativeSeparators(app));
    answer = folder;
    w->ButtonScanPath->click();
    EXPECT_EQ(w->FieldScanPath->text(), QDir::toNativeSeparators(folder));
    EXPECT_EQ(main->state.ScanPath, QDir::toNativeSeparators(folder));
    // Choosing stores the paths in the state only; the settings file is not written at that
    // moment.
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

// ---- the database page

TEST_F(WinPrefsTest, DatabasePageShowsTheOpenArchive)
{
    WinPrefs *w = open();
    // Takes w by reference, so after w is set to the second window the same function reads that
    // window's labels.
    const auto values = [&] {
        return QStringList{w->LabelDBVersion->text(), w->LabelDBName->text(), w->LabelDBSize->text(),
                           w->LabelTotalItems->text(), w->LabelTotalDoc->text(), w->LabelDBPath->text()};
    };
    EXPECT_EQ(values(), (QStringList{": ", ": ", ": ", ": ", ": ", "-"}));
    w->close();

    openArchive();
    w = open();
    const QString file = main->db.path();
    // The 3 includes the document in the trash, and the 2 are the stored pages, both of which
    // belong to the first document. The size is worked out from the file itself, since it is no
    // fixed number.
    EXPECT_EQ(values(), (QStringList{": 5.4.0", ": Archives.vellumrydb",
                                     ": " + WinPrefs::SubFileSize(QFileInfo(file).size()), ": 3", ": 2",
                                     QDir::toNativeSeparators(AppFolders::dbPath())}));
    // The page is filled when the window opens, not when the archive changes.
    ASSERT_TRUE(main->db.exec(QStringLiteral("DELETE FROM Item")));
    EXPECT_EQ(w->LabelTotalItems->text(), QStringLiteral(": 3"));
}

// Another archive opened while the window is open: its page shows that
// archive, not the one that was open when the window opened.
TEST_F(WinPrefsTest, AnotherArchiveOpenedShowsItsOwnFigures)
{
    openArchive();
    WinPrefs *w = open();
    EXPECT_EQ(w->LabelDBName->text(), QStringLiteral(": Archives.vellumrydb"));
    EXPECT_EQ(w->LabelTotalItems->text(), QStringLiteral(": 3"));
    main->databases()->SubDBOpen(QStringLiteral("Second.vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    EXPECT_EQ(w->MainPage->currentIndex(), 3);
    EXPECT_EQ(w->LabelDBName->text(), QStringLiteral(": Second.vellumrydb"));
    // The second archive is new and empty, so 0 can only be its own count; the 3 of the first
    // archive would mean the labels were not filled again.
    EXPECT_EQ(w->LabelTotalItems->text(), QStringLiteral(": 0"));
    EXPECT_EQ(w->LabelDBSize->text(), QStringLiteral(": ") + WinPrefs::SubFileSize(QFileInfo(main->db.path()).size()));
}

TEST_F(WinPrefsTest, DatabaseFolderChangeReopensTheArchiveThere)
{
    openArchive();
    const QString other = home.file(QStringLiteral("Elsewhere"));
    QDir().mkpath(other);
    WinPrefs *w = open();
    int shown = 0;
    WinDBPath::chooseFolder = [&](QWidget *) { return other; };
    // Replaces the modal loop, which would wait for a user. The folder has to be selected before
    // Ok, because Ok is what takes it over.
    WinDBPath::runModal = [&](WinDBPath &dialog) {
        ++shown;
        dialog.ButtonSelect_Action();
        dialog.ButtonOk_Action();
    };

    // With "cancel" the question ends the matter: the folder dialog is not shown and the archive
    // stays where it is.
    KtMsgDialog::queueAnswers({QStringLiteral("cancel")});
    w->ButtonDBFolder->click();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(QFileInfo(main->db.path()).absolutePath(), QFileInfo(AppFolders::dbPath()).absoluteFilePath());

    calls.clear();
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    w->ButtonDBFolder->click();
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(main->db.isOpen());
    // The canonical path resolves links in the way to the temporary folder. Without that, two
    // spellings of the same place could differ and fail the comparison.
    const QString kept = QFileInfo(other).canonicalFilePath();
    EXPECT_EQ(QFileInfo(main->db.path()).canonicalFilePath(),
              QDir(kept).filePath(QStringLiteral("Archives.vellumrydb")));
    EXPECT_EQ(calls, QStringList{"reload"});
    EXPECT_EQ(w->LabelTotalItems->text(), QStringLiteral(": 0")); // a new archive there
    EXPECT_EQ(w->LabelDBPath->text(), QDir::toNativeSeparators(kept));
    EXPECT_EQ(w->MainPage->currentIndex(), 3);

    // A remembered name that is no plain archive name is not reopened.
    main->LastOpenDB = QStringLiteral("../Archives.vellumrydb");
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    w->ButtonDBFolder->click();
    // The remembered name would lead out of the chosen folder, so after the change no archive is
    // open at all and the page shows its empty labels.
    EXPECT_FALSE(main->db.isOpen());
    EXPECT_EQ(w->LabelDBName->text(), QStringLiteral(": "));
}

// ---- the maintenance run

TEST_F(WinPrefsTest, MaintenanceRunsToItsMessage)
{
    WinPrefs *w = open();
    w->ButtonVacuum->click();
    // Without an open archive the run does not begin: the error appears at once, the button stays
    // usable and no timer is left going.
    EXPECT_TRUE(w->ButtonVacuum->isEnabled());
    EXPECT_FALSE(w->TimerUpdate->isActive());
    EXPECT_EQ(shownForms(), QList<QString>{"Error L'erreur suivante s'est produite lors de la dernière "
                                           "opération:|No valid database found"});
    w->close();

    openArchive();
    // Forgets the error from the first half, so that the comparison at the end covers only what
    // the real run shows.
    KtMsgDialog::clearShownDialogs();
    calls.clear();
    w = open();
    w->ButtonVacuum->click();
    EXPECT_FALSE(w->ButtonVacuum->isEnabled());
    EXPECT_FALSE(w->ProgressBar1->isHidden());
    EXPECT_TRUE(w->TimerUpdate->isActive());
    w->TimerUpdate->stop(); // the test ticks
    QList<int> bars;
    QStringList texts;
    for (int tick = 0; tick < 8; ++tick) {
        step(w);
        bars << w->ProgressBar1->value();
        texts << w->LabelIndexInfo->text();
    }
    // The label of a stage comes up one tick before its work is done. Tick 2 says "Vacuum" with
    // the bar still at 20, and tick 3 takes it to 80; "Analyze" shows at 80 and then reaches 100.
    // Tick 7 clears the label, hides the bar and brings the message.
    EXPECT_EQ(bars, (QList<int>{0, 20, 20, 80, 80, 100, 100, 0}));
    EXPECT_EQ(texts, (QStringList{"Update DB index...", "Update DB index...", "Vacuum, please wait...",
                                  "Vacuum, please wait...", "Analyze...", "Analyze...", "Analyze...", ""}));
    EXPECT_TRUE(w->ButtonVacuum->isEnabled());
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    // One pass and no thread start, because the box for the document index is not ticked in this
    // run.
    EXPECT_EQ(calls, QStringList{"pass"});
    EXPECT_EQ(shownForms(), QList<QString>{"Info Indexation de la base de données.|L'indexation a été effectuée "
                                           "avec succès."});
}

TEST_F(WinPrefsTest, AFailedVacuumIsReportedAsAFailure)
{
    openArchive();
    WinPrefs *w = open();
    w->ButtonVacuum->click();
    w->TimerUpdate->stop();
    step(w);
    step(w);   // the maintenance pass, behind the window on its own connection
    // A statement still reading keeps VACUUM from running; the page's own
    // queries afterwards succeed.
    Statement reading = main->db.prepare(QStringLiteral("SELECT ID FROM Item"));
    // Stands on the first row without reading to the end, so the statement stays active for the
    // rest of the test. It is started only after two steps, so that the pass before it is not
    // disturbed.
    ASSERT_TRUE(reading.next());
    // Counts on from the two steps above, so the run again gets its eight ticks in all and reaches
    // its message.
    for (int tick = 2; tick < 8; ++tick)
        step(w);
    // Exactly one dialog, and it is the error. The stages after the failed VACUUM succeed, and
    // their success must neither replace the failure nor add a message of its own.
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    const KtMsgDialog::Shown shown = KtMsgDialog::shownDialogs().first();
    EXPECT_EQ(shown.form, QStringLiteral("Error"));
    EXPECT_TRUE(shown.explanation.contains(QStringLiteral("VACUUM"), Qt::CaseInsensitive))
        << shown.explanation.toStdString();
}

TEST_F(WinPrefsTest, TheRunFollowsTheIndexThread)
{
    openArchive();
    WinPrefs *w = open();
    // Ticked before the run starts. It adds a stage: where the plain run would end with its
    // message, this one starts the index thread and then follows it.
    w->CheckDocIndex->setChecked(true);
    w->ButtonVacuum->click();
    w->TimerUpdate->stop();
    for (int tick = 0; tick < 7; ++tick)
        step(w);
    EXPECT_EQ(w->LabelIndexInfo->text(), QStringLiteral("Index PDF..."));
    // The 10 was read at the start of the thread, so the run had set the progress before starting
    // it and not afterwards.
    EXPECT_EQ(calls, (QStringList{"pass", "start thread at 10"}));
    EXPECT_EQ(w->myIndexCount(), 100);
    progress = 60;
    step(w);
    // From here the bar copies the thread's own progress. At 60 the run is still waiting, so there
    // is no message yet.
    EXPECT_EQ(w->ProgressBar1->value(), 60);
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
    // Once the thread reports 100, two more ticks finish the run, show the message and free the
    // button.
    progress = 100;
    step(w);
    step(w);
    EXPECT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_TRUE(w->ButtonVacuum->isEnabled());
}

TEST_F(WinPrefsTest, OpeningDuringARebuildOnlyFollowsIt)
{
    openArchive();
    // Set before the window opens, since opening is when it looks for a rebuild in progress. It
    // then shows the bar and starts its timer without any click.
    threadBusy = true;
    progress = 40;
    WinPrefs *w = open();
    EXPECT_FALSE(w->ButtonVacuum->isEnabled());
    EXPECT_FALSE(w->ProgressBar1->isHidden());
    EXPECT_TRUE(w->TimerUpdate->isActive());
    EXPECT_EQ(w->myIndexCount(), 100);
    w->TimerUpdate->stop();
    // The thread is cancelled short of its end: the run ends all the same.
    threadBusy = false;
    // The progress stands at 40 and never reaches 100, so the end has to be noticed from the
    // thread no longer being busy. A run that waited for 100 would leave the button disabled for
    // good.
    step(w);
    step(w);
    EXPECT_TRUE(w->ButtonVacuum->isEnabled());
    EXPECT_EQ(calls, QStringList()); // no pass, no VACUUM beside the thread
    EXPECT_EQ(KtMsgDialog::shownDialogs().size(), 1);

    // A folder change stops a running rebuild (and a run) first.
    threadBusy = true;
    w->ButtonVacuum->click();
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    // The dialog is cancelled, yet the thread and the run stay stopped: stopping belongs to the
    // folder change itself and not to its success.
    WinDBPath::runModal = [](WinDBPath &dialog) { dialog.ButtonCancel_Action(); };
    w->ButtonDBFolder->click();
    EXPECT_EQ(calls, QStringList{"stop thread"});
    EXPECT_FALSE(w->TimerUpdate->isActive());
    EXPECT_TRUE(w->ButtonVacuum->isEnabled());
    EXPECT_TRUE(w->ProgressBar1->isHidden());
}

// ---- the entry page's ways in

TEST_F(WinPrefsTest, TheEntryPageOpensTheCurrencyAndScannerPages)
{
    main->entryForm()->PopupCurrency->setRows({{"EUR", "", false}, {"", "", true}, {"Autres", "WinPrefs", false}});
    main->entryForm()->PopupCurrency->setListIndex(0);
    main->state.DataNotSaved.set(false);
    // Row 2 is "Autres", which is no currency but the way to the preferences. Choosing it opens
    // the currency page, and the pop-up goes back to EUR at row 0.
    main->entryForm()->PopupCurrency->setListIndex(2);
    ASSERT_TRUE(WinPrefs::exists());
    WinPrefs *w = WinPrefs::instance();
    EXPECT_EQ(w->MainPage->currentIndex(), 1);
    EXPECT_EQ(main->entryForm()->PopupCurrency->ListIndex(), 0); // the row "Autres" does not stay chosen
    w->close();

    // No scanner application, or one that has gone: the scanner page.
    for (const QString &app : {QString(), home.file(QStringLiteral("gone"))}) {
        // An empty path and one that leads to no file are treated alike: instead of starting a
        // program, the button opens the scanner page, where one can be chosen.
        main->state.ScannerAppPath = app;
        main->entryForm()->ButtonOpenScan_Action(nullptr);
        ASSERT_TRUE(WinPrefs::exists());
        EXPECT_EQ(WinPrefs::instance()->MainPage->currentIndex(), 2);
        WinPrefs::instance()->close();
    }
}

TEST_F(WinPrefsTest, TheRunStartsTheMainWindowsOwnIndexThread)
{
    // Removes the recording link before the window opens, so it gets the main window's own. In
    // this test calls, threadBusy and progress play no part, and a real thread does the indexing.
    WinPrefs::makeLink = {};
    openArchive();
    WinPrefs *w = open();
    w->CheckDocIndex->setChecked(true);
    w->ButtonVacuum->click();
    w->TimerUpdate->stop();
    // Seven ticks take the run through its database stages and start the thread, as in the test
    // with the recorded link.
    for (int tick = 0; tick < 7; ++tick)
        step(w);
    EXPECT_EQ(w->myIndexCount(), 100);
    // The thread works on its own connection and ends at 100.
    ASSERT_TRUE(main->textIndex()->ThreadDocIndex->wait(10000));
    // The thread has ended before this is read, so the ticks that follow meet a finished thread
    // and their number does not depend on how fast it worked.
    EXPECT_EQ(main->textIndex()->ThreadIndexValue.load(), 100);
    step(w);
    step(w);
    EXPECT_FALSE(w->run().running());
    EXPECT_TRUE(w->ButtonVacuum->isEnabled());
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().first().form, QStringLiteral("Info"));
}

TEST_F(WinPrefsTest, ThePreferencesInFrontCoverTheMainWindow)
{
    main->show();
    WinPrefs *w = open();
    w->activateWindow();
    // Activation comes from the window system some time after the request, so the test has to wait
    // for it. The cover on the main window follows that change of activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_FALSE(main->CanvasHide->isHidden());
    // A key no control takes goes nowhere.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Sent straight to the window, as happens with a key that no control has used. Being accepted
    // means it ends there and is not passed on to a parent.
    QApplication::sendEvent(w, &key);
    EXPECT_TRUE(key.isAccepted());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    EXPECT_TRUE(main->CanvasHide->isHidden());
    EXPECT_TRUE(WinPrefs::exists());
}

TEST_F(WinPrefsTest, CtrlCommaOpensThePreferences)
{
    main->show();
    main->activateWindow();
    // Shortcuts of a window work only while it is active, so the key press must not be sent before
    // the activation has arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(WinPrefs::exists());
    EXPECT_TRUE(WinPrefs::instance()->isVisible());
}
