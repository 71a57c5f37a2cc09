// The main window's reading of the settings at start-up, its writing on
// close, and the choice of the database file to open.

#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"

#include "app/KtFormat.h"
#include "controls/KtSearchField.h"
#include "controls/KtSlider.h"
#include "controls/KtSwitch.h"
#include "controls/ListBox.h"
#include "controls/Splitter.h"
#include "controls/WindowControls.h"
#include "doclist/KtListBox.h"
#include "app/KtMsgDialog.h"
#include "datepicker/KtCalender.h"
#include "filing/EntryFormPart.h"
#include "platform/AppFolders.h"
#include "settings/Settings.h"
#include "settings/SettingsAppPaths.h"
#include "settings/SettingsPart.h"
#include "sourcelist/SourceListPart.h"
#include "texts/Languages.h"

#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <csignal>
#include <sys/resource.h>

namespace {

// Runs a real main window against a settings file in a temporary home and checks both directions:
// what SubConfigRead puts into the window's state and controls, and which bytes SubConfigWrite
// leaves on disk. A typical test writes or composes Configurations.plist, builds a window with
// MainWindow::make, installs an error hook if a complaint matters, then reads or writes. The hook
// has to be set before that call, because reports come during it. The database path, the dialog
// script and the number format live outside the window, so SetUp and TearDown reset them around
// each test.
class MainSettingsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, since the tests write straight
        // into the application and database folders and need them to exist.
        ASSERT_TRUE(AppFolders::ensure());
        SettingsAppPaths::setDBPath(QString());
        KtMsgDialog::queueAnswers({});
    }
    void TearDown() override
    {
        SettingsAppPaths::setDBPath(QString());
        // Ends the dialog scripting begun in SetUp, so dialogs queued or recorded by one test do
        // not reach the next.
        KtMsgDialog::resetScript();
        // The number format is shared by the whole process. The test of its choice ends with 8 in
        // it, which later tests would otherwise inherit.
        KtFormat::setSettings(0);
    }

    static QString settingsPath() { return AppFolders::appPath() + QStringLiteral("/Configurations.plist"); }

    // The content does not matter: the tests using this look at which names are chosen and which
    // files exist, not at what is in them.
    static void touch(const QString &path) { writeFile(path, "x"); }
};

} // namespace

