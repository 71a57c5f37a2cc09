// Text lookup, built-in French wordings, translation tables and placeholders.

#include "doclist/DocListTexts.h"
#include "store/BackupTexts.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Restores the language that follows the system after each test.
class LanguagesTest : public ::testing::Test
{
protected:
    // The forced language is shared by the whole process. Without this reset, a test that ends on
    // DE would decide what the next one reads.
    void TearDown() override { Languages::setLanguage(QString()); }
};

// Reads the table from the source tree, not from the program's resources, so that the two can be
// compared. The code becomes the file name and is given in lower case: en reads en.tsv. A file
// that cannot be opened is reported, and parsing goes on with no content.
QHash<QString, QString> readShippedTable(const QString &code)
{
    QFile file(QStringLiteral(VELLUMRY_SOURCE_DIR "/src/texts/lang/%1.tsv").arg(code));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QStringList errors;
    const auto table = Languages::parseTable(QString::fromUtf8(file.readAll()), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    return table;
}

// The placeholders a wording carries, with their counts.
QMap<QString, int> placeholders(const QString &text)
{
    // Markers that do not occur are left out, so two texts compare equal when they carry the same
    // markers equally often, wherever these stand. "$$ of $$" gives one entry with the count 2.
    // QString::count also counts overlapping matches, so "$$$" would give 2 as well.
    QMap<QString, int> found;
    for (const QString &marker : {QStringLiteral("$$"), QStringLiteral("##"), QStringLiteral("xxx"),
                                 QStringLiteral("USD")})
        if (const int n = int(text.count(marker)))
            found[marker] = n;
    return found;
}

} // namespace

TEST_F(LanguagesTest, FrenchWordingsAreExact)
{
    // Must come before the table below: its accessors are called while the array is built, and
    // they read the language in use at that moment.
    Languages::setLanguage(QStringLiteral("FR"));
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {Languages::Cons_About(), QStringLiteral("A propos de Tervox Vellumry")},
        {Languages::Cons_HelpItem(), QString::fromUtf8("Guide de l\u2019utilisateur")},
        {Languages::Cons_Export(), QString::fromUtf8("Exporter\u2026")},
        {Languages::Cons_Backup(), QStringLiteral("Backup...")},
        {Languages::Cons_Preferences(), QString::fromUtf8("Pr\u00e9f\u00e9rences...")},
        {Languages::Cons_EditM(), QString::fromUtf8("\u00c9dition")},
        {Languages::Cons_BackupError(),
         QString::fromUtf8("Une erreur s'est produite lors de la sauvegarde!\r"
                           "Veuillez v\u00e9rifier que vous poss\u00e9dez les droits d'\u00e9criture \u00e0 cet emplacement.")},
        {Languages::Cons_PersoExport(),
         QString::fromUtf8("Cr\u00e9ez votre propre nom de fichier avec les commandes de substitution suivantes\u00a0: "
                           "#SU, #RF, #FN, #FO ou la date du document avec #DD, #MM, #YY et #YYYY.")},
        {Languages::Cons_RestoreError1(),
         QString::fromUtf8("le fichier s\u00e9lectionn\u00e9 ne correspond pas \u00e0 une base de donn\u00e9es 'Tervox Vellumry\u2019. "
                           "Veuillez s\u00e9lectionner un fichier cr\u00e9\u00e9 \u00e0 partir de la commande 'Backup'.")},
        {Languages::Cons_ConfirmDelAll(),
         QString::fromUtf8("Voulez-vous r\u00e9ellement supprimer les $$ enregistrements s\u00e9lectionn\u00e9s ?")},
        {Languages::Cons_Caution(), QString::fromUtf8("ATTENTION: Cette action est irr\u00e9versible !")},
        {Languages::Cons_ConfirmDelTAGMsg(), QString::fromUtf8("Ce TAG sera supprim\u00e9 de tous les documents!")},
        {Languages::Cons_DelTag(), QStringLiteral("Supprimer ce TAG...")},
        {Languages::Cons_PrintCriteria(), QString::fromUtf8("Liste des documents selon les crit\u00e8res suivants :")},
        {Languages::Cons_DragExport(), QStringLiteral("Exportation par Drag & Drop:")},
        {Languages::Cons_DBIndexTitle(), QString::fromUtf8("Indexation de la base de donn\u00e9es.")},
        {Languages::Cons_DocIndex(), QStringLiteral("Reindexer tous les documents pdf")},
        {Languages::Cons_ToCancel(), QString::fromUtf8("\u00c0 r\u00e9silier avant le")},
        {Languages::Cons_Lang(), QStringLiteral("FR")},
        {Languages::Cons_Page(), QStringLiteral("Document")},
    };
    // Compared as std::string so that a failure prints readable text.
    for (const auto &c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString());
}

