/*
 * Creates archive files in a temporary home folder and checks both the file on disk and the tables
 * inside it. ArchiveFiles::createFile turns a folder and a name into a file and reports the
 * outcome as a status; db is left open on the new archive when the status is Created, which the
 * steps after it need, such as creating the books or inserting items. Other tests cover which
 * names are refused, when an existing file may be replaced, what a failed creation leaves behind,
 * and how an archive is told from another SQLite file.
 */
#include "StoreTestUtil.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "sourcelist/BookTable.h"
#include "store/ArchiveFiles.h"
#include "store/ChangeStamp.h"
#include "store/StoreSchema.h"

#include <QDir>
#include <QFileInfo>

class SchemaTest : public TempHomeTest
{
protected:
    QString folder() const { return home.path(); }
};

TEST_F(SchemaTest, NewFileHoldsExactlyTheSchemaTheVersionAndTheStamp)
{
    Database db;
    RecordingStoreUi ui;
    // Taken before the creation, so that the stored stamp must lie between this moment and the
    // check at the end.
    const qint64 before = ChangeStamp::now();
    ASSERT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral("Household"), &ui), ArchiveFiles::CreateStatus::Created);
    ASSERT_TRUE(db.isOpen());
    EXPECT_TRUE(ui.errors.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("Household.vellumrydb"))));

    // Each entry is kind, name and statement, and the list is compared as a whole, so a table or
    // index too many, too few or in another order fails. Book is not among them, since it is
    // created in a separate step.
    const QStringList expected = {
        QStringLiteral("table Item ") + StoreSchema::createItem(),
        QStringLiteral("table Scan ") + StoreSchema::createScan(),
        QStringLiteral("table DocIndex ") + StoreSchema::createDocIndex(),
        QStringLiteral("table Config ") + StoreSchema::createConfig(),
        QStringLiteral("index idx_ScanItemID ") + StoreSchema::createScanIndex(),
        QStringLiteral("index idx_DocItemID ") + StoreSchema::createDocIndexIndex(),
        // The list's indexes (as SQLite keeps their statements).
        QStringLiteral("index idx_ItemSaveDate CREATE INDEX idx_ItemSaveDate ON Item (SaveDate)"),
        QStringLiteral("index idx_ItemItemDate CREATE INDEX idx_ItemItemDate ON Item (ItemDate)"),
        QStringLiteral("index idx_DocIndexNotRead CREATE INDEX idx_DocIndexNotRead ON DocIndex (ItemID) WHERE OCR IS NULL")};
    EXPECT_EQ(schemaOf(db), expected);
    // The statements themselves, word for word.
    EXPECT_EQ(StoreSchema::createItem(),
              QStringLiteral("CREATE TABLE Item (ID INTEGER PRIMARY KEY AUTOINCREMENT, Typ Text(2), SaveDate Date, "
                             "Name VarChar, Info VarChar, Category VarChar, Tags VarChar, ItemDate Date, ItemDate2 Date, "
                             "Amount Double, Currency Text(3), Warranty Boolean, WarrantyTime Integer, WRDate Date, "
                             "ContractTyp Integer, ContractDate Date, ToDel Boolean, Detail VarChar, Search VarChar)"));
    // Exactly two settings are written, the version and the change stamp; a further row would fail
    // here.
    EXPECT_EQ(column(db, QStringLiteral("SELECT Name || '=' || Value FROM Config ORDER BY rowid")).size(), 2);
    EXPECT_EQ(configValue(db, QStringLiteral("DBVersion")), QStringLiteral("5.4.0"));
    // A value that is no number would turn into 0 here and fail the lower bound.
    const qint64 stamp = configValue(db, QStringLiteral("DBLastChange")).toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, ChangeStamp::now());
    // SQLite's sequence table exists for the auto-increment key.
    EXPECT_TRUE(db.tableExists(QStringLiteral("sqlite_sequence")));
}