// Two windows follow each other on one settings file. The first finds no file, shows the built-in
// values, is changed and writes; the inner block then destroys it, so the second window can learn
// the window's own values only from the file.
TEST_F(MainSettingsTest, FirstRunThenCloseThenSecondStartReadsTheValuesBack)
{
    {
        const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
        MainWindow &window = *windowMade;
        window.settings()->SubConfigRead();
        // The missing file is what makes this a first run. An existing file, even an empty one,
        // gives false.
        EXPECT_TRUE(window.state.FirstRun);
        EXPECT_EQ(window.LastOpenDB, QStringLiteral("VellumryDB.vellumrydb"));
        EXPECT_FALSE(window.state.IconAndText);
        EXPECT_TRUE(window.state.PreviewMode[0]);
        EXPECT_EQ(window.state.ExportFormat, QStringLiteral("myExport-#SU-#RF-"));
        EXPECT_EQ(window.listPage()->KtListItems->DisplayMode, 0);
        EXPECT_EQ(window.listPage()->SepListV->x(), 260);
        // The splitter sits 6 to the left of the separator: 260 gives 254 here, and a stored 300
        // gives 294 in the test of the controls' design.
        EXPECT_EQ(window.listPage()->Splitter1->x(), 254);
        EXPECT_TRUE(window.entryForm()->SwitchDataAnalysis->Value());
        EXPECT_EQ(window.KtCalender1->FirstDayOfWeek, 1);
        // The pane sizes itself: its built height stays.
        EXPECT_EQ(window.state.KtPreview1_Height, 226);
        EXPECT_EQ(window.entryForm()->PopupCurrency->ListCount(), 0);

        // The ampersand and the tag-like text force the writer to escape. Left raw, the value
        // would add a 42nd "<key>" to the count below and could be taken for a setting of its own.
        window.state.ExportFormat = QStringLiteral("a & <key>ScanAppPath</key>");
        // An accented path shows that the text encoding is the same on the way out and on the way
        // in; the next path does the same for a space.
        window.state.ScanPath = QStringLiteral("/home/zoë/Numérisations");
        window.state.ScannerAppPath = QStringLiteral("/opt/scan app/scan");
        window.state.SearchAll = true;
        window.state.MailClient = 2;
        window.listPage()->KtListItems->ViewMode(2);
        // 300 lies inside this slider's range of 212 to 512, so it is kept as it is. In view mode
        // 2 this slider governs the row height, which is why the second window expects a RowHeight
        // of 300.
        window.listPage()->SliderSizeM2->setValue(300);
        // With automatic sizing off, the height becomes a remembered value: the second window must
        // show 250 and not the built 226.
        window.state.KtPreview1_isAutoResizing = false;
        window.state.KtPreview1_Height = 250;
        // Of these four rows only the two codes are settings. The separator and the tagged row
        // must stay out of the file, which holds "CHF,EUR", and the reader adds them again.
        window.entryForm()->PopupCurrency->setRows({{"CHF", {}, false}, {"EUR", {}, false}, {{}, {}, true},
                                       {"Autres", "WinPrefs", false}});
        // The small test screen made the default frame zoomed.
        EXPECT_TRUE(window.isMaximized());
        // The window has to leave the zoomed state before it is resized. While it is zoomed the
        // write stores the remembered frame instead of the present one, and MainMax would be true.
        window.setWindowState(Qt::WindowNoState);
        window.resize(1200, 800);
        // Fatal on failure, because everything after this depends on the file just written.
        ASSERT_TRUE(window.settings()->SubConfigWrite());
    }
    const QByteArray text = readFile(settingsPath());
    // One key for each setting. A setting added to or dropped from the file changes this number by
    // one and the line count below by two.
    EXPECT_EQ(text.count("<key>"), 41);
    // A key and its value take a line each, so 41 settings make 82 lines, and the remaining 7
    // belong to the text around them.
    EXPECT_EQ(text.count('\n'), 89);
    EXPECT_TRUE(text.contains("<string>CHF,EUR</string>"));
    // The frame is stored as left, top, width and height. Only the size is checked, since the
    // position is not set by this test; the leading blank ties 1200 to the third number.
    EXPECT_TRUE(text.contains(" 1200 800</string>"));
    EXPECT_TRUE(text.contains("<key>MainMax</key>\n  <false/>"));

    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();

    MainWindow &window = *windowMade;
    window.settings()->SubConfigRead();
    EXPECT_FALSE(window.state.FirstRun);
    EXPECT_EQ(window.state.ExportFormat, QStringLiteral("a & <key>ScanAppPath</key>"));
    EXPECT_EQ(window.state.ScanPath, QStringLiteral("/home/zoë/Numérisations"));
    EXPECT_EQ(window.state.ScannerAppPath, QStringLiteral("/opt/scan app/scan"));
    EXPECT_TRUE(window.state.SearchAll);
    // The setting must reach the search field as well as the state, or the field would go on
    // searching the narrow way while the state says otherwise.
    EXPECT_TRUE(window.listPage()->KtSearchField1->UseSearchPlus());
    EXPECT_EQ(window.state.MailClient, 2);
    EXPECT_EQ(window.listPage()->KtListItems->DisplayMode, 2);
    // The row height is not set directly by the test: it follows from display mode 2 together with
    // the second slider's stored 300.
    EXPECT_EQ(window.listPage()->KtListItems->RowHeight, 300);
    EXPECT_TRUE(window.listPage()->SliderSizeM1->isHidden());
    EXPECT_FALSE(window.listPage()->SliderSizeM2->isHidden());
    EXPECT_FALSE(window.isMaximized());
    // The stored pane height comes back, bounded by the window's height.
    EXPECT_FALSE(window.state.KtPreview1_isAutoResizing);
    EXPECT_EQ(window.state.KtPreview1_Height, 250);
    // The source list fills the space from its own top down to the preview pane, so restoring the
    // pane's height must also resize the list.
    EXPECT_EQ(window.sourceList()->ListDB->height(), window.state.KtPreview1_Top - window.sourceList()->ListDB->y());
    // A stored pane height too large for the window must not push the list to a negative height.
    EXPECT_GE(window.sourceList()->ListDB->height(), 0);
    // The currency pop-up: codes, a separator and the row that opens the
    // currency preferences; the first code is chosen.
    const QList<PopupRow> currencies = window.entryForm()->PopupCurrency->rows();
    // Fatal on failure, because the rows are indexed up to 3 below.
    ASSERT_EQ(currencies.size(), 4);
    EXPECT_EQ(currencies[0].text, QStringLiteral("CHF"));
    EXPECT_EQ(currencies[1].text, QStringLiteral("EUR"));
    EXPECT_TRUE(currencies[2].separator);
    EXPECT_EQ(currencies[3].tag, QStringLiteral("WinPrefs"));
    EXPECT_EQ(window.entryForm()->PopupCurrency->ListIndex(), 0);
    // The default currency follows from the chosen first row; no separate value for it was set
    // before the write.
    EXPECT_EQ(window.state.DefaultCurrency, QStringLiteral("CHF"));
}

