// Preferences survive the program: options of every page of the preferences
// window are changed there (the general and scanner pages' options, the
// personal currency list, the database folder), the program quits and
// starts again, and the window shows every changed value again.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// One option that the first test changes and later reads back. The box flag decides both how the
// control is changed and what valueOf reads from it, so it has to match the real kind of the
// control.
struct Choice {
    int page;          // the preferences page that shows it
    const char *name;  // the control
    bool box;          // a tick box (clicked); otherwise a drop-down (one row down)
};

// The order counts. The rows of one page stand together, so the page is switched only when the
// number differs from the row before (0, then 2), and CheckSystemShare has to be clicked before
// the mail client list can be changed.
const Choice choices[] = {
    {0, "CheckInverseSortDirection", true}, {0, "CheckShowDBName", true},
    {0, "CheckUse4Digits", true},           {0, "CheckDisplaySearchList", true},
    {0, "CheckInverseSortDirectionScan", true}, {0, "CheckSelectFirstFile", true},
    {0, "CheckKeepEnteredData", true},      {0, "PopupListSort", false},
    {0, "PopupDoubleClick", false},         {0, "PopupFirstDay", false},
    {0, "PopupListSortScan", false},        {0, "RadioTotalItems#1", true},
    {0, "PopupKtFormat", false},            {0, "CheckSystemShare", true},
    // Offered once the system's sharing is off.
    {0, "PopupListMailClient", false},      {2, "CheckDelFilesInScanFolder", true},
};

// Opens the preferences from the main menu. The "ok" only answers the menu command, so the window
// itself is waited for, and the returned text is tested once more so that a wait that ran out
// counts as a failure.
bool openPreferences(E2eProgram &program)
{
    if (program.ask(QStringLiteral("menu Preferences...")) != QLatin1String("ok"))
        return false;
    // The bar belongs to the match: it ends the window's name in the answer, so a longer name that
    // merely begins the same way is not taken for it.
    return program
        .waitFor(QStringLiteral("windows"), [](const QString &v) { return v.contains(QLatin1String("WinPrefs|")); },
                 60000)
        .contains(QLatin1String("WinPrefs|"));
}

// Shows a page and waits until its controls show (the window grows to it first).
bool showPage(E2eProgram &program, int page, const QString &control)
{
    // The page number is the index of the toolbar item: page 2 clicks "ToolbarMenu#2".
    if (program.ask(QStringLiteral("click ToolbarMenu#%1").arg(page)) != QLatin1String("ok"))
        return false;
    // One control stands for its whole page. The caller must name one that lies on that page,
    // otherwise this waits the full minute and returns false.
    return program.waitFor(QStringLiteral("prop %1 visible").arg(control),
                           [](const QString &v) { return v == QLatin1String("true"); }, 60000)
        == QLatin1String("true");
}

QString valueOf(E2eProgram &program, const Choice &c)
{
    // Both kinds give text, "true" or "false" for a tick box and the chosen row for a drop-down,
    // so callers can compare values without knowing the kind.
    return c.box ? program.value(QStringLiteral("prop %1 checked").arg(QLatin1String(c.name)))
                 : program.value(QStringLiteral("text %1").arg(QLatin1String(c.name)));
}

// Started, with its archive open: the user guide is listed.
bool started(E2eProgram &program)
{
    // An answer that is no number turns into 0 and counts as not listed yet. An archive without
    // documents would never pass, so the tests call start() alone where the archive may be empty
    // or a dialog comes first.
    return program.start()
        && program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v.toInt() > 0; }, 30000).toInt() > 0;
}