TEST_F(LanguagesTest, BuiltInTableIsWellFormed)
{
    const auto &texts = Languages::builtInTexts();
    // The exact size makes a text that drops out of the list, or slips into it, show up. Adding or
    // removing a text means changing this number.
    EXPECT_EQ(texts.size(), 224);
    QSet<QString> keys;
    int withLineBreak = 0;
    for (const auto &t : texts) {
        EXPECT_TRUE(t.key.startsWith(QStringLiteral("Languages.Cons_"))) << t.key.toStdString();
        // Wordings are found by key, so a second entry with the same key would leave it open which
        // French text counts.
        EXPECT_FALSE(keys.contains(t.key)) << "twice: " << t.key.toStdString();
        keys.insert(t.key);
        EXPECT_FALSE(t.french.isEmpty());
        EXPECT_EQ(t.french, t.french.trimmed()) << t.key.toStdString();
        // A line break inside a wording is stored as a carriage return; forDisplay() turns it into
        // a line feed when the text is shown.
        EXPECT_FALSE(t.french.contains(QLatin1Char('\n'))) << t.key.toStdString();
        for (const QChar c : {QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('|')})
            EXPECT_FALSE(t.french.contains(c)) << t.key.toStdString();
        if (t.french.contains(QLatin1Char('\r')))
            ++withLineBreak;
    }
    EXPECT_EQ(withLineBreak, 1); // only the backup error has two lines
}

// Texts are declared in the folders that show them; each enters the list
// while the program starts, also when the program never calls it (this one
// calls no text of the source list or of filing).
TEST_F(LanguagesTest, UncalledTextsAreListed)
{
    QHash<QString, QString> french;
    for (const auto &t : Languages::builtInTexts())
        french.insert(t.key, t.french);
    const struct {
        const char *key;
        QString french;
    } cases[] = {
        {"Languages.Cons_NewFolder", QStringLiteral("Nouveau dossier")},
        {"Languages.Cons_PreviewError1",
         QString::fromUtf8("Aucun aper\u00e7u ne sera cr\u00e9\u00e9 pour cet enregistrement.")},
    };
    for (const auto &c : cases) {
        // Stops the test here, because value() on a missing key would return an empty string and
        // the comparison would hide the real cause.
        ASSERT_TRUE(french.contains(QLatin1String(c.key))) << c.key;
        EXPECT_EQ(french.value(QLatin1String(c.key)).toStdString(), c.french.toStdString()) << c.key;
    }
}