TEST_F(SchemaTest, BooksAreTheFiveDefaultsWithInheritedTotals)
{
    Database db;
    // A null ui is accepted; the status alone tells the outcome.
    ASSERT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral("B"), nullptr), ArchiveFiles::CreateStatus::Created);
    QString message;
    // A QMap sorts by key (DO, IN, RE, US, WA), yet the books below come as IN, RE, WA, DO, US.
    // Their order and IDs are thus fixed by the table's own defaults and not by this map.
    const QMap<QString, QString> names = {{QStringLiteral("IN"), QStringLiteral("Factures")},
                                          {QStringLiteral("RE"), QStringLiteral("Quittances")},
                                          {QStringLiteral("WA"), QStringLiteral("Bons de garantie")},
                                          {QStringLiteral("DO"), QStringLiteral("Documents")},
                                          {QStringLiteral("US"), QStringLiteral("Options")}};
    // Only WA gets its total from the caller. IN and RE have a total of 1 without being named
    // here, DO and US have 0.
    ASSERT_TRUE(BookTable::createDefault(db, names, {{QStringLiteral("WA"), true}}, &message)) << qPrintable(message);
    EXPECT_EQ(column(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Book'")).value(0),
              QStringLiteral("CREATE TABLE Book (ID Integer,Name VarChar,Typ VarChar,Option Integer, Total Boolean, Color VarChar)"));
    // typeof(Color) pins that colours are held as text: the column is declared VarChar, so SQLite
    // stores even a number there as text, 16 as '16'.
    EXPECT_EQ(column(db, QStringLiteral("SELECT ID||','||Name||','||Typ||','||Option||','||Total||','||Color||','||typeof(Color) FROM Book ORDER BY rowid")),
              QStringList({QStringLiteral("1,Factures,IN,1,1,0,text"), QStringLiteral("2,Quittances,RE,2,1,16,text"),
                           QStringLiteral("3,Bons de garantie,WA,0,1,32,text"), QStringLiteral("4,Documents,DO,1,0,56,text"),
                           QStringLiteral("5,Options,US,0,0,147,text")}));
    // A second creation fails and leaves the table as it was.
    EXPECT_FALSE(BookTable::createDefault(db, names, {}, &message));
    EXPECT_FALSE(message.isEmpty());
    // Still five rows, so the failed call has neither added the defaults twice nor emptied the
    // table.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 5);
}

TEST_F(SchemaTest, DeletedHighestIdIsNeverGivenAgain)
{
    Database db;
    ASSERT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral("Ids"), nullptr), ArchiveFiles::CreateStatus::Created);
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES ('a')")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES ('b')")));
    // With a plain integer key SQLite would give the next row the highest ID plus one, which is 2
    // again. AUTOINCREMENT remembers that 2 was used and goes on to 3. Otherwise pages or index
    // rows left under ItemID 2 would belong to the new document.
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Item WHERE ID=2")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES ('c')")));
    EXPECT_EQ(db.lastInsertRowId(), 3);
}

TEST_F(SchemaTest, NamesAndCreationCases)
{
    // Naming: the extension is added unless present in any case, anywhere.
    EXPECT_EQ(ArchiveFiles::fileNameFor(QStringLiteral("Household")), QStringLiteral("Household.vellumrydb"));
    EXPECT_EQ(ArchiveFiles::fileNameFor(QStringLiteral("Old.VellumryDB.copy")), QStringLiteral("Old.VellumryDB.copy"));
    EXPECT_EQ(ArchiveFiles::baseName(QStringLiteral("Home.vellumrydb")), QStringLiteral("Home"));
    // An empty base name is the result for a bare extension.
    EXPECT_EQ(ArchiveFiles::baseName(QStringLiteral(".vellumrydb")), QString());
    // An empty path is how pathIn refuses a name. Separators and line breaks are refused, so the
    // result cannot lie outside the folder.
    EXPECT_TRUE(ArchiveFiles::pathIn(folder(), QStringLiteral("../x.vellumrydb")).isEmpty());
    EXPECT_TRUE(ArchiveFiles::pathIn(folder(), QStringLiteral("a/b.vellumrydb")).isEmpty());
    EXPECT_TRUE(ArchiveFiles::pathIn(folder(), QStringLiteral("a\nb.vellumrydb")).isEmpty());
    // Blanks, quotes and accented letters are allowed in names.
    EXPECT_FALSE(ArchiveFiles::pathIn(folder(), QStringLiteral("l'été \"2024\".vellumrydb")).isEmpty());
    // A leading "." would hide the archive from every listing.
    for (const char *hidden : {".x.vellumrydb", ".vellumrydb", ".", "..", "..vellumrydb"})
        EXPECT_TRUE(ArchiveFiles::pathIn(folder(), QString::fromLatin1(hidden)).isEmpty()) << hidden;
    // Only a dot at the start is refused, not one inside the name.
    EXPECT_FALSE(ArchiveFiles::pathIn(folder(), QStringLiteral("x.y.vellumrydb")).isEmpty());

    Database db;
    RecordingStoreUi ui;
    // Existing file: untouched, nothing shown, not connected.
    const QString existing = QDir(folder()).filePath(QStringLiteral("Keep.vellumrydb"));
    // The content is no SQLite database, so any attempt to write an archive there would show in
    // the comparison below.
    writeFile(existing, "not touched");
    EXPECT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral("Keep"), &ui), ArchiveFiles::CreateStatus::Exists);
    EXPECT_FALSE(db.isOpen());
    // The caller learns of the existing file from the status alone. The list must also be empty
    // for the count of one error further down.
    EXPECT_TRUE(ui.errors.isEmpty());
    EXPECT_EQ(readFile(existing), QByteArray("not touched"));

    // Missing folder: "Create Database", no file.
    const QString gone = QDir(folder()).filePath(QStringLiteral("gone"));
    EXPECT_EQ(ArchiveFiles::createFile(db, gone, QStringLiteral("X"), &ui), ArchiveFiles::CreateStatus::NoFolder);
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(ui.errors.size(), 1);
    // Only the beginning is compared; the text after "Error: " is left open.
    EXPECT_TRUE(ui.errors[0].startsWith(QStringLiteral("Create Database\nThe Database path does not exist !\nError: ")));
    EXPECT_FALSE(QFileInfo::exists(gone));

    // A name that is no file name, or an empty base name, is refused.
    EXPECT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral("../evil"), &ui), ArchiveFiles::CreateStatus::BadName);
    // A single blank counts as an empty name and must not produce the file " .vellumrydb", as
    // checked below.
    EXPECT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral(" "), &ui), ArchiveFiles::CreateStatus::BadName);
    EXPECT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral(".x"), &ui), ArchiveFiles::CreateStatus::BadName);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral(" .vellumrydb"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral(".x.vellumrydb"))));
}