// The expected values are not written down here: each one is read after its change and kept in a
// map, and the second run is compared with that map. The test so does not depend on the defaults.
TEST(SettingsTest, ChangedPreferencesSurviveQuitAndStart)
{
    // Both runs share this home, which is how the second finds the settings of the first. Declared
    // before the programs, it is destroyed after them.
    TempHome home;
    std::map<std::string, QString> changed;
    {
        E2eProgram program;
        // Set before the start, as the tests ask for the menu entry by its English text.
        program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(started(program)) << program.errors().toStdString();
        ASSERT_TRUE(openPreferences(program));
        // No page has this number, so the first row always brings its page up.
        int page = -1;
        for (const Choice &c : choices) {
            SCOPED_TRACE(c.name);
            if (c.page != page) {
                ASSERT_TRUE(showPage(program, c.page, QLatin1String(c.name)));
                page = c.page;
            }
            const QString before = valueOf(program, c);
            if (c.box) {
                ASSERT_EQ(program.ask(QStringLiteral("click %1").arg(QLatin1String(c.name))), QStringLiteral("ok"));
            } else {
                ASSERT_EQ(program.ask(QStringLiteral("key %1 Down").arg(QLatin1String(c.name))), QStringLiteral("ok"));
                // An unchanged text means that Down had nowhere to go. With three rows and the
                // third chosen, Down leaves the third and Up takes the second. A list of a single
                // row stays as it was and is reported below.
                if (valueOf(program, c) == before) {   // the last row: one up
                    ASSERT_EQ(program.ask(QStringLiteral("key %1 Up").arg(QLatin1String(c.name))),
                              QStringLiteral("ok"));
                }
            }
            const QString after = valueOf(program, c);
            // An option that never changed would also be equal after the restart and prove
            // nothing. Only an expectation, so the remaining options are still tried.
            EXPECT_NE(after, before);
            changed[c.name] = after;
        }
        // The loop ended on page 2, so the first page is brought back for the picture.
        ASSERT_TRUE(showPage(program, 0, QStringLiteral("PopupListSort")));
        program.ask(QStringLiteral("grabtop ")
                    + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("30-preferences.png")));
        ASSERT_EQ(program.ask(QStringLiteral("close WinPrefs")), QStringLiteral("ok"));
        // The settings file is read only after the program has ended.
        ASSERT_TRUE(program.quit()) << program.errors().toStdString();
    }
    QFile settings(QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The settings file holds the changed values.
    const QByteArray written = settings.readAll();
    // The key, the line break, the indent of two spaces and the value are matched as one piece, so
    // that the value is surely that of this key. For a ticked box the second line reads "
    // <true/>".
    EXPECT_TRUE(written.contains(QByteArray("<key>DelFilesInScanFolder</key>\n  <")
                                 + (changed["CheckDelFilesInScanFolder"] == QLatin1String("true") ? "true" : "false")
                                 + "/>"))
        << written.toStdString();

    E2eProgram again;
    again.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(started(again)) << again.errors().toStdString();
    ASSERT_TRUE(openPreferences(again));
    int page = -1;
    // Nothing is changed in this walk, only pages are turned. The mail client list therefore
    // depends on the sharing option having come back as the first run left it.
    for (const Choice &c : choices) {
        if (c.page != page) {
            ASSERT_TRUE(showPage(again, c.page, QLatin1String(c.name)));
            page = c.page;
        }
        EXPECT_EQ(valueOf(again, c), changed[c.name]) << c.name;
    }
    EXPECT_TRUE(again.quit()) << again.errors().toStdString();
}

// For waits on "dialog", whose answer is empty while no dialog is open.
const auto nonEmpty = [](const QString &v) { return !v.isEmpty(); };

QString shotPath(const QString &name)
{
    return QDir(E2eProgram::shotFolder()).filePath(name + QStringLiteral(".png"));
}

// A picture of the window in front (a dialog while one is open).
void shotTop(E2eProgram &program, const QString &name)
{
    // The reply is not looked at, so a picture that could not be taken does not fail a test.
    program.ask(QStringLiteral("grabtop ") + shotPath(name));
}

// Types a path into the open file dialog and takes it; "" when done.
QString typeIntoFileDialog(E2eProgram &program, const QString &path)
{
    const auto dialogShown = [](const QString &v) { return v.contains(QLatin1String("QFileDialog")); };
    // The text returned on failure names the dialog that is there instead. Callers compare it with
    // an empty string, so it appears in the test's message.
    if (!program.waitFor(QStringLiteral("windows"), dialogShown, 5000).contains(QLatin1String("QFileDialog")))
        return QStringLiteral("no file dialog: ") + program.value(QStringLiteral("dialog"));
    // The path comes last in the command because it may hold spaces, as that of the import folder
    // does.
    if (program.ask(QStringLiteral("retype fileNameEdit ") + path) != QLatin1String("ok")
        || program.ask(QStringLiteral("key fileNameEdit Return")) != QLatin1String("ok"))
        return QStringLiteral("path not typed");
    // A dialog that stays open is not reported here. Callers find out from what the choice should
    // have changed, such as the text of a field.
    program.waitFor(QStringLiteral("windows"), [&](const QString &v) { return !dialogShown(v); }, 5000);
    return {};
}