// Every accessor declared in a folder's texts header ("…Texts.h") has its
// definition: a declared text without one would only fail once called.
TEST_F(LanguagesTest, EveryDeclaredTextIsDefined)
{
    QSet<QString> listed;
    for (const auto &t : Languages::builtInTexts())
        listed.insert(t.key);
    // With MultilineOption the caret matches at the start of each line, so an indented declaration
    // is not seen. The name is captured without its return type: "QString Cons_File(const QString
    // &language" yields Cons_File, which becomes the key Languages.Cons_File below.
    const QRegularExpression declaration(QStringLiteral("^QString (Cons_\\w+)\\(const QString &language"),
                                         QRegularExpression::MultilineOption);
    QSet<QString> declared;
    QDirIterator it(QStringLiteral(VELLUMRY_SOURCE_DIR "/src"), {QStringLiteral("*Texts.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = declaration.globalMatch(text); m.hasNext();) {
            const QString key = QStringLiteral("Languages.") + m.next().captured(1);
            // Reported per text, together with the header that declares it; the set comparison at
            // the end could not tell which file is concerned.
            EXPECT_TRUE(listed.contains(key)) << key.toStdString() << " in " << file.fileName().toStdString();
            EXPECT_FALSE(declared.contains(key)) << "declared twice: " << key.toStdString();
            declared.insert(key);
        }
    }
    // Closes the other direction: a listed text that no header declares in the expected form fails
    // here, although the loop never met it.
    EXPECT_EQ(declared, listed);
}

TEST_F(LanguagesTest, LanguageInUseSelectsTheTable)
{
    Languages::setLanguage(QStringLiteral("EN"));
    EXPECT_EQ(Languages::currentLanguage(), QStringLiteral("EN"));
    EXPECT_EQ(Languages::Cons_Lang(), QStringLiteral("EN"));
    EXPECT_EQ(Languages::Cons_File(), QStringLiteral("File"));
    // The line break has to survive translation, so the English wording carries one carriage
    // return like the French one.
    EXPECT_EQ(Languages::Cons_BackupError().count(QLatin1Char('\r')), 1);

    Languages::setLanguage(QStringLiteral("DE"));
    EXPECT_EQ(Languages::Cons_Lang(), QStringLiteral("DE"));
    EXPECT_EQ(Languages::Cons_File(), QStringLiteral("Datei"));

    Languages::setLanguage(QStringLiteral("FR"));
    EXPECT_EQ(Languages::Cons_Lang(), QStringLiteral("FR"));
    EXPECT_EQ(Languages::Cons_File(), QStringLiteral("Fichier"));

    // An explicit code wins over the language in use; unknown codes give French.
    EXPECT_EQ(Languages::Cons_File(QStringLiteral("DE")), QStringLiteral("Datei"));
    // FR is still the language in use, so "File" can only come from the argument. It also shows
    // that a lower-case code selects the same table as an upper-case one.
    EXPECT_EQ(Languages::Cons_File(QStringLiteral("en")), QStringLiteral("File"));
    EXPECT_EQ(Languages::Cons_File(QStringLiteral("IT")), QStringLiteral("Fichier"));

    // An unknown forced code falls back to following the system.
    Languages::setLanguage(QStringLiteral("XX"));
    // Both sides start from the system's own language list, so the check holds on a machine with
    // any locale.
    EXPECT_EQ(Languages::currentLanguage(), Languages::languageFor(QLocale::system().uiLanguages()));
}

TEST_F(LanguagesTest, SystemLanguageChoice)
{
    // The list is read in order of preference, and the region after "-" or "_" does not count. For
    // it-IT, de_DE the first entry has no table and is passed over, and the second gives DE. For
    // fr-CA, en the answer is FR although English follows, so French is a real match and not just
    // the default. An empty list, or one without a known language, ends in FR.
    const struct {
        QStringList ui;
        const char *code;
    } cases[] = {
        {{}, "FR"},
        {{QStringLiteral("C")}, "FR"},
        {{QStringLiteral("en-US"), QStringLiteral("en")}, "EN"},
        {{QStringLiteral("de-CH")}, "DE"},
        {{QStringLiteral("fr-CA"), QStringLiteral("en")}, "FR"},
        {{QStringLiteral("it-IT"), QStringLiteral("de_DE")}, "DE"},
        {{QStringLiteral("es-ES")}, "FR"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Languages::languageFor(c.ui).toStdString(), c.code) << c.ui.join(',').toStdString();
}

// Run by ctest a second time with LANG=en_US.UTF-8 and no override.
TEST_F(LanguagesTest, FollowsSystemLocale)
{
    // Set by the run that also fixes the locale. In other runs the system language is not known in
    // advance, so there is nothing to compare with and the test is skipped.
    const QString expected = qEnvironmentVariable("VELLUMRY_EXPECT_LANG");
    if (expected.isEmpty())
        GTEST_SKIP() << "only under a set locale";
    // No setLanguage() call comes before this: a forced code would hide the choice made from the
    // system. When other tests run first in the same process, their TearDown has to have dropped
    // the forced code.
    EXPECT_EQ(Languages::currentLanguage(), expected);
    EXPECT_EQ(Languages::Cons_Lang(), expected);
}

TEST_F(LanguagesTest, MissingWordingFallsBackToFrench)
{
    Languages::setLanguage(QStringLiteral("DE"));
    // The second argument is the French default handed in by the caller; it is the answer when the
    // table has no such key.
    EXPECT_EQ(Languages::lookup(QStringLiteral("Nowhere.Cons_Nothing"), QStringLiteral("Rien")),
              QStringLiteral("Rien"));

    // A window text and a control-level text of the same name: each key is
    // looked up on its own, so a table with only the window's key leaves the
    // control's caption in French.
    Languages::addTranslations(QStringLiteral("DE"),
                               {{QStringLiteral("WinTest.Cons_FolderType"), QStringLiteral("Unterordner je Typ")}});
    const QString fr = QStringLiteral("Sous-dossier par type de document");
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTest.Cons_FolderType"), fr), QStringLiteral("Unterordner je Typ"));
    // The longer key is not shortened to WinTest.Cons_FolderType, although that one now has a
    // German wording.
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTest.RadioFolder.Cons_FolderType"), fr), fr);
    Languages::addTranslations(QStringLiteral("DE"), {{QStringLiteral("WinTest.RadioFolder.Cons_FolderType"),
                                                       QStringLiteral("Unterordner je Typ")}});
    // The same lookup gave French just before, so a fallback must not be remembered: a table may
    // gain a key after it was first asked for.
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTest.RadioFolder.Cons_FolderType"), fr),
              QStringLiteral("Unterordner je Typ"));

    // A wording stored empty is returned empty (not replaced by French).
    Languages::addTranslations(QStringLiteral("DE"), {{QStringLiteral("WinTest.Cons_Empty"), QString()}});
    // The presence of the key decides, not its content, so "Vide" would come back only if the key
    // were absent. QString treats null and empty as equal, so this does not tell the two apart.
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTest.Cons_Empty"), QStringLiteral("Vide")), QString());
}

TEST_F(LanguagesTest, WindowsShipTheirOwnTables)
{
    const QString fr = QStringLiteral("Fen\u00eatre de test");
    // The language is passed as the third argument, so the result does not depend on the language
    // in use.
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTextTest.Cons_Title"), fr, QStringLiteral("EN")),
              QStringLiteral("Test window"));
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTextTest.Cons_Title"), fr, QStringLiteral("DE")),
              QStringLiteral("Testfenster"));
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTextTest.Radio.Cons_Title"), fr, QStringLiteral("EN")),
              QStringLiteral("Test radio"));
    // This key has an English wording but no German one. The answer is then the French default,
    // neither the English wording nor the German title of the window.
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTextTest.Radio.Cons_Title"), fr, QStringLiteral("DE")), fr);
    EXPECT_EQ(Languages::lookup(QStringLiteral("WinTextTest.Cons_Title"), fr, QStringLiteral("FR")), fr);
    // The shared table is still whole.
    EXPECT_EQ(Languages::Cons_Quit(QStringLiteral("DE")), QStringLiteral("Beenden"));
}

