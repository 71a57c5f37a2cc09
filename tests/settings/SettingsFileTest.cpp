// The settings file: composing, reading back, start values, bounds, and the
// proof that the file stays a property list that other readers accept.

#include "settings/Settings.h"

#include "SmallFileSystem.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <climits>
#include <functional>
#include <string>

namespace {

// Values that differ from every start value and hold the awkward texts.
Settings awkwardSettings()
{
    // The numbers must lie inside the bounds the reader enforces, or a round trip would change
    // them: displayMode within 0 to 2, sliderSizeM1 within 128 to 512, sliderSizeM2 within 212 to
    // 536, ktFormatValue within 0 to 8. A value added here needs the same care.
    Settings s;
    // A negative left edge is a valid position, on a screen to the left of the main one, so the
    // sign has to survive writing and reading.
    s.winLeft = -1200;
    s.winTop = 100;
    s.winWidth = 1400;
    s.winHeight = 900;
    s.mainSepV = 333;
    s.mainMax = true;
    s.iconAndText = true;
    s.showDBName = true;
    s.displayMode = 2;
    s.sliderSizeM1 = 300;
    s.sliderSizeM2 = 400;
    s.delFilesInScanFolder = true;
    s.inverseSortDirection = true;
    s.inverseSortDirectionScan = true;
    s.selectFirstFile = true;
    s.keepEnteredData = true;
    // Both pane flags are false together. This pair comes back only if the sizing flag is read
    // before the shown flag, so it also guards the order in which compose writes them.
    s.showPreview = false;
    s.autoResizingPreview = false;
    s.previewSize = 321;
    s.radioTotalItems = 1;
    s.doubleClickOption = 2;
    s.exportSettings = QStringLiteral("1|0|3 & <b> \"q\" 'a'");
    // Written without escaping, this text would end its own value and begin a ScanAppPath entry.
    // The tests compare scanAppPath afterwards to show that it did not.
    s.exportFormat = QStringLiteral("x</string><key>ScanAppPath</key><string>/bin/evil</string>");
    s.defaultSort = 5;
    s.defaultSortScan = 1;
    s.firstDayOfWeek = 0;
    s.ktFormatValue = 7;
    s.use4Digits = true;
    s.useSystemShare = true;
    s.mailClient = -1;
    s.displaySearchList = true;
    s.useDefaultDBPath = true;
    s.searchAll = true;
    s.dataAnalysis = true;
    s.previewOption = {false, true, false, false, true};
    s.dbPath = QStringLiteral("/home/zoë/Archives & Co/<key>");
    s.lastOpenDB = QStringLiteral("Ménage 2024 <&>.vellumrydb");
    // Holds a carriage return followed by a line feed. XML readers turn that pair into a single
    // line feed, so the carriage return has to be written as a character reference to come back.
    s.dbSyncPath = QStringLiteral("/mnt/clé USB/sync\r\nline");
    s.scanAppPath = QStringLiteral("/usr/bin/simple-scan");
    // A colon inside a path that starts with a slash must stay as it is; the reader converts
    // colons only in the old volume-name form, such as "Macintosh HD:Users".
    s.scanPath = QStringLiteral("/home/zoë/Numérisations:2024/日本");
    // Codes of three upper-case letters, because the reader drops other forms and the list would
    // then come back shorter.
    s.currency = {QStringLiteral("CHF"), QStringLiteral("EUR")};
    s.autoFitToPrint = true;
    s.lastIndexUpdate = QStringLiteral("2024-03-05");
    s.dontDisplayMSG = true;
    return s;
}

QString composed(const Settings &s)
{
    // The program name and version are fixed here, so two composed texts can differ only through
    // their settings.
    return QString::fromUtf8(SettingsFile::compose(s, QStringLiteral("vellumry"), QStringLiteral("5.5.0 (240)")));
}

// A file of the given entries (key and value lines), as another writer may
// have left it.
QByteArray fileOf(const QString &entries)
{
    // The entries are inserted as raw markup without escaping. Tests can therefore pass broken
    // tags, bare "&" characters or repeated keys exactly as they want the reader to meet them.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n")
            + entries + QStringLiteral("\n</dict>\n</plist>\n"))
        .toUtf8();
}

Settings startSettings()
{
    Settings s;
    // The area stands for a screen of 1440 by 875 whose top 25 rows are taken. It yields the frame
    // 50, 87, 1340, 750 without zoom, and that is what a test sees when the file says nothing
    // about the window.
    applyStartDefaults(s, QRect(0, 25, 1440, 875));
    return s;
}

} // namespace