QString settingsText()
{
    // A file that cannot be opened gives an empty text, which fails the callers' checks for its
    // content.
    QFile settings(QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist")));
    return settings.open(QIODevice::ReadOnly) ? QString::fromUtf8(settings.readAll()) : QString();
}

// Four programs run one after the other over the same home: one changes the settings, one reads
// them back, and two start while the database folder is missing. Each part builds on the files the
// part before left behind.
TEST(SettingsTest, CurrenciesScannerAndDatabasePagesSurviveQuitAndStart)
{
    TempHome home;
    const QString folder = QDir::home().filePath(QStringLiteral("Archives"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString currencies = QStringLiteral("EUR|GBP|CHF|JPY");
    // Names with the characters of markup and shells: kept and shown as
    // they are, never taken for either.
    const QString importFolder = QDir::home().filePath(QStringLiteral("Scans & <in> 'x' $(touch pwned) %_"));
    // The slash inside "</string>" parts the path: the folder is "bin/scan<" and the file in it
    // "string>tool;ls". Written into the settings unchanged, the name would close its own element
    // too early.
    const QString scanner = QDir::home().filePath(QStringLiteral("bin/scan</string>tool;ls"));
    ASSERT_TRUE(QDir().mkpath(importFolder));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(scanner).path()));
    {
        // The end of the block closes the file, so it is complete before the program starts.
        QFile tool(scanner);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
    }
    {
        E2eProgram program;
        program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(started(program)) << program.errors().toStdString();
        // The archive in the new folder has the same name, so the title must be this one again
        // after the move.
        const QString before = program.value(QStringLiteral("title"));
        ASSERT_TRUE(openPreferences(program));

        // Currencies: the yen dragged from the catalogue, found by its code,
        // onto the personal list; the first row (the default) removed.
        ASSERT_TRUE(showPage(program, 1, QStringLiteral("ListCurrency")));
        // The starting point for the lists below: JPY is added at the end, then USD is removed
        // from the front.
        ASSERT_EQ(program.value(QStringLiteral("items ListCurrency")), QStringLiteral("USD|EUR|GBP|CHF"));
        ASSERT_EQ(program.ask(QStringLiteral("keys SearchCurrency JPY")), QStringLiteral("ok"));
        // The search has to leave the yen as the only row, since the next steps address it as row
        // 0.
        ASSERT_EQ(program.waitFor(QStringLiteral("items ListCurrencyAll"),
                                  [](const QString &v) { return v == QLatin1String("JPY/Japanese Yen"); }, 5000),
                  QStringLiteral("JPY/Japanese Yen"));
        ASSERT_EQ(program.ask(QStringLiteral("select ListCurrencyAll 0")), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("drag ListCurrencyAll 0 ListCurrency")), QStringLiteral("ok"));
        EXPECT_EQ(program.waitFor(QStringLiteral("items ListCurrency"),
                                  [](const QString &v) { return v.endsWith(QLatin1String("|JPY")); }, 5000),
                  QStringLiteral("USD|EUR|GBP|CHF|JPY"));
        ASSERT_EQ(program.ask(QStringLiteral("select ListCurrency 0")), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("key ListCurrency Delete")), QStringLiteral("ok"));
        EXPECT_EQ(program.value(QStringLiteral("items ListCurrency")), currencies);
        shotTop(program, QStringLiteral("31-currencies"));

        // Scanner: the scanner program and the import folder, each typed
        // into the file dialog its button opens.
        ASSERT_TRUE(showPage(program, 2, QStringLiteral("ButtonScanPath")));
        for (const auto &[button, path] : {std::pair{QStringLiteral("ButtonScannerApp"), scanner},
                                           std::pair{QStringLiteral("ButtonScanPath"), importFolder}}) {
            SCOPED_TRACE(button.toStdString());
            ASSERT_EQ(program.ask(QStringLiteral("press ") + button), QStringLiteral("ok"));
            // An empty answer means the path was taken; anything else is the reason it was not.
            ASSERT_EQ(typeIntoFileDialog(program, path), QString());
        }
        EXPECT_EQ(program.waitFor(QStringLiteral("text FieldScanPath"),
                                  [&](const QString &v) { return v == importFolder; }, 5000),
                  importFolder);
        EXPECT_EQ(program.value(QStringLiteral("text FieldScannerApp")), scanner);
        program.ask(QStringLiteral("grabwindow WinPrefs ") + shotPath(QStringLiteral("32-scanner")));

        // Database: the maintenance run with the PDF texts read again; then
        // the folder changed to an empty one, where an archive of the same
        // name is made.
        ASSERT_TRUE(showPage(program, 3, QStringLiteral("ButtonDBFolder")));
        ASSERT_EQ(program.ask(QStringLiteral("key CheckDocIndex Space")), QStringLiteral("ok"));
        // The key toggles the box, so this makes sure it ended up ticked before the maintenance
        // runs.
        ASSERT_EQ(program.value(QStringLiteral("prop CheckDocIndex checked")), QStringLiteral("true"));
        ASSERT_EQ(program.ask(QStringLiteral("click ButtonVacuum")), QStringLiteral("ok"));
        const QString ran = program.waitFor(QStringLiteral("dialog"), nonEmpty, 60000);
        EXPECT_TRUE(ran.contains(QLatin1String("completed successfully")))
            << ran.toStdString();
        shotTop(program, QStringLiteral("34-maintenance"));
        EXPECT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok")) << ran.toStdString();
        // The next wait takes any dialog, so this message must be gone first or it would be
        // mistaken for the warning about the location.
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000);
        // Read from the archive file itself, not from the window. A query without a result gives
        // an empty text, which counts as 0 and fails.
        EXPECT_GT(sqlite(AppFolders::dbPath() + QStringLiteral("/VellumryDB.vellumrydb"),
                         QStringLiteral("SELECT count(*) FROM DocIndex"))
                      .value(0)
                      .toInt(),
                  0);
        EXPECT_EQ(program.value(QStringLiteral("text LabelDBPath")), QDir::toNativeSeparators(AppFolders::dbPath()));
        ASSERT_EQ(program.ask(QStringLiteral("press ButtonDBFolder")), QStringLiteral("ok"));
        const QString warning = program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000);
        EXPECT_TRUE(warning.startsWith(QLatin1String("Changing the location of the database")))
            << warning.toStdString();
        ASSERT_EQ(program.ask(QStringLiteral("answer Yes")), QStringLiteral("ok")) << warning.toStdString();
        // The warning may still be open at this point, so the wait looks for the OK button of the
        // next dialog and not just for some dialog.
        const QString chooser = program.waitFor(
            QStringLiteral("dialog"), [](const QString &v) { return v.contains(QLatin1String("|OK")); }, 5000);
        ASSERT_EQ(program.ask(QStringLiteral("answer Edit")), QStringLiteral("ok")) << chooser.toStdString();
        ASSERT_EQ(typeIntoFileDialog(program, folder), QString());
        // OK is answered only after this wait for the new folder to show in the dialog.
        const QString chosen = program.waitFor(
            QStringLiteral("dialog"), [&](const QString &v) { return v.contains(QDir::toNativeSeparators(folder)); },
            5000);
        shotTop(program, QStringLiteral("33-database-folder"));
        ASSERT_EQ(program.ask(QStringLiteral("answer OK")), QStringLiteral("ok")) << chosen.toStdString();
        EXPECT_EQ(program.waitFor(QStringLiteral("text LabelDBPath"),
                                  [&](const QString &v) { return v == QDir::toNativeSeparators(folder); }, 10000),
                  QDir::toNativeSeparators(folder));
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("VellumryDB.vellumrydb"))).isFile());
        EXPECT_EQ(program.waitFor(QStringLiteral("title"), [&](const QString &v) { return v == before; }, 10000),
                  before);

        // The label puts a colon and a space before the number: with no rows it reads ": 0".
        EXPECT_EQ(program.value(QStringLiteral("text LabelTotalItems")),
                  QStringLiteral(": ") + program.value(QStringLiteral("rows")));
        program.ask(QStringLiteral("grabwindow WinPrefs ") + shotPath(QStringLiteral("35-database")));

        ASSERT_EQ(program.ask(QStringLiteral("close WinPrefs")), QStringLiteral("ok"));
        // The main window's currency pop-up takes the list at once; the
        // removed default gives way to the new first one.
        EXPECT_EQ(program.value(QStringLiteral("text PopupCurrency")), QStringLiteral("EUR"));
        ASSERT_TRUE(program.quit()) << program.errors().toStdString();
    }
    const QString written = settingsText();
    // The list is stored with commas, while the window's answer separates the same items with
    // bars.
    EXPECT_TRUE(written.contains(QStringLiteral("<key>Currency</key>\n  <string>EUR,GBP,CHF,JPY</string>")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("<key>UseDefaultDBPath</key>\n  <false/>")));
    // The ampersand must be replaced first. Done last, it would also change the ones just put in,
    // turning "&lt;" into "&amp;lt;". The text is passed by value, so the caller's path stays as
    // it is.
    const auto inMarkup = [](QString text) {
        text.replace(u'&', QStringLiteral("&amp;"));
        return text.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    };
    EXPECT_TRUE(written.contains(
        QStringLiteral("<key>ScanPath</key>\n  <string>%1</string>").arg(inMarkup(importFolder))));
    EXPECT_TRUE(written.contains(
        QStringLiteral("<key>ScanAppPath</key>\n  <string>%1</string>").arg(inMarkup(scanner))));
    EXPECT_TRUE(written.contains(QStringLiteral("<key>DBPath</key>\n  <string>%1</string>").arg(folder)));
    const QString archive = QDir(folder).filePath(QStringLiteral("VellumryDB.vellumrydb"));
    EXPECT_EQ(sqlite(archive, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    // Counted in the file, without the items marked ToDel, and kept as text to compare directly
    // with the "rows" answers of the later runs.
    const QString documents = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);

    E2eProgram again;
    again.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    // The archive made in the new folder is empty: its title tells it is open.
    ASSERT_TRUE(again.start()) << again.errors().toStdString();
    ASSERT_TRUE(again.showsArchive(QStringLiteral("VellumryDB")));
    EXPECT_EQ(again.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == documents; }, 5000), documents);
    // The first currency of the list is the main window's default one.
    EXPECT_EQ(again.value(QStringLiteral("text PopupCurrency")), QStringLiteral("EUR"));
    ASSERT_TRUE(openPreferences(again));
    ASSERT_TRUE(showPage(again, 1, QStringLiteral("ListCurrency")));
    EXPECT_EQ(again.value(QStringLiteral("items ListCurrency")), currencies);
    ASSERT_TRUE(showPage(again, 2, QStringLiteral("ButtonScanPath")));
    EXPECT_EQ(again.value(QStringLiteral("text FieldScanPath")), importFolder);
    EXPECT_EQ(again.value(QStringLiteral("text FieldScannerApp")), scanner);
    ASSERT_TRUE(showPage(again, 3, QStringLiteral("ButtonDBFolder")));
    EXPECT_EQ(again.value(QStringLiteral("text LabelDBPath")), QDir::toNativeSeparators(folder));
    EXPECT_EQ(again.value(QStringLiteral("text LabelDBName")), QStringLiteral(": VellumryDB.vellumrydb"));
    EXPECT_TRUE(again.quit()) << again.errors().toStdString();
    // A shell that ran the folder's name would have left this file in its current directory, so
    // both the home and the test's own directory are looked at.
    EXPECT_FALSE(QFile::exists(QDir::home().filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));

    // The folder gone at a start (a disk not plugged in): the program says
    // so before it opens anything. Plugged in again, "OK" opens it.
    const QString away = folder + QStringLiteral("-away");
    // Renaming takes the path away but keeps the archive whole, so it can come back unchanged.
    ASSERT_TRUE(QDir().rename(folder, away));
    const auto missing = [](const QString &v) { return v.contains(QLatin1String("not available")); };
    {
        E2eProgram third;
        third.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(third.start()) << third.errors().toStdString();
        const QString told = third.waitFor(QStringLiteral("dialog"), missing, 20000);
        EXPECT_TRUE(told.contains(folder)) << told.toStdString();
        shotTop(third, QStringLiteral("36-folder-missing"));
        // Put back while the message is still open, since the answer that follows makes the
        // program look for the folder again.
        ASSERT_TRUE(QDir().rename(away, folder));
        ASSERT_EQ(third.ask(QStringLiteral("answer OK")), QStringLiteral("ok")) << told.toStdString();
        EXPECT_TRUE(third.showsArchive(QStringLiteral("VellumryDB")));
        EXPECT_EQ(third.value(QStringLiteral("rows")), documents);
        EXPECT_TRUE(third.quit()) << third.errors().toStdString();
    }

    // Gone again: the default location chosen instead opens the archive
    // there, the user guide in it, and is kept.
    ASSERT_TRUE(QDir().rename(folder, away));
    {
        E2eProgram fourth;
        fourth.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(fourth.start()) << fourth.errors().toStdString();
        ASSERT_FALSE(fourth.waitFor(QStringLiteral("dialog"), missing, 20000).isEmpty());
        ASSERT_EQ(fourth.ask(QStringLiteral("answer Edit")), QStringLiteral("ok"));
        const QString chooser = fourth.waitFor(
            QStringLiteral("dialog"), [](const QString &v) { return v.contains(QLatin1String("|Default Location")); },
            5000);
        ASSERT_EQ(fourth.ask(QStringLiteral("answer Default Location")), QStringLiteral("ok")) << chooser.toStdString();
        fourth.waitFor(QStringLiteral("dialog"),
                       [](const QString &v) { return v.contains(QDir::toNativeSeparators(AppFolders::dbPath())); },
                       5000);
        ASSERT_EQ(fourth.ask(QStringLiteral("answer OK")), QStringLiteral("ok"));
        // The first OK closed the dialog for the location. The message about the missing folder is
        // then waited for again, and its own OK goes on with the location now chosen.
        const QString back = fourth.waitFor(QStringLiteral("dialog"), missing, 5000);
        ASSERT_EQ(fourth.ask(QStringLiteral("answer OK")), QStringLiteral("ok")) << back.toStdString();
        // Exactly one row, the guide, tells the archive at the default location from the one in
        // the other folder.
        const auto guideListed = [](const QString &v) { return v == QLatin1String("1"); };
        EXPECT_EQ(fourth.waitFor(QStringLiteral("rows"), guideListed, 30000), QStringLiteral("1"))
            << fourth.value(QStringLiteral("dialog")).toStdString();
        EXPECT_TRUE(fourth.quit()) << fourth.errors().toStdString();
    }
    // The opposite of the value found after the move to the other folder: the choice made at the
    // start is stored too.
    EXPECT_TRUE(settingsText().contains(QStringLiteral("<key>UseDefaultDBPath</key>\n  <true/>")));
}