TEST_F(LanguagesTest, TablesParse)
{
    QStringList errors;
    const auto t = Languages::parseTable(QStringLiteral("# comment\n\nA.Cons_X\tone\\rtwo\\\\three\\q\r\n"
                                                        "A.Cons_Y\t  blanks kept \nbroken line\n\tno key\n"
                                                        "A.Cons_X\tagain\n"),
                                         &errors);
    // Blanks around a wording belong to it, so the parser may cut only the line end and must not
    // trim.
    EXPECT_EQ(t.value(QStringLiteral("A.Cons_Y")), QStringLiteral("  blanks kept "));
    // A repeated key is reported as an error, yet its last wording is the one kept.
    EXPECT_EQ(t.value(QStringLiteral("A.Cons_X")), QStringLiteral("again"));
    EXPECT_EQ(errors.size(), 3); // broken line, no key, A.Cons_X twice
    const auto u = Languages::parseTable(QStringLiteral("A.Cons_X\tone\\rtwo\\\\three\\q"));
    EXPECT_EQ(u.value(QStringLiteral("A.Cons_X")), QStringLiteral("one\rtwo\\three\\q"));
}

TEST_F(LanguagesTest, EveryTextHasEnglishAndGermanWithTheSamePlaceholders)
{
    for (const QString &code : {QStringLiteral("en"), QStringLiteral("de")}) {
        // Two sources for the same language: the file in the source tree and the table the program
        // has loaded. Comparing them below shows up a resource that lags behind its file.
        const auto shipped = readShippedTable(code);
        const auto loaded = Languages::table(code);
        for (const auto &t : Languages::builtInTexts()) {
            SCOPED_TRACE(code.toStdString() + " " + t.key.toStdString());
            ASSERT_TRUE(shipped.contains(t.key));
            const QString w = shipped.value(t.key);
            EXPECT_FALSE(w.trimmed().isEmpty());
            EXPECT_EQ(w, w.trimmed());
            EXPECT_EQ(loaded.value(t.key), w); // the resource is the same file
            // Only the markers and their counts must agree. A translation may move $$ to another
            // place in the sentence, but losing it would leave the inserted value out of the text.
            EXPECT_EQ(placeholders(w), placeholders(t.french));
            EXPECT_EQ(w.count(QLatin1Char('\r')), t.french.count(QLatin1Char('\r')));
            EXPECT_FALSE(w.contains(QLatin1Char('\n')));
        }
        // No stray keys of the shared texts that the program does not have.
        QSet<QString> known;
        for (const auto &t : Languages::builtInTexts())
            known.insert(t.key);
        for (auto it = shipped.cbegin(); it != shipped.cend(); ++it) {
            // Only the shared prefix is checked against the built-in list; keys with another
            // prefix pass here.
            if (it.key().startsWith(QStringLiteral("Languages."))) {
                EXPECT_TRUE(known.contains(it.key())) << it.key().toStdString();
            }
        }
    }
}