// The number-format choice is the shared number format's own: the file sets
// it at start and the choice made since is what the next write keeps.
TEST_F(MainSettingsTest, NumberFormatChoiceReachesTheSharedFormatAndBack)
{
    // One key is enough for a valid file; settings that are not named take their built-in values.
    writeFile(settingsPath(), "<plist><dict><key>KtFormatValue</key><integer>5</integer></dict></plist>");
    {
        const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
        MainWindow &window = *windowMade;
        window.settings()->SubConfigRead();
        EXPECT_EQ(KtFormat::Settings(), 5);
        // Changed after the read and outside the window, so the 3 expected in the file shows that
        // the writer asks the shared format at that moment and does not repeat the 5 it once read.
        KtFormat::setSettings(3);
        ASSERT_TRUE(window.settings()->SubConfigWrite());
    }
    EXPECT_TRUE(readFile(settingsPath()).contains("<key>KtFormatValue</key>\n  <integer>3</integer>"));

    writeFile(settingsPath(), "<plist><dict><key>KtFormatValue</key><integer>12</integer></dict></plist>");
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.settings()->SubConfigRead();
    // The stored 12 is beyond the range and becomes 8. The shared format still held 3 from the
    // block above, so the 8 can only come from this read.
    EXPECT_EQ(KtFormat::Settings(), 8);
}

// The file's existence decides about the first run, not its content. With nothing in it, each
// setting checked here takes its built-in value.
TEST_F(MainSettingsTest, EmptyFileIsNoFirstRun)
{
    writeFile(settingsPath(), QByteArray());
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.settings()->SubConfigRead();
    EXPECT_FALSE(window.state.FirstRun);
    EXPECT_EQ(window.state.ExportFormat, QStringLiteral("myExport-#SU-#RF-"));
    EXPECT_TRUE(window.state.DelFilesInScanFolder);
    EXPECT_EQ(window.state.DefaultSort, 1);
}

// The text breaks off without closing the dict and the plist. The sort order read before the break
// is kept, the export format falls back to its built-in value, and the user is told once.
TEST_F(MainSettingsTest, DamagedFileIsReportedAndKeptAside)
{
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                               "  <key>DefaultSort</key>\n  <integer>4</integer>\n"
                               "  <key>ExportFormat</key>\n  <string>a & b</string>\n";
    writeFile(settingsPath(), damaged);
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    QStringList reported;
    // Each report adds two strings, the message and its explanation, so a size of 2 means exactly
    // one report.
    window.settings()->SettingsErrorHook = [&](const QString &message, const QString &explanation) {
        reported << message << explanation;
    };
    window.settings()->SubConfigRead();
    // A damaged file still counts as an earlier start, so the user is not treated as new.
    EXPECT_FALSE(window.state.FirstRun);
    EXPECT_EQ(window.state.DefaultSort, 4);
    EXPECT_EQ(window.state.ExportFormat, QStringLiteral("myExport-#SU-#RF-"));
    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported[1].contains(QStringLiteral("Configurations.plist.damaged")));
    // The copy must match byte for byte, because the next write replaces the settings file and
    // this is then the only place where the unread values survive.
    EXPECT_EQ(readFile(settingsPath() + QStringLiteral(".damaged")), damaged);
}

// Strict XML would reject the bare ampersand and the bare "<" here, but the file is complete, so
// the reader takes them literally. Proper references are still decoded: "&amp;" gives one
// ampersand and "&#13;" a carriage return.
TEST_F(MainSettingsTest, TextsEarlierWritersLeftUnescapedAreReadWithoutComplaint)
{
    writeFile(settingsPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                              "  <key>ExportSettings</key>\n  <string>R&D</string>\n"
                              "  <key>ExportFormat</key>\n  <string>a<b</string>\n"
                              "  <key>DBSyncPath</key>\n  <string>&amp;</string>\n"
                              "  <key>LastIndexUpdate</key>\n  <string>&#13;</string>\n"
                              "  <key>DefaultSort</key>\n  <integer>4</integer>\n"
                              "</dict>\n</plist>\n");
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.settings()->SubConfigRead();
    EXPECT_EQ(window.state.ExportSettings, QStringLiteral("R&D"));
    EXPECT_EQ(window.state.ExportFormat, QStringLiteral("a<b"));
    EXPECT_EQ(window.state.DBSyncPath, QStringLiteral("&"));
    EXPECT_EQ(window.state.LastIndexUpdate, QStringLiteral("\r"));
    // This key stands after the odd texts, so its value shows that the reader found its place
    // again behind them.
    EXPECT_EQ(window.state.DefaultSort, 4);
    // No error hook is installed in this test, so a complaint would have appeared as a dialog.
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(settingsPath() + QStringLiteral(".damaged")));

    // Written back escaped, and read back the same.
    ASSERT_TRUE(window.settings()->SubConfigWrite());
    EXPECT_TRUE(readFile(settingsPath()).contains("<string>R&amp;D</string>"));
    const std::unique_ptr<MainWindow> againMade = MainWindow::make();
    MainWindow &again = *againMade;
    again.settings()->SubConfigRead();
    EXPECT_EQ(again.state.ExportFormat, QStringLiteral("a<b"));
    // The carriage return is the delicate one: XML line-end handling turns a bare one into a line
    // feed, so it must be written in a form that survives the second reading.
    EXPECT_EQ(again.state.LastIndexUpdate, QStringLiteral("\r"));
}