// A settings file cut off in the middle (a full disk, a crash of another
// program): the program says so, starts with what it could read and the
// defaults for the rest, and writes a whole file at its end.
TEST(SettingsTest, ADamagedSettingsFileIsToldAndWrittenWholeAgain)
{
    TempHome home;
    {
        E2eProgram first;   // the archive with the user guide, and whole settings
        first.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(started(first)) << first.errors().toStdString();
        // The first program must have ended before the file is replaced, as it would otherwise
        // write its own settings over the damaged ones.
        ASSERT_TRUE(first.quit()) << first.errors().toStdString();
    }
    const QString path = QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The cut falls inside the tag that follows SortBy, so Currency is complete and SortBy has
        // no value. CHF comes first because a fresh list starts with USD: seeing CHF later shows
        // that it came from this file.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                   "  <key>Currency</key>\n  <string>CHF,EUR</string>\n  <key>SortBy</key>\n  <str");
    }
    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    // The message has to be answered before the documents are waited for, so started() would not
    // do here.
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    const QString told = program.waitFor(QStringLiteral("dialog"), nonEmpty, 20000);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path))) << told.toStdString();
    // The damaged file is kept beside for whoever wants to look into it.
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
    shotTop(program, QStringLiteral("36-settings-damaged"));
    ASSERT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok")) << told.toStdString();
    ASSERT_TRUE(program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v.toInt() > 0; }, 30000).toInt()
                > 0)
        << program.value(QStringLiteral("dialog")).toStdString();
    // What was read before the cut is used.
    EXPECT_EQ(program.value(QStringLiteral("text PopupCurrency")), QStringLiteral("CHF"));
    ASSERT_TRUE(program.quit()) << program.errors().toStdString();
    const QString written = settingsText();
    // Trimmed because a line break may follow the closing tag.
    EXPECT_TRUE(written.trimmed().endsWith(QLatin1String("</plist>"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("<key>Currency</key>\n  <string>CHF,EUR</string>")));

    // The next start reads it without a word.
    E2eProgram again;
    again.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(started(again)) << again.errors().toStdString();
    // Asked only once the documents are listed, so a message from the start would be open by now.
    EXPECT_EQ(again.value(QStringLiteral("dialog")), QString());
    EXPECT_TRUE(again.quit()) << again.errors().toStdString();
}

} // namespace