// No text, in any language, sends the user to a service of another
// desktop: the file manager, not the Finder; minimising, not the Dock; the
// system's settings, not macOS's; the default viewer, not Preview. The
// built-in French wordings, the French wordings of the windows' own texts
// and every shipped table are read.
TEST_F(LanguagesTest, NoTextNamesAnotherPlatformsServices)
{
    QStringList texts;
    for (const auto &t : Languages::builtInTexts())
        texts << t.key + QStringLiteral(": ") + t.french;
    // The windows' French wordings, as their sources give them: the texts
    // tables and the French defaults handed to lookup().
    const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    // Finds a French wording in two forms: as the argument after the name in a VELLUMRY_...TEXT(
    // macro, and as the second QStringLiteral of a lookup( call whose key is also a literal. The
    // one capture group takes the whole run of adjacent string literals, quotes and gaps included;
    // the pattern named literal then takes that run apart.
    const QRegularExpression wording(QStringLiteral(
        "(?:VELLUMRY_\\w*TEXT\\(\\s*\\w+\\s*,|lookup\\(\\s*QStringLiteral\\(\"[^\"]+\"\\)\\s*,\\s*QStringLiteral\\()"
        "((?:\\s*\"(?:[^\"\\\\]|\\\\.)*\")+)"));
    int sources = 0, tables = 0;
    QDirIterator it(QStringLiteral(VELLUMRY_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h"),
                                                              QStringLiteral("*.tsv")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString content = QString::fromUtf8(file.readAll());
        if (path.endsWith(QStringLiteral(".tsv"))) {
            ++tables;
            const auto table = Languages::parseTable(content);
            // The file name and key go in front of the wording, so a hit can be traced to its row.
            // They are searched along with it.
            for (auto row = table.cbegin(); row != table.cend(); ++row)
                texts << it.fileName() + QStringLiteral(" ") + row.key() + QStringLiteral(": ") + row.value();
            continue;
        }
        auto found = wording.globalMatch(content);
        while (found.hasNext()) {
            // Adjacent literals are one string to the compiler, so they are joined before the
            // search: "Fin" "der" becomes Finder and is found even when split over two source
            // lines. Escape sequences stay as written in the source.
            QString joined;
            auto parts = literal.globalMatch(found.next().captured(1));
            while (parts.hasNext())
                joined += parts.next().captured(1);
            texts << it.fileName() + QStringLiteral(": ") + joined;
            ++sources;
        }
    }
    // Guards against a search that finds nothing: with a wrong path or a pattern that no longer
    // fits the sources, the list of hits would be empty and the test would pass without having
    // read the texts. These are lower bounds, so new texts do not disturb them.
    EXPECT_GT(tables, 20);
    EXPECT_GT(sources, 300);
    // The word boundaries keep longer words out: Finder matches, Finderlohn does not. Preview,
    // Aperçu and Vorschau are ordinary words in these texts, so they count only as an example of a
    // program: "e.g. Preview" matches, "Preview size" does not.
    const QRegularExpression otherPlatform(QString::fromUtf8(
        "\\bFinder\\b|\\bDock\\b|\\bmacOS\\b|\\bMac OS\\b|\\bSafari\\b|[Cc]onfidentialit\u00e9|\\b[Pp]rivacy\\b"
        "|Datenschutz|p\\.\\s?ex\\.\\s?Aper\u00e7u|e\\.g\\.\\s?Preview\\b|z\\.\\s?B\\.\\s?Vorschau"));
    // Hits are collected first, so that one failure lists them together, one per line.
    QStringList named;
    for (const QString &t : std::as_const(texts))
        if (otherPlatform.match(t).hasMatch())
            named << t;
    EXPECT_TRUE(named.isEmpty()) << named.join(QLatin1Char('\n')).toStdString();
}

// Windows and modules ship their own tables beside the shared ones: each
// English table has its German twin with the same keys and placeholders.
TEST_F(LanguagesTest, WindowTablesComeInPairs)
{
    const QDir folder(QStringLiteral(":/texts/lang"));
    // The pattern needs a name before ".en.tsv", so the shared en.tsv is not picked up here.
    const QStringList english = folder.entryList({QStringLiteral("*.en.tsv")}, QDir::Files);
    for (const QString &name : english) {
        if (name.startsWith(QStringLiteral("texttest.")))
            continue; // this program's own fixture: incomplete on purpose
        SCOPED_TRACE(name.toStdString());
        // A missing German twin already fails here, when its file cannot be opened; the key
        // comparison below then fails too, as that table is empty.
        const auto read = [&](const QString &file) {
            QFile f(folder.filePath(file));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return Languages::parseTable(QString::fromUtf8(f.readAll()));
        };
        const auto en = read(name);
        // Works on a copy, since replace() changes the string in place and name is still the
        // English file.
        const auto de = read(QString(name).replace(QStringLiteral(".en.tsv"), QStringLiteral(".de.tsv")));
        // Without this, two empty tables would pass the comparisons that follow.
        EXPECT_FALSE(en.isEmpty());
        EXPECT_EQ(QSet<QString>(en.keyBegin(), en.keyEnd()), QSet<QString>(de.keyBegin(), de.keyEnd()));
        // Going through the English keys is enough, because the key sets have just been compared
        // in both directions.
        for (auto it = en.cbegin(); it != en.cend(); ++it)
            EXPECT_EQ(placeholders(it.value()), placeholders(de.value(it.key()))) << it.key().toStdString();
    }
}

TEST_F(LanguagesTest, Placeholders)
{
    Languages::setLanguage(QStringLiteral("FR"));
    // The expected sentences are French, which is why the language is forced first. The marker
    // goes in as plain text, not as a pattern, so "$$" needs no escaping.
    EXPECT_EQ(Languages::replaceFirst(Languages::Cons_Selecteds(), QStringLiteral("$$"), QStringLiteral("3")),
              QString::fromUtf8("S\u00e9lectionn\u00e9 3 entr\u00e9es pour un total de"));
    EXPECT_EQ(Languages::replaceFirst(Languages::Cons_HideColumn(), QStringLiteral("$$"), Languages::Cons_WarrantyEnd()),
              QStringLiteral("Masquer la colonne Fin de garantie"));
    // Here the marker is itself a readable currency code: with USD as the currency the wording
    // would come out unchanged.
    EXPECT_EQ(Languages::replaceFirst(Languages::Cons_TotalUSD(), QStringLiteral("USD"), QStringLiteral("EUR")) + " :",
              QStringLiteral("Total en EUR :"));
    // First occurrence only: a second marker stays; a text without one is unchanged.
    EXPECT_EQ(Languages::replaceFirst(QStringLiteral("$$ of $$"), QStringLiteral("$$"), QStringLiteral("2")),
              QStringLiteral("2 of $$"));
    EXPECT_EQ(Languages::replaceFirst(QStringLiteral("Total"), QStringLiteral("USD"), QStringLiteral("EUR")),
              QStringLiteral("Total"));
    EXPECT_EQ(Languages::replaceFirst(QStringLiteral("a xxx b xxx"), QStringLiteral("xxx"), QStringLiteral("vellumry")),
              QStringLiteral("a vellumry b xxx"));

    // The data-analysis explanation replaces every marker.
    QString msg = Languages::replaceAll(Languages::Cons_DataAnalysisMsg(), QStringLiteral("$$"), QStringLiteral("Client"));
    msg = Languages::replaceAll(msg, QStringLiteral("##"), QStringLiteral("Rubrique"));
    // The counts cover the whole message, inserted words and wording alike, so a change to the
    // French text can shift them.
    EXPECT_EQ(msg.count(QStringLiteral("Client")), 4);
    EXPECT_EQ(msg.count(QStringLiteral("Rubrique")), 1);
    EXPECT_FALSE(msg.contains(QStringLiteral("$$")));
    EXPECT_FALSE(msg.contains(QStringLiteral("##")));

    // The stored carriage return becomes exactly one line feed. The check after it rules out a
    // \r\n pair, which would satisfy this count as well.
    EXPECT_EQ(Languages::forDisplay(Languages::Cons_BackupError()).count(QLatin1Char('\n')), 1);
    EXPECT_FALSE(Languages::forDisplay(Languages::Cons_BackupError()).contains(QLatin1Char('\r')));
}