TEST_F(SchemaTest, OnlyAnEmptyFileUnderTheDefaultNameGivesWayToANewArchive)
{
    // Both conditions are needed for a replacement: one byte of content protects the default name,
    // and any other name is protected even when the file is empty.
    const struct
    {
        const char *name;
        QByteArray bytes;
        ArchiveFiles::CreateStatus status;
    } cases[] = {
        {"VellumryDB.vellumrydb", QByteArray(), ArchiveFiles::CreateStatus::Created},
        {"VellumryDB.vellumrydb", QByteArray("x"), ArchiveFiles::CreateStatus::Exists},
        {"Other.vellumrydb", QByteArray(), ArchiveFiles::CreateStatus::Exists},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(folder()).filePath(QString::fromLatin1(c.name));
        // The first two cases share a name, so the archive made by the first must go before the
        // second writes its own bytes.
        QFile::remove(path);
        writeFile(path, c.bytes);
        Database db;
        RecordingStoreUi ui;
        EXPECT_EQ(ArchiveFiles::createFile(db, folder(), QString::fromLatin1(c.name), &ui), c.status);
        EXPECT_TRUE(ui.errors.isEmpty());
        if (c.status == ArchiveFiles::CreateStatus::Created) {
            // The new archive is connected under the final path, not under that of a temporary
            // file.
            EXPECT_EQ(db.path(), path);
            EXPECT_EQ(configValue(db, QStringLiteral("DBVersion")), QStringLiteral("5.4.0"));
        } else {
            ASSERT_TRUE(QFileInfo::exists(path));
            EXPECT_EQ(readFile(path), c.bytes);
        }
        // The temporary file of the making never stays.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".new-")), QStringList());
    }
}

TEST_F(SchemaTest, FailedCreationLeavesNoFile)
{
    // The rollback journal cannot be made: a folder holds its name.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Broken.vellumrydb-journal")));
    Database db;
    RecordingStoreUi ui;
    EXPECT_EQ(ArchiveFiles::createFile(db, folder(), QStringLiteral("Broken"), &ui), ArchiveFiles::CreateStatus::Failed);
    EXPECT_FALSE(db.isOpen());
    // One failure gives one message, not one for each statement that could not run.
    EXPECT_EQ(ui.errors.size(), 1);
    // A leftover file would make the next try under this name end in Exists.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("Broken.vellumrydb"))));
}

TEST_F(SchemaTest, LayoutDetectionTellsArchivesFromOtherFiles)
{
    const QString other = QDir(folder()).filePath(QStringLiteral("other.db"));
    {
        // The block closes the writing connection before the file is opened again for reading.
        Database db;
        ASSERT_TRUE(db.open(other, Database::Mode::ReadWriteCreate));
        // Config is also the name of a table in a real archive, so this shows that one matching
        // table name is not enough.
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Config (Name, Value)")));
    }
    Database db;
    ASSERT_TRUE(db.open(other, Database::Mode::ReadOnly));
    EXPECT_EQ(StoreSchema::detectLayout(db), StoreSchema::Layout::NotArchive);
}