// A name with a leading dot and a base name, such as ".x.vellumrydb", is refused and the standard
// name is used. Only the bare ".vellumrydb", covered by the next test, is accepted although it is
// hidden.
TEST_F(MainSettingsTest, HiddenRememberedDatabaseNameIsNotTaken)
{
    writeFile(settingsPath(), "<plist><dict><key>LastOpenDB</key><string>.x.vellumrydb</string></dict></plist>");
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.settings()->SubConfigRead();
    EXPECT_EQ(window.LastOpenDB, QStringLiteral("VellumryDB.vellumrydb"));
}

// An archive named ".vellumrydb" (an empty base name) stays the one to open,
// without a word, whatever else the folder holds; the opening then gives it
// a visible name. Gone, it is told and replaced as any remembered archive.
TEST_F(MainSettingsTest, ARememberedArchiveWithAnEmptyBaseNameStaysTheOneToOpen)
{
    const QString db = AppFolders::dbPath();
    writeFile(settingsPath(), "<plist><dict><key>LastOpenDB</key><string>.vellumrydb</string></dict></plist>");
    // Each call is a start of its own with a new window, so no name carries over from the call
    // before. The name is returned by value, as the window is destroyed when the lambda ends.
    auto read = [](QStringList *told) {
        auto window = MainWindow::make();
        window->settings()->SettingsErrorHook = [told](const QString &message, const QString &) { *told << message; };
        window->settings()->SubConfigRead();
        return window->LastOpenDB;
    };
    touch(db + QStringLiteral("/.vellumrydb"));
    QStringList told;
    EXPECT_EQ(read(&told), QStringLiteral(".vellumrydb"));
    // A visible archive now stands beside the remembered one; it must not win while the remembered
    // file exists.
    touch(db + QStringLiteral("/Recovery.vellumrydb"));
    EXPECT_EQ(read(&told), QStringLiteral(".vellumrydb"));
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();

    QFile::remove(db + QStringLiteral("/.vellumrydb"));
    // The settings file is unchanged and still names ".vellumrydb". Only its absence from the
    // folder makes the visible archive the choice, and brings the single message.
    EXPECT_EQ(read(&told), QStringLiteral("Recovery.vellumrydb"));
    EXPECT_EQ(told.size(), 1);
}

// When a zoomed window is saved, the four remembered numbers go into MainFrame, not the size of
// the zoomed window. The settings are not read first, because reading would replace the numbers
// set here.
TEST_F(MainSettingsTest, ZoomedWindowKeepsItsRememberedFrame)
{
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    // A negative left edge is valid, as on a screen to the left of the main one, and must be
    // written with its sign.
    window.state.WinLeftMemo = -1200;
    window.state.WinTopMemo = 100;
    window.state.WinWidthMemo = 1400;
    window.state.WinHeightMemo = 900;
    window.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(window.settings()->SubConfigWrite());
    const QByteArray text = readFile(settingsPath());
    EXPECT_TRUE(text.contains("<key>MainFrame</key>\n  <string>-1200 100 1400 900</string>"));
    EXPECT_TRUE(text.contains("<key>MainMax</key>\n  <true/>"));
}

