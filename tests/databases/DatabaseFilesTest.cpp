// The GUI-free rules of database files: whether another archive holds
// search hits, the name test of the name dialog, the default database folder, and the texts of a failed rename.

#include "DatabasesTestSupport.h"

#include "databases/DatabaseFolders.h"
#include "databases/DatabaseNames.h"
#include "databases/OtherArchive.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace DatabasesTest;

namespace {

// Checks the rules for finding, naming, renaming and placing archives, against real files in
// temporary directories and against plain lists of names. The fixture writes one archive with
// three documents before each of its tests; the connection used for that ends with SetUp, so
// hasMatch is given only a path to a finished file. The name tests need no disk, because check
// takes the folder's entries as a list. The folder test builds its own directories step by step,
// since the expected answers change with what exists.
class OtherArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = makeArchive(dir.filePath(QStringLiteral("Other.vellumrydb")));
        Database db;
        ASSERT_TRUE(db.open(path));
        // Only this document has an extracted text, and "pneus" stands nowhere else, so a hit on
        // it proves that the texts were searched too.
        addDocument(db, {{QStringLiteral("Search"), QStringLiteral("garage rossi fils|facture 12")}}, 1,
                    QStringLiteral("vidange et pneus"));
        addDocument(db, {{QStringLiteral("Search"), QStringLiteral("office des impots|taxation 2023")},
                         {QStringLiteral("ToDel"), true}},
                    1, QString());
        addDocument(db, {{QStringLiteral("Search"), QStringLiteral("100% remise")}}, 1, QString());
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(OtherArchiveTest, OneBoundPatternOverTheSearchTextAndOptionallyTheTexts)
{
    // The text acts as a LIKE pattern that may match anywhere: "r_ssi" finds "rossi" with "_"
    // standing for the "o", while "r_x" fails because no search text has an "x" two places after
    // an "r".
    struct Case { QString text; bool searchAll; bool hit; };
    const QList<Case> cases = {
        {QStringLiteral("rossi fils"), false, true},         // words standing together
        {QStringLiteral("fils rossi"), false, false},        // not in that order
        {QStringLiteral("rossi  fils"), false, false},       // not with two blanks between
        {QStringLiteral("taxation"), false, true},           // a document in the trash
        {QStringLiteral("r_ssi"), false, true},              // "_" stands for any one character
        {QStringLiteral("r_x"), false, false},
        {QString(), false, true},                            // nothing left: any document
        {QStringLiteral("pneus"), false, false},             // only in the extracted text
        {QStringLiteral("pneus"), true, true},
        {QStringLiteral("impots"), true, true},              // no text row: its search text still counts
        {QStringLiteral("x' OR '1'='1"), true, false},       // quotes are data
    };
    for (const Case &c : cases)
        EXPECT_EQ(OtherArchive::hasMatch(path, c.text, c.searchAll), c.hit)
            << c.text.toStdString() << " searchAll " << c.searchAll;
}

TEST_F(OtherArchiveTest, FilesThatCannotBeSearchedAreNoHitAndStayUntouched)
{
    // Four kinds of unusable file go through the same loop: a broken archive, plain text, a sound
    // database with other columns, and a path where nothing exists.
    const QString damaged = dir.filePath(QStringLiteral("Damaged.vellumrydb"));
    QFile::copy(path, damaged);
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The SQLite file header takes the first 100 bytes. Leaving it intact keeps a file that
        // still looks like a database, so the failure has to come from the overwritten content,
        // bytes 100 to 4195.
        f.seek(100);
        f.write(QByteArray(4096, '\x5a'));
    }
    const QString text = dir.filePath(QStringLiteral("Notes.vellumrydb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("rossi fils");
    }
    const QString foreign = dir.filePath(QStringLiteral("Foreign.vellumrydb"));
    {
        Database db;
        ASSERT_TRUE(db.open(foreign, Database::Mode::ReadWriteCreate));
        // The table has the expected name but no Search column, so finding an Item table is not
        // enough to make a file searchable.
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Item (ID INTEGER, Other TEXT)")));
    }
    for (const QString &file : {damaged, text, foreign, dir.filePath(QStringLiteral("Missing.vellumrydb"))}) {
        // The hash is taken after the blocks above have closed their files, so a difference can
        // only come from the search.
        const QByteArray before = fileHash(file);
        EXPECT_FALSE(OtherArchive::hasMatch(file, QStringLiteral("rossi"), true)) << file.toStdString();
        EXPECT_EQ(fileHash(file), before) << file.toStdString();
        // A journal left beside the file would mean that the search had begun to write.
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    }
    // Opening with creation allowed would leave an empty database here, so the search must not
    // create what it does not find.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Missing.vellumrydb"))));

    // A file locked by a writer is no hit either; the probe does not wait long.
    Database writer;
    ASSERT_TRUE(writer.open(path));
    // The exclusive transaction keeps the other connection from reading. The same search succeeds
    // after the rollback, which shows that the lock alone caused the miss.
    ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    EXPECT_FALSE(OtherArchive::hasMatch(path, QStringLiteral("rossi"), false));
    writer.exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(OtherArchive::hasMatch(path, QStringLiteral("rossi"), false));
}

TEST(DatabaseNames, FilterReplacesOnlyTheFiveCharacters)
{
    // Each of the five characters becomes one "-", so the length stays the same. The blanks at
    // both ends stay as well; removing them is left to check, as " Budget " shows in the next
    // test.
    EXPECT_EQ(DatabaseNames::filter(QStringLiteral(" a:b;c/d\\e|f g.h ")), QStringLiteral(" a-b-c-d-e-f g.h "));
}

TEST(DatabaseNames, NameTestAgainstTheFolder)
{
    // "Budget.txt" and "Maison" must not block a name, because the comparison is made with the
    // extension added. "Travail.vellumrydb " ends in a blank and still counts as taken.
    const QStringList entries = {QStringLiteral("Budget.vellumrydb"), QStringLiteral("Budget.txt"),
                                 QStringLiteral("Maison"), QStringLiteral("Travail.vellumrydb "),
                                 QStringLiteral("Open.vellumrydb")};
    // The two flags are separate: ".cache" is not taken and yet not acceptable. The text is cut at
    // the extension, so "Budget.vellumrydbX" becomes "Budget", and ".vellumrydb Budget" leaves no
    // name at all.
    struct Case { QString text; bool rename; bool acceptable; bool taken; QString fileName; };
    const QList<Case> cases = {
        {QStringLiteral("Budget"), false, false, true, QStringLiteral("Budget.vellumrydb")},
        {QStringLiteral("budget"), false, false, true, QStringLiteral("budget.vellumrydb")},
        {QStringLiteral(" Budget "), false, false, true, QStringLiteral("Budget.vellumrydb")},
        {QStringLiteral("Budget.vellumrydb"), false, false, true, QStringLiteral("Budget.vellumrydb")},
        // The new name would be Budget.vellumrydb: taken, never overwritten.
        {QStringLiteral("Budget.vellumrydbX"), false, false, true, QStringLiteral("Budget.vellumrydb")},
        {QStringLiteral("Budget2"), false, true, false, QStringLiteral("Budget2.vellumrydb")},
        {QStringLiteral("Maison"), false, true, false, QStringLiteral("Maison.vellumrydb")},
        {QStringLiteral("Travail"), false, false, true, QStringLiteral("Travail.vellumrydb")},
        {QStringLiteral("   "), false, false, false, QString()},
        {QStringLiteral(".vellumrydb Budget"), false, false, false, QString()},
        {QStringLiteral(".cache"), false, false, false, QStringLiteral(".cache.vellumrydb")},
        {QStringLiteral("Tab\there"), false, false, false, QStringLiteral("Tab\there.vellumrydb")},
        {QStringLiteral("Line\nbreak"), false, false, false, QStringLiteral("Line\nbreak.vellumrydb")},
        {QStringLiteral("L'été \"2024\""), false, true, false, QStringLiteral("L'été \"2024\".vellumrydb")},
        // Rename mode: the open archive's own name stays allowed, others not.
        {QStringLiteral("Open"), true, true, false, QStringLiteral("Open.vellumrydb")},
        {QStringLiteral("Budget"), true, false, true, QStringLiteral("Budget.vellumrydb")},
        {QStringLiteral("Open"), false, false, true, QStringLiteral("Open.vellumrydb")},
    };
    for (const Case &c : cases) {
        // The open archive's name is passed in every case, also when rename is false. So "Open" is
        // refused for a new archive and allowed only when renaming.
        const auto check =
            DatabaseNames::check(c.text, entries, c.rename, QStringLiteral("Open.vellumrydb"), true);
        EXPECT_EQ(check.acceptable, c.acceptable) << c.text.toStdString() << " rename " << c.rename;
        EXPECT_EQ(check.taken, c.taken) << c.text.toStdString() << " rename " << c.rename;
        // An empty fileName in the table means that the reported name is left unchecked.
        if (!c.fileName.isEmpty()) {
            EXPECT_EQ(check.fileName, c.fileName) << c.text.toStdString();
        }
    }
    // An empty folder takes any name; no folder, or no open archive to
    // rename, takes none.
    EXPECT_TRUE(DatabaseNames::check(QStringLiteral("Budget"), {}, false, QString(), true).acceptable);
    EXPECT_FALSE(DatabaseNames::check(QStringLiteral("Budget"), {}, false, QString(), false).acceptable);
    EXPECT_FALSE(DatabaseNames::check(QStringLiteral("Budget"), {}, true, QString(), true).acceptable);
}

TEST(DatabaseNames, RenameErrorsMapOntoTheirCodesAndTexts)
{
    // Each case runs in two steps, from errno to a code and from the code to its text. ENOENT
    // needs sourceExists to be told apart: with the source present the destination is what is
    // missing (100), otherwise the source itself is (101). An error without a code of its own
    // passes through unchanged, so EIO, which is 5 on Linux, reads "Error: 5".
    struct Case { int error; bool sourceExists; int code; const char *message; };
    const QList<Case> cases = {
        {ENOENT, true, 100, "DestDoesNotExistError"}, {ENOENT, false, 101, "FileNotFound"},
        {EACCES, true, 102, "AccessDenied"},          {EROFS, true, 102, "AccessDenied"},
        {ENOMEM, true, 103, "NotEnoughMemory"},       {EBUSY, true, 104, "FileInUse"},
        {EEXIST, true, 105, "InvalidName"},           {ENAMETOOLONG, true, 105, "InvalidName"},
        {EIO, true, EIO, "Error: 5"},
    };
    for (const Case &c : cases) {
        const int code = DatabaseNames::renameErrorCode(c.error, c.sourceExists);
        EXPECT_EQ(code, c.code) << c.error;
        EXPECT_EQ(DatabaseNames::renameErrorText(code).message, QString::fromLatin1(c.message)) << c.error;
    }
    EXPECT_EQ(DatabaseNames::renameErrorText(102).explanation,
              QStringLiteral("Access was denied, the file is write protected."));
    // A code that was only passed through has a message but no explanation.
    EXPECT_TRUE(DatabaseNames::renameErrorText(5).explanation.isEmpty());
}

TEST(DatabaseFolders, TheDefaultFolderIsComparedByItsCanonicalPath)
{
    QTemporaryDir app;
    const QString db = app.filePath(QStringLiteral("DB"));
    // This has to run before "DB" is created, because it checks the answer for a missing folder.
    EXPECT_TRUE(DatabaseFolders::defaultFolder(app.path()).isEmpty());
    EXPECT_FALSE(DatabaseFolders::isDefault(app.path(), db)); // no "DB" folder: none is the default
    ASSERT_TRUE(QDir().mkpath(db));
    // "db" beside "DB" needs a file system that tells letter case apart; elsewhere both names
    // would lead to one folder and the last isDefault check would fail.
    ASSERT_TRUE(QDir().mkpath(app.filePath(QStringLiteral("db"))));
    ASSERT_TRUE(QFile::link(db, app.filePath(QStringLiteral("Link"))));
    EXPECT_TRUE(DatabaseFolders::isDefault(app.path(), db));
    EXPECT_TRUE(DatabaseFolders::isDefault(app.path(), db + QStringLiteral("/")));
    EXPECT_TRUE(DatabaseFolders::isDefault(app.path(), app.filePath(QStringLiteral("Link"))));
    EXPECT_TRUE(DatabaseFolders::isDefault(app.path(), app.filePath(QStringLiteral("db/../DB"))));
    // Letter case names another folder.
    EXPECT_FALSE(DatabaseFolders::isDefault(app.path(), app.filePath(QStringLiteral("db"))));
    // The link is replaced by its target. The expected side is made canonical too, since the
    // temporary directory may itself lie behind a link.
    EXPECT_EQ(DatabaseFolders::keptPath(app.filePath(QStringLiteral("Link"))), QFileInfo(db).canonicalFilePath());
    EXPECT_TRUE(DatabaseFolders::keptPath(app.filePath(QStringLiteral("none"))).isEmpty());
}

} // namespace