TEST(SettingsFile, WritesEightyNineLinesWithEveryKeyOnce)
{
    Settings s = awkwardSettings();
    s.scanPath.clear();
    s.scanAppPath.clear();
    // The awkward value spans two lines in the file. Here it would add a line and shift the key
    // and value pairs that are read by position below, so a plain path replaces it.
    s.dbSyncPath = QStringLiteral("/mnt/sync");
    const QString text = composed(s);
    ASSERT_TRUE(text.endsWith(u'\n'));
    // The final line feed is cut off first, since splitting with it would give an empty extra
    // element and a count of 90.
    const QStringList lines = text.chopped(1).split(u'\n');
    ASSERT_EQ(lines.size(), 89);
    EXPECT_EQ(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(lines[1], QStringLiteral("<!--Tervox Software configuration file-->"));
    EXPECT_EQ(lines[2], QStringLiteral("<!--vellumry version 5.5.0 (240)-->"));
    EXPECT_EQ(lines[3], QStringLiteral("<plist version=\"1.0\">"));
    EXPECT_EQ(lines[4], QStringLiteral("<dict>"));
    EXPECT_EQ(lines[87], QStringLiteral("</dict>"));
    EXPECT_EQ(lines[88], QStringLiteral("</plist>"));

    QStringList keys;
    QMap<QString, QString> valueLine;
    // Keys stand on the odd indexes 5 to 85 and each value on the line after its key, the last one
    // at 86, just before the closing "</dict>".
    for (int i = 5; i < 87; i += 2) {
        ASSERT_TRUE(lines[i].startsWith(QStringLiteral("  <key>"))) << lines[i].toStdString();
        ASSERT_TRUE(lines[i].endsWith(QStringLiteral("</key>")));
        // The opening part "  <key>" is 7 characters and "</key>" is 6, together 13. For "
        // <key>MainMax</key>", 20 characters long, mid(7, 7) gives "MainMax".
        const QString key = lines[i].mid(7, lines[i].size() - 13);
        keys.append(key);
        valueLine[key] = lines[i + 1];
    }
    // Sorted lists are compared rather than sets, so a key written twice fails as surely as a
    // missing one, while the order of writing is left open here.
    QStringList sortedKeys = keys, expected = settingsKeys();
    sortedKeys.sort();
    expected.sort();
    EXPECT_EQ(sortedKeys, expected);
    // Pins the number of settings. Adding one means changing this count, the line count above and
    // the entry counts in the round-trip tests.
    EXPECT_EQ(keys.size(), 41);

    // One entry carries four fields, in the order left, top, width, height, separated by single
    // spaces. The reader relies on both the order and the single space.
    EXPECT_EQ(valueLine["MainFrame"], QStringLiteral("  <string>-1200 100 1400 900</string>"));
    EXPECT_EQ(valueLine["PreviewOption"], QStringLiteral("  <string>false,true,false,false,true</string>"));
    EXPECT_EQ(valueLine["Currency"], QStringLiteral("  <string>CHF,EUR</string>"));
    // An empty path is still written, with an empty value, so the number of entries does not
    // depend on what is set.
    EXPECT_EQ(valueLine["ScanPath"], QStringLiteral("  <string></string>"));
    EXPECT_EQ(valueLine["ScanAppPath"], QStringLiteral("  <string></string>"));
    EXPECT_EQ(valueLine["MainMax"], QStringLiteral("  <true/>"));
    EXPECT_EQ(valueLine["FirstDayOfWeek"], QStringLiteral("  <integer>0</integer>"));
    EXPECT_EQ(valueLine["MailClient"], QStringLiteral("  <integer>-1</integer>"));
    // Only "&", "<" and ">" are replaced. Quotes have no special meaning in element text and stay
    // readable.
    EXPECT_EQ(valueLine["ExportSettings"], QStringLiteral("  <string>1|0|3 &amp; &lt;b&gt; \"q\" 'a'</string>"));
    // The sizing flag of the pane comes before the shown flag, so that hiding
    // the pane at start-up gives the written flag back.
    EXPECT_LT(keys.indexOf("AutoResizingPreview"), keys.indexOf("ShowPreview"));
}

TEST(SettingsFile, LineBreaksOfATextStayInItsValue)
{
    // No raw carriage return may be left, as any XML reader would turn it into a line feed. The
    // line feed itself needs no escape and is written as a real line break.
    const QString text = composed(awkwardSettings());
    EXPECT_FALSE(text.contains(u'\r'));
    EXPECT_TRUE(text.contains(QStringLiteral("<string>/mnt/clé USB/sync&#13;\nline</string>")));
}

TEST(SettingsFile, CommentLineStaysAComment)
{
    // The name is cut at its first dot, giving "vellumry" in the comment line. The version holds
    // two hyphens in a row, which XML forbids inside a comment.
    const QString text = QString::fromUtf8(
        SettingsFile::compose(Settings(), QStringLiteral("vellumry.exe.old"), QStringLiteral("1--2-")));
    const QString third = text.split(u'\n')[2];
    EXPECT_TRUE(third.startsWith(QStringLiteral("<!--vellumry version 1")));
    // mid drops the 4 characters of "<!--" and the 3 of "-->", so the comment's own marks do not
    // count as a double hyphen.
    EXPECT_FALSE(third.mid(4, third.size() - 7).contains(QStringLiteral("--")));
}

TEST(SettingsFile, EveryKeyComesBackWithAwkwardValues)
{
    // Two passes with opposite flag values: a flag the reader skipped would keep its initial value
    // and could match by chance in one pass, but not in both.
    for (bool variant : {false, true}) {
        Settings original = awkwardSettings();
        if (variant) {
            // The other value of every flag and other numbers.
            original.showPreview = true;
            original.autoResizingPreview = true;
            original.mainMax = original.iconAndText = original.showDBName = false;
            original.delFilesInScanFolder = original.inverseSortDirection = false;
            original.selectFirstFile = original.keepEnteredData = original.use4Digits = false;
            original.useSystemShare = original.displaySearchList = original.useDefaultDBPath = false;
            original.searchAll = original.dataAnalysis = original.autoFitToPrint = false;
            original.dontDisplayMSG = false;
            original.previewOption = {true, false, true, true, false};
            original.displayMode = 0;
            original.mailClient = 2;
            // Empty values are tested too: an empty export format and an empty currency list must
            // come back empty rather than as some default.
            original.exportFormat.clear();
            original.currency.clear();
        }
        // The target is a plain Settings without the start defaults, so what the comparison finds
        // there came from the file or from the struct's own initial values.
        Settings back;
        const SettingsReadResult result = SettingsFile::read(SettingsFile::compose(original, "v", "1"), back);
        EXPECT_TRUE(result.wellFormed) << result.error.toStdString();
        EXPECT_EQ(result.entries, 41);
        // The composed texts show whether the written values agree, and the comparison of the
        // structs after it covers the fields directly. Both have to hold.
        EXPECT_EQ(composed(back), composed(original));
        EXPECT_TRUE(back == original);
        // Injected-looking text stays inside its own value.
        EXPECT_EQ(back.scanAppPath, original.scanAppPath);
    }
}

TEST(SettingsFile, OtherPropertyListReadersAcceptTheFile)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Python is a requirement of this test and not an option: without it the test fails instead of
    // being skipped.
    ASSERT_FALSE(python.isEmpty());
    TempHome home;
    const Settings original = awkwardSettings();
    const QString path = home.file(QStringLiteral("Configurations.plist"));
    writeFile(path, SettingsFile::compose(original, "vellumry", "5.5.0 (240)"));
    QProcess python3;
    // The script loads the file with plistlib and prints the entries as JSON for the checks below.
    // It also writes the same entries to a second file, the path with ".py" added, which is read
    // back at the end of the test.
    python3.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import json, plistlib, sys\n"
                                          "with open(sys.argv[1], 'rb') as f:\n"
                                          "    d = plistlib.load(f)\n"
                                          "sys.stdout.write(json.dumps(d))\n"
                                          "with open(sys.argv[1] + '.py', 'wb') as f:\n"
                                          "    plistlib.dump(d, f)\n"),
                           path});
    // The limit is two minutes, in milliseconds, so a slow interpreter start does not fail the
    // test while a hanging one still ends it.
    ASSERT_TRUE(python3.waitForFinished(120000));
    ASSERT_EQ(python3.exitCode(), 0) << python3.readAllStandardError().toStdString();
    const QJsonObject d = QJsonDocument::fromJson(python3.readAllStandardOutput()).object();
    // A dictionary keeps one value per key, so 41 entries here also mean 41 different keys.
    EXPECT_EQ(d.size(), 41);
    EXPECT_EQ(d["ExportFormat"].toString(), original.exportFormat);
    EXPECT_EQ(d["ExportSettings"].toString(), original.exportSettings);
    EXPECT_EQ(d["DBPath"].toString(), original.dbPath);
    // The carriage return arrives intact because it was written as a character reference; a raw
    // one would have reached Python as a line feed.
    EXPECT_EQ(d["DBSyncPath"].toString(), original.dbSyncPath);
    EXPECT_EQ(d["ScanPath"].toString(), original.scanPath);
    EXPECT_EQ(d["LastOpenDB"].toString(), original.lastOpenDB);
    EXPECT_EQ(d["MailClient"].toInt(), -1);
    EXPECT_EQ(d["MainMax"].toBool(), true);
    EXPECT_FALSE(d.contains("ScanAppPathX"));

    // And a file another property-list writer made (with its document type
    // line, sorted keys and tab indentation) reads back the same.
    QFile other(path + QStringLiteral(".py"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    Settings back;
    // Sorted keys put AutoResizingPreview before ShowPreview, the order the hidden pane needs, so
    // both pane flags come back as false from this file as well.
    const SettingsReadResult result = SettingsFile::read(other.readAll(), back);
    EXPECT_TRUE(result.wellFormed) << result.error.toStdString();
    // That writer turns carriage returns into line feeds.
    Settings expected = original;
    // The expected sync path becomes "/mnt/clé USB/sync" and "line" with a single line feed
    // between them. Without this change the comparison would fail for a loss that happens in the
    // other writer.
    expected.dbSyncPath.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(composed(back), composed(expected));
}

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker text instead of an empty array, so it cannot pass for a
    // file that is merely empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

TEST(SettingsFile, FullDiskKeepsTheOldFileAndSaysWhy)
{
    TempHome home;
    const QString folder = home.file(QStringLiteral("small"));
    // A file system of 256 KB of its own can be filled quickly, without touching the disk the
    // tests run on.
    SmallFileSystem disk(folder, "256k");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system may be mounted here";
    const QString path = folder + QStringLiteral("/Configurations.plist");
    const QByteArray old = SettingsFile::compose(awkwardSettings(), "vellumry", "5.5.0 (240)");
    // This first save has to succeed while there is still room, since the rest of the test is
    // about keeping exactly these bytes.
    ASSERT_TRUE(SettingsFile::save(path, old));
    ASSERT_TRUE(SmallFileSystem::fill(folder + QStringLiteral("/filler")));

    Settings changed = awkwardSettings();
    // The new text must differ from the old one, or the check after the failed save could not tell
    // which of the two is in the file.
    changed.lastOpenDB = QStringLiteral("Other.vellumrydb");
    const QByteArray text = SettingsFile::compose(changed, "vellumry", "5.5.0 (240)");
    QString error;
    // With no room left, save has to report failure through its result and its message, and the
    // old content must still be in place. Writing straight over the old file could not promise
    // that, because opening it for writing would empty it first.
    EXPECT_FALSE(SettingsFile::save(path, text, &error));
    EXPECT_FALSE(error.isEmpty());
    // Compared inside EXPECT_TRUE with the size as message, so a failure reports a byte count
    // instead of two whole files.
    EXPECT_TRUE(contentOf(path) == old) << "now " << contentOf(path).size() << " bytes";
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Configurations.plist"), QStringLiteral("filler")}));

    // With room again the file is replaced whole.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler")));
    EXPECT_TRUE(SettingsFile::save(path, text, &error)) << error.toStdString();
    EXPECT_TRUE(contentOf(path) == text);
}

TEST(SettingsFile, SaveIntoAMissingFolderFails)
{
    TempHome home;
    QString error;
    EXPECT_FALSE(SettingsFile::save(home.file(QStringLiteral("missing/Configurations.plist")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed save must not create the folder on the way. Making the folder is left to the
    // caller.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("missing"))));
}

TEST(SettingsFile, CheckConvertsBetweenFlagsAndTexts)
{
    // A text becomes a flag. Only "1" and "true" count as yes, the word in any mix of upper and
    // lower case.
    for (const char *yes : {"1", "true", "TRUE", "True"})
        EXPECT_EQ(settingsCheck(QString::fromLatin1(yes)), QVariant(true)) << yes;
    // Any other text gives false and not an invalid value. Blanks are not trimmed, so " true" is
    // false, and so are "yes" and "2".
    for (const char *no : {"0", "yes", " true", "true ", "", "2"})
        EXPECT_EQ(settingsCheck(QString::fromLatin1(no)), QVariant(false)) << no;
    // The other direction: a flag becomes its lower-case word. The type of the argument decides
    // which way the conversion goes.
    EXPECT_EQ(settingsCheck(false), QVariant(QStringLiteral("false")));
    EXPECT_EQ(settingsCheck(true), QVariant(QStringLiteral("true")));
    // A number or an empty variant is neither a flag nor a text and gives an invalid variant,
    // which a caller can tell from false.
    EXPECT_FALSE(settingsCheck(5).isValid());
    EXPECT_FALSE(settingsCheck(QVariant()).isValid());
}

TEST(SettingsFile, NumbersReadTheirLeadingDecimalPart)
{
    EXPECT_EQ(settingsNumber("260"), 260);
    // The fraction is cut off, not rounded, so 1.9 gives 1 and -1.9 gives -1, both towards zero.
    EXPECT_EQ(settingsNumber("1.9"), 1);
    EXPECT_EQ(settingsNumber("-1.9"), -1);
    EXPECT_EQ(settingsNumber("12abc"), 12);
    // A text without leading digits gives 0, and so do an empty text and a lone sign. There is no
    // separate signal for a failed reading.
    EXPECT_EQ(settingsNumber("abc"), 0);
    EXPECT_EQ(settingsNumber(""), 0);
    EXPECT_EQ(settingsNumber("-"), 0);
    // Values beyond the range of int stop at its ends rather than wrapping round to the other
    // sign.
    EXPECT_EQ(settingsNumber("99999999999999999999"), INT_MAX);
    EXPECT_EQ(settingsNumber("-99999999999999999999"), INT_MIN);
}

TEST(SettingsFile, LongNumbersReadAsWholeNumbersHeldAtTheEndsOfInt)
{
    // 400 digits exceed even the range of a double, so a reading that went through floating point
    // would meet infinity here.
    const std::string nines(400, '9');
    // The cases mark the borders of the rule. 2147483647 fits and 2147483648 is held there;
    // leading zeros do not count towards the length; a plus sign and leading blanks are accepted.
    // A blank after the sign ends the number, so "- 5" is 0, and an exponent is not read, so
    // "1e15" is 1.
    const struct
    {
        std::string text;
        int expected;
    } cases[] = {
        {"1000000000000000", INT_MAX},
        {"999999999999999", INT_MAX},
        {"-1000000000000000", INT_MIN},
        {nines, INT_MAX},
        {"-" + nines, INT_MIN},
        {"-" + nines + ".5", INT_MIN},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483647", -2147483647},
        {"-2147483649", INT_MIN},
        {"000000000000000000000000000042", 42},
        {"+12", 12},
        {" 42x", 42},
        {"-0.5", 0},
        {".9", 0},
        {"1e15", 1},
        {"- 5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(settingsNumber(QString::fromStdString(c.text)), c.expected) << c.text.substr(0, 30);
}

// One entry of a file read over the start values, and what it leaves.
struct ReadCase
{
    // Borrowed, not copied: the text behind it must outlive the case.
    const char *entry;
    // Takes either a pointer to a member or a lambda. Flags come out as 0 or 1, so one int can
    // hold the expected value of both kinds of setting.
    std::function<int(const Settings &)> field;
    int expected;
};

TEST(SettingsFile, ReaderAppliesEachKeysRuleAndBounds)
{
    // Packs three fields into one number so that one case can check them together: left 100, top
    // 50 and width 1096 give 100501096. This stays unambiguous while the width is below 10000 and
    // the top lies between 0 and 99.
    const auto frame = [](const Settings &s) { return s.winLeft * 1000000 + s.winTop * 10000 + s.winWidth; };
    const auto entry = [](const char *key, const std::string &value) {
        return "<key>" + std::string(key) + "</key><integer>" + value + "</integer>";
    };
    // Numbers too long for a floating-point value to carry every digit.
    const std::string big = "1000000000000000", huge = "-" + std::string(400, '9');
    // The cases below refer to these strings by index and keep pointers into them, so the array
    // has to be declared first and its order must stay in step with theirs.
    const std::string longEntries[] = {
        entry("DisplayMode", big),   entry("DisplayMode", huge),  entry("MailClient", big),
        entry("MailClient", huge),   entry("SliderSizeM1", big),  entry("SliderSizeM2", huge),
        entry("KtFormatValue", big), entry("KtFormatValue", huge), entry("DefaultSort", big),
        entry("MainSepV", huge),     entry("PreviewSize", "-" + big),
        "<key>MainFrame</key><string>" + big + " " + huge + " " + big + " " + huge + "</string>",
    };
    // Bounds differ by key. DisplayMode is clamped, 7 to 2 and -3 to 0, but a MailClient above its
    // range falls back to 0, so 5 gives 0 and not 2. DefaultSort, MainSepV and PreviewSize stop
    // only at the ends of int. A frame with two numbers gets the minimum size 1096 by 680, and a
    // double blank counts as an empty part, which makes the top 0.
    const ReadCase cases[] = {
        {longEntries[0].c_str(), &Settings::displayMode, 2},
        {longEntries[1].c_str(), &Settings::displayMode, 0},
        {longEntries[2].c_str(), &Settings::mailClient, 0},
        {longEntries[3].c_str(), &Settings::mailClient, -1},
        {longEntries[4].c_str(), &Settings::sliderSizeM1, 512},
        {longEntries[5].c_str(), &Settings::sliderSizeM2, 212},
        {longEntries[6].c_str(), &Settings::ktFormatValue, 8},
        {longEntries[7].c_str(), &Settings::ktFormatValue, 0},
        {longEntries[8].c_str(), &Settings::defaultSort, INT_MAX},
        {longEntries[9].c_str(), &Settings::mainSepV, INT_MIN},
        {longEntries[10].c_str(), &Settings::previewSize, INT_MIN},
        // A frame is held within the largest extent a window may have.
        {longEntries[11].c_str(), &Settings::winLeft, SettingsBounds::MaxFrameExtent},
        {longEntries[11].c_str(), &Settings::winTop, -SettingsBounds::MaxFrameExtent},
        {longEntries[11].c_str(), &Settings::winWidth, SettingsBounds::MaxFrameExtent},
        {longEntries[11].c_str(), &Settings::winHeight, SettingsBounds::MinWindowHeight},
        {"<key>IconAndText</key><integer>01.0</integer>", &Settings::iconAndText, 1},
        {"<key>DisplayMode</key><integer>7</integer>", &Settings::displayMode, 2},
        {"<key>DisplayMode</key><integer>-3</integer>", &Settings::displayMode, 0},
        {"<key>DisplayMode</key><integer>1.9</integer>", &Settings::displayMode, 1},
        {"<key>DisplayMode</key><string>abc</string>", &Settings::displayMode, 0},
        {"<key>MailClient</key><integer>5</integer>", &Settings::mailClient, 0},
        {"<key>MailClient</key><integer>-4</integer>", &Settings::mailClient, -1},
        {"<key>MailClient</key><integer>2</integer>", &Settings::mailClient, 2},
        {"<key>SliderSizeM1</key><integer>10</integer>", &Settings::sliderSizeM1, 128},
        {"<key>SliderSizeM1</key><integer>999</integer>", &Settings::sliderSizeM1, 512},
        {"<key>SliderSizeM2</key><integer>100</integer>", &Settings::sliderSizeM2, 212},
        {"<key>SliderSizeM2</key><integer>600</integer>", &Settings::sliderSizeM2, 536},
        {"<key>KtFormatValue</key><integer>9</integer>", &Settings::ktFormatValue, 8},
        {"<key>KtFormatValue</key><integer>-1</integer>", &Settings::ktFormatValue, 0},
        {"<key>MainSepV</key><integer></integer>", &Settings::mainSepV, 0},
        {"<key>DefaultSort</key><integer>-12</integer>", &Settings::defaultSort, -12},
        {"<key>MainFrame</key><string>100 50</string>", frame, 100 * 1000000 + 50 * 10000 + 1096},
        {"<key>MainFrame</key><string>100 50</string>", &Settings::winHeight, 680},
        {"<key>MainFrame</key><string>100  50 1500 900</string>", &Settings::winTop, 0},
        // Flags from every kind of value.
        {"<key>IconAndText</key><integer>1</integer>", &Settings::iconAndText, 1},
        {"<key>IconAndText</key><integer>2</integer>", &Settings::iconAndText, 0},
        {"<key>IconAndText</key><string>TRUE</string>", &Settings::iconAndText, 1},
        {"<key>DelFilesInScanFolder</key><string>yes</string>", &Settings::delFilesInScanFolder, 0},
        {"<key>DelFilesInScanFolder</key><false/>", &Settings::delFilesInScanFolder, 0},
        {"<key>SearchAll</key><true/>", &Settings::searchAll, 1},
        // A text wins over other values of the same entry.
        {"<key>DefaultSort</key><integer>3</integer><string>5</string>", &Settings::defaultSort, 5},
        {"<key>UseDefaultDBPath</key><true/><false/>", &Settings::useDefaultDBPath, 0},
        // Unknown keys and entries without a value change nothing.
        {"<key>DefaultSortX</key><integer>4</integer>", &Settings::defaultSort, 1},
        {"<key>DefaultSort</key>", &Settings::defaultSort, 1},
        {"<key>DefaultSort</key><date>2024-01-01T00:00:00Z</date>", &Settings::defaultSort, 1},
    };
    for (const ReadCase &c : cases) {
        // Fresh start values for each case, so nothing carries over. For the cases that must
        // change nothing, the expected number is the start value itself, such as 1 for
        // defaultSort.
        Settings s = startSettings();
        SettingsFile::read(fileOf(QString::fromUtf8(c.entry)), s);
        EXPECT_EQ(c.field(s), c.expected) << c.entry;
    }
}

TEST(SettingsFile, ReaderAppliesTextAndPathRules)
{
    Settings s = startSettings();
    // These two get values before the read, because the file gives them empty texts and the test
    // must see whether the old value is kept or wiped.
    s.lastOpenDB = QStringLiteral("Kept.vellumrydb");
    s.dbPath = QStringLiteral("/kept");
    SettingsFile::read(fileOf(QStringLiteral(
                           "<key>ExportFormat</key><string></string>"
                           "<key>LastOpenDB</key><string></string>"
                           "<key>DBPath</key><string></string>"
                           "<key>ScanPath</key><string>Macintosh HD:Users:zoë:Scans/2024</string>"
                           "<key>ScanAppPath</key><string>/opt/scan:er/bin</string>"
                           "<key>PreviewOption</key><string>true,false</string>"
                           "<key>Currency</key><string>CHF,eur,EURO,USD,chf,</string>")),
                       s);
    // An empty export format is a valid choice and replaces the start value, whereas an empty
    // database name or folder below leaves what was there.
    EXPECT_EQ(s.exportFormat, QString());
    EXPECT_EQ(s.lastOpenDB, QStringLiteral("Kept.vellumrydb"));
    EXPECT_EQ(s.dbPath, QStringLiteral("/kept"));
    // A path in the old volume form loses its volume name and swaps its separators: "Macintosh
    // HD:Users:zoë:Scans/2024" becomes "/Users/zoë/Scans:2024", the slash inside the folder name
    // turning into a colon.
    EXPECT_EQ(s.scanPath, QStringLiteral("/Users/zoë/Scans:2024"));
    // A path that already begins with a slash is taken unchanged, colon included.
    EXPECT_EQ(s.scanAppPath, QStringLiteral("/opt/scan:er/bin"));
    // Options missing from a short list become false. They do not keep their earlier values.
    EXPECT_EQ(s.previewOption, (std::array<bool, 5>{true, false, false, false, false}));
    // "eur" and "chf" are dropped for their lower case, "EURO" for its length and the last part
    // for being empty. Nothing is converted to upper case.
    EXPECT_EQ(s.currency, (QStringList{"CHF", "USD"}));

    // A remembered name that is not a bare file name is not taken; a
    // relative path gives no path at all.
    Settings t = startSettings();
    // A path is set beforehand to show that a relative one clears it, unlike an empty DBPath,
    // which keeps the old value.
    t.scanPath = QStringLiteral("/before");
    SettingsFile::read(fileOf(QStringLiteral("<key>LastOpenDB</key><string>../../x.vellumrydb</string>"
                                             "<key>ScanPath</key><string>relative/folder</string>")),
                       t);
    EXPECT_EQ(t.lastOpenDB, QString());
    EXPECT_EQ(t.scanPath, QString());
}

// The remembered name is joined to the database folder: it must stay a file
// of that folder. An archive with an empty base name (".vellumrydb", hidden
// by its dot) is taken, so that the opening can give it a visible name.
TEST(SettingsFile, RememberedDatabaseNameMustStayAFileOfTheFolder)
{
    const struct
    {
        // Raw markup for the value, so "&#10;" reaches the reader as a line feed and "&amp;" as a
        // plain "&".
        const char *stored;
        // The cases refuse separators, control characters and names that begin with a dot, apart
        // from those starting with the archive ending itself in any letter case. Dots within a
        // name are harmless, so "x..y.vellumrydb" is taken, and so is a name that starts with
        // blanks.
        bool taken;
    } cases[] = {
        {".x.vellumrydb", false},
        {"..", false},
        {".", false},
        {"..vellumrydb", false},
        {". .vellumrydb", false},
        {"./.vellumrydb", false},
        {".vellumrydb/../x.vellumrydb", false},
        {"../.vellumrydb", false},
        {".vellumrydb&#10;", false},
        {"sub/x.vellumrydb", false},
        {"x&#10;y.vellumrydb", false},
        {"x&#127;.vellumrydb", false},
        {"Ménage 2024 &amp; co.vellumrydb", true},
        {"x..y.vellumrydb", true},
        {".vellumrydb", true},
        {".VellumryDB", true},
        {".vellumrydb.old", true},
        {"   .vellumrydb", true},
    };
    for (const auto &c : cases) {
        Settings s = startSettings();
        SettingsFile::read(fileOf(QStringLiteral("<key>LastOpenDB</key><string>%1</string>").arg(QString::fromUtf8(c.stored))), s);
        // The start value of the name is empty, so a non-empty one after the read means that the
        // stored name was taken.
        EXPECT_EQ(!s.lastOpenDB.isEmpty(), c.taken) << c.stored;
    }
}

TEST(SettingsFile, LaterEntriesOfOneKeyWin)
{
    Settings s = startSettings();
    const SettingsReadResult result = SettingsFile::read(
        fileOf(QStringLiteral("<key>DefaultSort</key><integer>3</integer>"
                              "<key>Currency</key><string>CHF</string>"
                              "<key>DefaultSort</key><integer>4</integer>"
                              "<key>ExportFormat</key><string>a</string>"
                              "<key>ExportFormat</key><string>b</string>"
                              "<key>Currency</key><string>EUR,CHF</string>")),
        s);
    // Repeated entries are counted one by one, so this is the number of entries read and not of
    // different keys.
    EXPECT_EQ(result.entries, 6);
    // Single values are overwritten in file order, 3 and then 4. The currency list instead
    // collects codes across its entries and leaves out the CHF that comes again.
    EXPECT_EQ(s.defaultSort, 4);
    EXPECT_EQ(s.exportFormat, QStringLiteral("b"));
    // Both currency lists are offered to the pop-up.
    EXPECT_EQ(s.currency, (QStringList{"CHF", "EUR"}));
}

TEST(SettingsFile, EmptyFileLeavesEveryStartValue)
{
    // An empty file and one of blanks alone count as well formed with no entries, so a first start
    // can be told from a damaged file.
    for (const QByteArray &text : {QByteArray(), QByteArray("\n  \n")}) {
        Settings s = startSettings();
        const SettingsReadResult result = SettingsFile::read(text, s);
        EXPECT_EQ(result.entries, 0);
        EXPECT_TRUE(result.wellFormed);
        EXPECT_TRUE(s == startSettings());
    }
}

TEST(SettingsFile, TextThatBreaksOffKeepsWhatCameBefore)
{
    // A hand-edited file whose text value lost its end tag: the entries
    // before it stand.
    Settings s = startSettings();
    const SettingsReadResult result = SettingsFile::read(
        fileOf(QStringLiteral("<key>DefaultSort</key><integer>4</integer>"
                              "<key>ExportFormat</key><string>a b</strin>"
                              "<key>DefaultSortScan</key><integer>7</integer>")),
        s);
    EXPECT_FALSE(result.wellFormed);
    EXPECT_FALSE(result.error.isEmpty());
    // Only the entry before the break is counted. The one whose text has no end is not applied,
    // and reading does not resume after it, so DefaultSortScan keeps its start value 0 instead of
    // 7.
    EXPECT_EQ(result.entries, 1);
    EXPECT_EQ(s.defaultSort, 4);
    EXPECT_EQ(s.exportFormat, QStringLiteral("myExport-#SU-#RF-"));
    EXPECT_EQ(s.defaultSortScan, 0);

    Settings t = startSettings();
    // Text without any markup is an error, in contrast to the empty file, yet it leaves the
    // settings untouched just the same.
    EXPECT_FALSE(SettingsFile::read("not a property list", t).wellFormed);
    EXPECT_TRUE(t == startSettings());

    // A file cut off inside a value.
    Settings u = startSettings();
    const SettingsReadResult cut = SettingsFile::read("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                      "<plist version=\"1.0\">\n<dict>\n"
                                                      "<key>DefaultSort</key><integer>4</integer>"
                                                      "<key>ExportFormat</key><string>R&D",
                                                      u);
    EXPECT_FALSE(cut.wellFormed);
    EXPECT_EQ(u.defaultSort, 4);
    // The piece "R&D" read before the end of the data is thrown away: a value counts only once its
    // end tag has been seen.
    EXPECT_EQ(u.exportFormat, QStringLiteral("myExport-#SU-#RF-"));
}

TEST(SettingsFile, TextsThatEarlierWritersLeftUnescapedReadAsTheyStand)
{
    // The four kinds together, the bare "&" in the first entry, after a
    // comment that itself holds a "<string>".
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!--Tervox Software configuration file-->\n<!-- old <string> -->\n"
                            "<plist version=\"1.0\">\n<dict>\n"
                            "  <key>ExportSettings</key>\n  <string>R&D</string>\n"
                            "  <key>ExportFormat</key>\n  <string>a<b</string>\n"
                            "  <key>DBSyncPath</key>\n  <string>&amp;</string>\n"
                            "  <key>LastIndexUpdate</key>\n  <string>&#13;</string>\n"
                            "  <key>DefaultSort</key>\n  <integer>4</integer>\n"
                            "</dict>\n</plist>\n";
    Settings s = startSettings();
    const SettingsReadResult result = SettingsFile::read(file, s);
    EXPECT_TRUE(result.wellFormed) << result.error.toStdString();
    // Five entries, so the "<string>" inside the comment was not mistaken for a value and the bare
    // characters swallowed none of the entries that follow.
    EXPECT_EQ(result.entries, 5);
    EXPECT_EQ(s.exportSettings, QStringLiteral("R&D"));
    EXPECT_EQ(s.exportFormat, QStringLiteral("a<b"));
    EXPECT_EQ(s.dbSyncPath, QStringLiteral("&"));
    // A carriage return given as a reference stays one, which is what allows compose to write it
    // that way.
    EXPECT_EQ(s.lastIndexUpdate, QStringLiteral("\r"));
    EXPECT_EQ(s.defaultSort, 4);

    // One value at a time, each followed by an entry that must still be read.
    const struct
    {
        // Goes between the string tags as it stands, without escaping.
        const char *stored;
        // What the reader must make of it. Valid references, proper comments and CDATA sections
        // get their XML meaning; unknown or impossible references such as "&foo;" and "&#0;" stay
        // as text. So does "<!-- a -- b -->", which is not a proper comment, and stray control
        // characters are dropped.
        const char *read;
    } cases[] = {
        {"5 < 6 && 7 > 3", "5 < 6 && 7 > 3"},
        {"<b>bold</b> <br/>", "<b>bold</b> <br/>"},
        {"a</key><key>DefaultSort</key>b", "a</key><key>DefaultSort</key>b"},
        {"a]]>b", "a]]>b"},
        {"&foo; &#0; &#xD800; &#; &#x; &", "&foo; &#0; &#xD800; &#; &#x; &"},
        {"&lt;&gt;&quot;&apos;&#x41;&#233;&#x1F600;", "<>\"'Aé\U0001F600"},
        {"ü&ü<ü", "ü&ü<ü"},
        {"x<!-- note -->y", "xy"},
        {"<![CDATA[a<b&c</string>]]>", "a<b&c</string>"},
        {"<? yes ?> <?xml v?> <!-- a -- b -->", "<? yes ?> <?xml v?> <!-- a -- b -->"},
        {"raw\rreturn", "raw\rreturn"},
        {"control\x01\x1f gone", "control gone"},
        {"", ""},
    };
    for (const auto &c : cases) {
        Settings t = startSettings();
        const SettingsReadResult one = SettingsFile::read(
            fileOf(QStringLiteral("<key>ExportFormat</key><string>%1</string><key>DefaultSort</key><integer>4</integer>")
                       .arg(QString::fromUtf8(c.stored))),
            t);
        EXPECT_TRUE(one.wellFormed) << c.stored << ": " << one.error.toStdString();
        EXPECT_EQ(t.exportFormat, QString::fromUtf8(c.read)) << c.stored;
        // The entry after the text shows that the value ended at its real end tag. With
        // "a</key><key>DefaultSort</key>b" it also shows that tags inside the text are not taken
        // for entries.
        EXPECT_EQ(t.defaultSort, 4) << c.stored;
    }
}

TEST(SettingsFile, HiddenPaneAndItsSizingFlagDependOnTheirOrder)
{
    struct Case
    {
        const char *entries;
        // The last flag is the reader's separate request to restore the stored pane height. An
        // entry that is false, for either key, raises it, and a later AutoResizingPreview of true
        // takes it back.
        bool show, autoResizing, restoreSize;
    };
    const Case cases[] = {
        {"", true, true, false},
        {"<key>AutoResizingPreview</key><false/>", true, false, true},
        {"<key>ShowPreview</key><false/>", false, true, true},
        {"<key>ShowPreview</key><true/>", true, true, false},
        {"<key>AutoResizingPreview</key><false/><key>ShowPreview</key><false/>", false, false, true},
        // After the hide step the flag holds only until the pane has slid away.
        {"<key>ShowPreview</key><false/><key>AutoResizingPreview</key><false/>", false, true, true},
        {"<key>ShowPreview</key><false/><key>AutoResizingPreview</key><true/>", false, true, false},
    };
    for (const Case &c : cases) {
        // Both pane flags start as true with no restore request, as the case without entries
        // confirms.
        Settings s = startSettings();
        const SettingsReadResult result = SettingsFile::read(fileOf(QString::fromLatin1(c.entries)), s);
        EXPECT_EQ(s.showPreview, c.show) << c.entries;
        // Sizing flag false and then hidden gives false, but hidden first and then false gives
        // true. The same two entries mean different things in the two orders, so neither the
        // reader nor compose may reorder them.
        EXPECT_EQ(s.autoResizingPreview, c.autoResizing) << c.entries;
        EXPECT_EQ(result.restorePreviewSize, c.restoreSize) << c.entries;
    }
}

TEST(SettingsFile, StartValuesBeforeTheFileIsRead)
{
    // These values are what a user gets for any key absent from the file, so changing one changes
    // the behaviour of existing files that lack the key.
    const Settings s = startSettings();
    EXPECT_EQ(s.mainSepV, 260);
    EXPECT_EQ(s.exportFormat, QStringLiteral("myExport-#SU-#RF-"));
    EXPECT_TRUE(s.previewOption[0]);
    EXPECT_FALSE(s.previewOption[1]);
    EXPECT_EQ(s.defaultSort, 1);
    EXPECT_EQ(s.firstDayOfWeek, 1);
    EXPECT_TRUE(s.delFilesInScanFolder && s.inverseSortDirection && s.selectFirstFile
                && s.keepEnteredData && s.useSystemShare && s.autoFitToPrint && s.dataAnalysis);
    EXPECT_FALSE(s.inverseSortDirectionScan || s.iconAndText || s.showDBName || s.use4Digits);
    EXPECT_EQ(s.displayMode, 0);
    EXPECT_EQ(s.previewSize, 0);
}

TEST(SettingsFrame, DefaultFrameForScreenSizes)
{
    struct Case
    {
        QRect area, frame;
        bool zoomed;
    };
    const Case cases[] = {
        {QRect(0, 25, 1440, 875), QRect(50, 87, 1340, 750), false},
        {QRect(0, 25, 1280, 775), QRect(50, 87, 1180, 650), true},
        {QRect(0, 25, 2560, 1415), QRect(380, 192, 1800, 1080), false},
        {QRect(0, 0, 1920, 1080), QRect(60, 50, 1800, 980), false},
    };
    for (const Case &c : cases) {
        // The frame is centred in the area and its size capped at 1800 by 1080. For the 2560 by
        // 1415 area, left is (2560 - 1800) / 2 = 380 and top is 25 + (1415 - 1080) / 2 = 192, the
        // half pixel being cut off.
        const QRect frame = settingsDefaultFrame(c.area);
        EXPECT_EQ(frame, c.frame);
        // Of these frames only the one of 1180 by 650 asks for a zoomed window.
        EXPECT_EQ(settingsDefaultZoom(frame), c.zoomed);
        Settings s;
        // The start defaults must carry exactly this frame and zoom flag, so the two ways of
        // getting them cannot drift apart.
        applyStartDefaults(s, c.area);
        EXPECT_EQ(QRect(s.winLeft, s.winTop, s.winWidth, s.winHeight), c.frame);
        EXPECT_EQ(s.mainMax, c.zoomed);
    }
}

TEST(SettingsFrame, RememberedFrameIsBroughtOntoAScreen)
{
    // Covers x from 0 to 1439 and y from 25 to 899. Its position in the list matters as well:
    // frames that fit nowhere are centred on the first screen given.
    const QRect main(0, 25, 1440, 875);
    const QRect left(-1920, 0, 1920, 1080);
    // Shown by the second screen.
    const QRect onLeft(-1800, 100, 1400, 900);
    // The frame lies wholly within the second screen, from x -1800 to -401 and y 100 to 999, so it
    // is returned unchanged.
    EXPECT_EQ(settingsPlaceFrame(onLeft, {main, left}), onLeft);
    // Across both screens, part of it on neither: centred on the first.
    EXPECT_EQ(settingsPlaceFrame(QRect(-1200, 100, 1400, 900), {main, left}), QRect(20, 25, 1400, 875));
    // Above that screen's area: not shown, so centred on the first screen.
    EXPECT_EQ(settingsPlaceFrame(QRect(-1200, -10, 1400, 800), {main, left}), QRect(20, 62, 1400, 800));
    // Starting beyond every screen's right edge.
    EXPECT_EQ(settingsPlaceFrame(QRect(5000, 100, 1200, 700), {main, left}), QRect(120, 112, 1200, 700));
    // Larger than every screen: cut to the first screen, never below the
    // window's minimum size.
    EXPECT_EQ(settingsPlaceFrame(QRect(0, 30, 3000, 2000), {main}), QRect(0, 25, 1440, 875));
    // The minimum size of 1096 by 680 wins over a screen of 1024 by 600. The frame then starts at
    // the screen's corner, as centring it would push its left edge to -36, out of reach.
    EXPECT_EQ(settingsPlaceFrame(QRect(0, 30, 3000, 2000), {QRect(0, 0, 1024, 600)}), QRect(0, 0, 1096, 680));
    // The largest frame a file can give.
    const int most = SettingsBounds::MaxFrameExtent;
    // These are the extremes that the reader lets through, so the arithmetic on edges has to cope
    // with them without overflowing.
    EXPECT_EQ(settingsPlaceFrame(QRect(most, -most, most, most), {main, left}), main);
    // Every edge must lie on the screen: one reaching past the right or the
    // bottom edge of the screen it starts on (a screen since detached, or a
    // smaller one) is centred on the first screen.
    EXPECT_EQ(settingsPlaceFrame(QRect(600, 100, 1300, 700), {main}), QRect(70, 112, 1300, 700));
    // Here the bottom edge is the one that reaches out, 300 + 700 = 1000 against 900. Centring
    // gives left (1440 - 1300) / 2 = 70 and top 25 + (875 - 700) / 2 = 112.
    EXPECT_EQ(settingsPlaceFrame(QRect(100, 300, 1300, 700), {main}), QRect(70, 112, 1300, 700));
    // Touching the edges is still inside: 140 + 1300 = 1440 and 200 + 700 = 900, so the frame
    // stays where it was.
    EXPECT_EQ(settingsPlaceFrame(QRect(140, 200, 1300, 700), {main}), QRect(140, 200, 1300, 700));
}

TEST(SettingsFrame, RestoredPaneLeavesTheSourceListItsPlace)
{
    // The arguments are the stored pane height, the window height and the top of the source list.
    // A stored height of 0 is raised to 18, so the pane does not vanish.
    SettingsPreviewPlacement p = settingsPlacePreview(0, 978, 75);
    EXPECT_EQ(p.height, 18);
    // The pane sits above a strip of 24 at the bottom of the window: 978 - 18 - 24 = 936, which
    // leaves 936 - 75 = 861 for the list.
    EXPECT_EQ(p.top, 978 - 18 - 24);
    EXPECT_EQ(p.maxPreviewHeight, 658);
    EXPECT_EQ(p.listHeight, p.top - 75);

    p = settingsPlacePreview(300, 978, 75);
    EXPECT_EQ(p.height, 300);
    // 978 - 300 - 24 = 654, and the list gets 654 - 75 = 579.
    EXPECT_EQ(p.top, 654);
    EXPECT_EQ(p.listHeight, 579);

    // A stored height close to the window's own height.
    p = settingsPlacePreview(970, 978, 75);
    // The pane is cut to the room between list top and bottom strip, 978 - 24 - 75 = 879, so the
    // list shrinks to 0 but not below. A negative height would be the result of using 970 as
    // stored.
    EXPECT_EQ(p.height, 978 - 24 - 75);
    EXPECT_EQ(p.listHeight, 0);
    p = settingsPlacePreview(100000, 978, 75);
    // However large the stored number is, the list height must not turn negative.
    EXPECT_GE(p.listHeight, 0);
}

TEST(SettingsCurrency, CodesAreAddedOnceInUpperCase)
{
    QList<SettingsCurrencyRow> rows{{QStringLiteral("CHF"), {}, false}};
    // CHF is already in the rows and EUR comes twice, yet each appears once in the result. "usd"
    // is not converted but left out, as are "EURO" and the empty text.
    settingsAddCurrencyCodes(rows, {"EUR", "chf", "usd", "EURO", "", "GBP", "EUR"});
    // Added after the codes, these two rows are no currencies: one is empty with its flag set, the
    // other has a longer label. Reading the codes back has to pass over both, or they would end up
    // in the stored list.
    rows.append({{}, {}, true});
    rows.append({QStringLiteral("Autres"), QStringLiteral("WinPrefs"), false});
    EXPECT_EQ(settingsCurrencyCodes(rows), (QStringList{"CHF", "EUR", "GBP"}));
}