TEST_F(MainSettingsTest, WriteErrorIsReportedAndTheOldFileKept)
{
    // A folder where the file belongs cannot be replaced by the new text.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    QStringList reported;
    window.settings()->SettingsErrorHook = [&](const QString &message, const QString &explanation) {
        reported << message << explanation;
    };
    EXPECT_FALSE(window.settings()->SubConfigWrite());
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0], QStringLiteral("Les réglages n’ont pas pu être enregistrés."));
    EXPECT_TRUE(reported[1].contains(QStringLiteral("Configurations.plist")));
    // The folder standing in the file's place must survive the failed write; removing it to make
    // room would destroy something the program did not create.
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());

    // Without a hook the error dialog says it.
    window.settings()->SettingsErrorHook = nullptr;
    // Starts the list afresh, so that the one dialog counted below belongs to the write without a
    // hook.
    KtMsgDialog::clearShownDialogs();
    EXPECT_FALSE(window.settings()->SubConfigWrite());
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs()[0].form, QStringLiteral("Error"));
}

// The file system refuses the write part-way, as a full disk does: the
// process may write no file beyond a few hundred bytes.
TEST_F(MainSettingsTest, FailedWriteKeepsTheOldFileAndTellsTheUser)
{
    // The old file is written before the limit is lowered. With 41 settings the text is far longer
    // than 300 bytes, so a new one cannot fit either.
    const QByteArray old = SettingsFile::compose(Settings(), "vellumry", "1");
    writeFile(settingsPath(), old);
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    // Makes the new text differ from the old one, so that a write which got through would show in
    // the comparison below.
    window.state.ExportFormat = QStringLiteral("changed");
    QStringList reported;
    window.settings()->SettingsErrorHook = [&](const QString &message, const QString &explanation) {
        reported << message << explanation;
    };

    // The limit holds for the whole process, so the present value is saved to be put back
    // afterwards.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default the signal sent on crossing the limit ends the process. Ignored, it lets the
    // write call fail with an error, which is the path under test. This must come before the limit
    // is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 300;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the signal handler are restored
    // before anything else is written or a check can leave the test.
    const bool written = window.settings()->SubConfigWrite();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0], QStringLiteral("Les réglages n’ont pas pu être enregistrés."));
    EXPECT_TRUE(reported[1].contains(QStringLiteral("Configurations.plist")));
    EXPECT_TRUE(readFile(settingsPath()) == old);
    // Hidden files are listed as well, so a partly written temporary file left beside the settings
    // would be found.
    EXPECT_EQ(QDir(AppFolders::appPath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Configurations.plist")});
}

// Three starts with the same custom folder in the settings: the folder exists, it is missing, and
// it is missing while the default folder is in use. Only the second may ask for a folder.
TEST_F(MainSettingsTest, CustomDatabaseFolderIsTakenOrReported)
{
    const QString custom = home.file(QStringLiteral("Archives"));
    ASSERT_TRUE(QDir().mkpath(custom));
    touch(custom + QStringLiteral("/Maison.vellumrydb"));
    Settings s;
    s.dbPath = custom;
    s.lastOpenDB = QStringLiteral("Gone.vellumrydb");
    s.winWidth = 1100;
    s.winHeight = 700;
    writeFile(settingsPath(), SettingsFile::compose(s, "vellumry", "1"));
    {
        const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
        MainWindow &window = *windowMade;
        int asked = 0;
        window.settings()->SettingsDBpathErrorHook = [&](const QString &) { ++asked; };
        window.settings()->SubConfigRead();
        EXPECT_EQ(asked, 0);
        // The read sets the process-wide path, which has to be cleared again before the second
        // start can show what it does by itself.
        EXPECT_EQ(SettingsAppPaths::dbPath(), custom);
        // The remembered file is gone: another archive of the folder is opened.
        EXPECT_EQ(window.LastOpenDB, QStringLiteral("Maison.vellumrydb"));
    }

    // The custom folder is missing: the folder dialog is asked for.
    SettingsAppPaths::setDBPath(QString());
    ASSERT_TRUE(QDir(custom).removeRecursively());
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    QString missing;
    window.settings()->SettingsDBpathErrorHook = [&](const QString &path) { missing = path; };
    window.settings()->SubConfigRead();
    EXPECT_EQ(missing, custom);
    // Besides asking, the read falls back to the default folder, so the program has a usable path
    // whatever the user answers.
    EXPECT_EQ(SettingsAppPaths::dbPath(), AppFolders::dbPath());

    // With the default folder in use the custom path is not looked at.
    s.useDefaultDBPath = true;
    // The custom path is still in the file and still missing; only the flag has changed, so the
    // silence below is due to the flag.
    writeFile(settingsPath(), SettingsFile::compose(s, "vellumry", "1"));
    const std::unique_ptr<MainWindow> otherMade = MainWindow::make();
    MainWindow &other = *otherMade;
    // The variable still holds the path from the second start and would make the check below fail.
    missing.clear();
    other.settings()->SettingsDBpathErrorHook = [&](const QString &path) { missing = path; };
    other.settings()->SubConfigRead();
    EXPECT_TRUE(missing.isEmpty());
}

// An archive without extension in the application folder is moved to the database folder under the
// standard name, and its ".old" copy is removed once the move has worked.
TEST_F(MainSettingsTest, DatabaseOfOlderVersionsIsBroughtIntoTheDatabaseFolder)
{
    const QString app = AppFolders::appPath();
    writeFile(app + QStringLiteral("/VellumryDB"), "old archive");
    touch(app + QStringLiteral("/VellumryDB.old"));
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    // Set to the opposite of the built-in value, so the false expected below shows that reading
    // without a settings file also resets the state.
    window.state.IconAndText = true;
    window.settings()->SubConfigRead();
    EXPECT_EQ(window.LastOpenDB, QStringLiteral("VellumryDB.vellumrydb"));
    EXPECT_FALSE(window.state.IconAndText);
    // Comparing the content tells the moved archive from a new file that merely has the right
    // name.
    EXPECT_EQ(readFile(AppFolders::dbPath() + QStringLiteral("/VellumryDB.vellumrydb")), "old archive");
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/VellumryDB")));
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/VellumryDB.old")));
}

// The adoption refuses to overwrite an archive and then leaves both old files alone. The ".old"
// copy may go only after a successful move, since until then it is the user's fallback.
TEST_F(MainSettingsTest, OldDatabaseStaysWhenTheFolderHoldsOneAlready)
{
    const QString app = AppFolders::appPath();
    writeFile(app + QStringLiteral("/VellumryDB"), "old archive");
    touch(app + QStringLiteral("/VellumryDB.old"));
    writeFile(AppFolders::dbPath() + QStringLiteral("/VellumryDB.vellumrydb"), "current");
    EXPECT_FALSE(settingsAdoptOldDatabase(app, AppFolders::dbPath()));
    EXPECT_EQ(readFile(AppFolders::dbPath() + QStringLiteral("/VellumryDB.vellumrydb")), "current");
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("/VellumryDB")));
    // The move fails (no database folder): the previous copy is kept too.
    EXPECT_FALSE(settingsAdoptOldDatabase(app, home.file(QStringLiteral("missing"))));
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("/VellumryDB.old")));
}

TEST_F(MainSettingsTest, CheckLastOpenDBKeepsOrReplacesTheRememberedName)
{
    const QString db = AppFolders::dbPath();
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    // The name is set first and then checked. SubCheckLastOpenDB reports by changing LastOpenDB,
    // so getting the same name back means that it was kept.
    auto check = [&](const QString &remembered) {
        window.LastOpenDB = remembered;
        window.settings()->SubCheckLastOpenDB(remembered);
        return window.LastOpenDB;
    };

    // Empty folder: the name stays (the open then creates that file).
    EXPECT_EQ(check(QStringLiteral("Maison")), QStringLiteral("Maison"));

    touch(db + QStringLiteral("/Maison.vellumrydb"));
    touch(db + QStringLiteral("/.hidden.vellumrydb"));
    // This copy and the folder below both sort before "Maison", so a search that wrongly accepted
    // either of them would return it instead.
    touch(db + QStringLiteral("/Aaa.vellumrydb.old"));
    touch(db + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(QDir().mkpath(db + QStringLiteral("/AFolder.vellumrydb")));
    // Present, with or without the extension: kept exactly as it was.
    EXPECT_EQ(check(QStringLiteral("Maison")), QStringLiteral("Maison"));
    EXPECT_EQ(check(QStringLiteral("Maison.vellumrydb")), QStringLiteral("Maison.vellumrydb"));
    // Missing: the first regular database file; hidden files, ".old" copies
    // and folders are passed over.
    EXPECT_EQ(check(QStringLiteral("Gone.vellumrydb")), QStringLiteral("Maison.vellumrydb"));
    EXPECT_EQ(check(QString()), QStringLiteral("Maison.vellumrydb"));
    touch(db + QStringLiteral("/Bureau.VELLUMRYDB"));
    // The extension is matched without regard to case, and "Bureau" sorts before "Maison", so it
    // becomes the first candidate.
    EXPECT_EQ(check(QStringLiteral("Gone")), QStringLiteral("Bureau.VELLUMRYDB"));
    // A remembered name that would leave the folder counts as missing.
    touch(home.file(QStringLiteral("Outside.vellumrydb")));
    EXPECT_EQ(check(QStringLiteral("../../../../Outside.vellumrydb")), QStringLiteral("Bureau.VELLUMRYDB"));

    // An archive with an empty base name is the remembered file when it is
    // there, also beside "Recovery.vellumrydb": the opening renames it.
    touch(db + QStringLiteral("/Recovery.vellumrydb"));
    // The remembered file does not exist yet, so the name counts as missing and the first visible
    // archive by name is taken: Bureau, ahead of Maison and Recovery.
    EXPECT_EQ(check(QStringLiteral(".vellumrydb")), QStringLiteral("Bureau.VELLUMRYDB"));
    touch(db + QStringLiteral("/.vellumrydb"));
    EXPECT_EQ(check(QStringLiteral(".vellumrydb")), QStringLiteral(".vellumrydb"));
    // An empty name is looked up as that file.
    EXPECT_EQ(check(QString()), QString());
    QFile::remove(db + QStringLiteral("/.vellumrydb"));
    // The same empty name now finds no file and is replaced, where it was kept a moment ago.
    EXPECT_EQ(check(QString()), QStringLiteral("Bureau.VELLUMRYDB"));

    // A missing folder changes nothing.
    SettingsAppPaths::setDBPath(home.file(QStringLiteral("nowhere")));
    EXPECT_EQ(check(QStringLiteral("Gone")), QStringLiteral("Gone"));
}

// The archive named in the settings is gone (a removed disk, a synchronised
// folder emptied): the user hears it, with where it was and what opens
// instead, before anything is opened or made. Nothing is said when it is
// there, nor on a first start.
TEST_F(MainSettingsTest, ALastArchiveThatIsGoneIsToldBeforeAnotherOpens)
{
    // The messages are compared word for word, so the language is fixed first.
    Languages::setLanguage(QStringLiteral("FR"));
    const QString db = AppFolders::dbPath();
    Settings s;
    s.lastOpenDB = QStringLiteral("Maison.vellumrydb");
    s.winWidth = 1100;
    s.winHeight = 700;
    writeFile(settingsPath(), SettingsFile::compose(s, "vellumry", "1"));
    // Hands back the window so that the caller can look at its state. Message and explanation are
    // joined into one entry, so here the list's size is the number of reports.
    const auto start = [](QStringList *told) {
        auto window = MainWindow::make();
        window->settings()->SettingsErrorHook = [told](const QString &message, const QString &explanation) {
            *told << message + QStringLiteral(" | ") + explanation;
        };
        window->settings()->SubConfigRead();
        return window;
    };
    const QString gone = QStringLiteral("L’archive ouverte la dernière fois n’existe plus. | ") + db
                         + QStringLiteral("/Maison.vellumrydb\n");
    struct Case
    {
        const char *what;
        QString other;     // another archive of the folder
        QString opened;    // the name opened next
        QString next;      // what the message says comes next
    };
    // The order matters: the first case needs an empty folder, and the archive made for the second
    // one stays there afterwards.
    const Case cases[] = {
        {"alone in its folder: made anew", QString(), QStringLiteral("Maison.vellumrydb"),
         QStringLiteral("Une nouvelle archive vide est créée sous ce nom.")},
        {"another archive there: opened instead", QStringLiteral("Bureau.vellumrydb"), QStringLiteral("Bureau.vellumrydb"),
         QStringLiteral("L’archive «\u00A0Bureau\u00A0» est ouverte à sa place.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.other.isEmpty())
            touch(db + QLatin1Char('/') + c.other);
        QStringList told;
        const auto window = start(&told);
        EXPECT_EQ(window->LastOpenDB, c.opened);
        ASSERT_EQ(told.size(), 1);
        // Only the beginning is compared, up to the line break after the sentence about what comes
        // next; the message may go on after it.
        EXPECT_TRUE(told.at(0).startsWith(gone + c.next + QLatin1Char('\n'))) << told.at(0).toStdString();
    }

    // There: nothing to say.
    touch(db + QStringLiteral("/Maison.vellumrydb"));
    QStringList told;
    EXPECT_EQ(start(&told)->LastOpenDB, QStringLiteral("Maison.vellumrydb"));
    EXPECT_TRUE(told.isEmpty());

    // A first start (no settings file) remembers no archive.
    QFile::remove(db + QStringLiteral("/Maison.vellumrydb"));
    // Left over from the second case. With the folder empty and no settings file, this is a true
    // first start.
    QFile::remove(db + QStringLiteral("/Bureau.vellumrydb"));
    QFile::remove(settingsPath());
    EXPECT_TRUE(start(&told)->state.FirstRun);
    EXPECT_TRUE(told.isEmpty());
    Languages::setLanguage(QString());
}

// Calls the search directly, without a window. Hidden files, ".old" copies and folders must give
// no result at all, so that the caller can tell "nothing found" from a name.
TEST_F(MainSettingsTest, OnlyDatabaseFilesOfTheFolderAreCandidates)
{
    const QString db = AppFolders::dbPath();
    touch(db + QStringLiteral("/.vellumrydb"));
    // The empty name would be ".vellumrydb", a hidden file: there is no
    // visible database file to take instead.
    EXPECT_FALSE(settingsReplacementDatabase(db, QString()));
    // Only hidden files, copies and folders: no candidate.
    touch(db + QStringLiteral("/Old.vellumrydb.old"));
    ASSERT_TRUE(QDir().mkpath(db + QStringLiteral("/Dir.vellumrydb")));
    EXPECT_FALSE(settingsReplacementDatabase(db, QStringLiteral("Gone")));
    // Qt reads an empty folder path as the current working directory, so this case must give no
    // result instead of offering whatever lies there.
    EXPECT_FALSE(settingsReplacementDatabase(QString(), QStringLiteral("Gone")));
}

// A frame stored on a screen that is no longer attached would open out of reach. The read moves it
// back into view and also corrects the remembered numbers, so the next write does not store the
// lost position again.
TEST_F(MainSettingsTest, FrameOffEveryScreenComesBackIntoView)
{
    Settings s;
    s.winLeft = 50000;
    s.winTop = 40000;
    s.winWidth = 1100;
    s.winHeight = 700;
    writeFile(settingsPath(), SettingsFile::compose(s, "vellumry", "1"));
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.settings()->SubConfigRead();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the top left corner is required to be visible, as the stored 1100 by 700 may be larger
    // than the test screen.
    EXPECT_TRUE(area.contains(QPoint(window.state.WinLeftMemo, window.state.WinTopMemo)));
    EXPECT_EQ(window.pos(), QPoint(window.state.WinLeftMemo, window.state.WinTopMemo));
    EXPECT_EQ(window.size(), QSize(window.state.WinWidthMemo, window.state.WinHeightMemo));
}

// Values outside the design reach the window's controls within it.
TEST_F(MainSettingsTest, ControlsTakeTheSettingsWithinTheirDesign)
{
    writeFile(settingsPath(), "<plist><dict>"
                              "<key>SliderSizeM1</key><integer>999</integer>"
                              "<key>SliderSizeM2</key><integer>10</integer>"
                              "<key>DisplayMode</key><integer>1</integer>"
                              "<key>PreviewOption</key><string>true,true</string>"
                              "<key>MailClient</key><integer>7</integer>"
                              "<key>DataAnalysis</key><false/>"
                              "<key>MainSepV</key><integer>300</integer>"
                              "</dict></plist>");
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.settings()->SubConfigRead();
    // Sliders take the nearest end of their range: 999 becomes 512, and 10 becomes 212 on the
    // second one.
    EXPECT_EQ(window.listPage()->SliderSizeM1->Value(), 512);
    EXPECT_EQ(window.listPage()->SliderSizeM2->Value(), 212);
    EXPECT_FALSE(window.listPage()->SliderSizeM1->isHidden());
    EXPECT_TRUE(window.listPage()->SliderSizeM2->isHidden());
    EXPECT_EQ(window.listPage()->KtListItems->DisplayMode, KtListBox::ViewModeTable);
    // The row height comes from the slider after it was bounded, not from the 999 in the file.
    EXPECT_EQ(window.listPage()->KtListItems->RowHeight, 512);
    // The file gives only two of the eight values; the others must be false and not keep an
    // earlier setting.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window.state.PreviewMode[size_t(i)], i < 2) << i;
    // An unknown mail client falls back to 0 instead of moving to the nearest valid number, as the
    // sliders do.
    EXPECT_EQ(window.state.MailClient, 0);
    EXPECT_FALSE(window.entryForm()->SwitchDataAnalysis->Value());
    EXPECT_EQ(window.listPage()->SepListV->x(), 300);
    EXPECT_EQ(window.listPage()->Splitter1->x(), 294);

    // Written back from the controls.
    window.entryForm()->SwitchDataAnalysis->setValue(true);
    // Set on the control alone, without touching the window's state, so the 400 in the file shows
    // that the writer reads the slider itself.
    window.listPage()->SliderSizeM2->setValue(400);
    ASSERT_TRUE(window.settings()->SubConfigWrite());
    const QByteArray text = readFile(settingsPath());
    EXPECT_TRUE(text.contains("<key>SliderSizeM2</key>\n  <integer>400</integer>"));
    EXPECT_TRUE(text.contains("<key>DataAnalysis</key>\n  <true/>"));
    EXPECT_TRUE(text.contains("<key>DisplayMode</key>\n  <integer>1</integer>"));
}
