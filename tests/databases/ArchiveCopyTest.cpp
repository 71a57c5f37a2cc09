// Copying documents between two temporary archives: books, duplicates,
// pages and texts, date rules, the change stamp, and the run as one
// transaction that a failed write, a full disk, a run given up or a blocked
// commit rolls back whole.

#include "DatabasesTestSupport.h"
#include "FaultVfs.h"

#include "databases/ArchiveCopy.h"
#include "platform/Database.h"
#include "store/ChangeStamp.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <gtest/gtest.h>

using namespace DatabasesTest;
using ArchiveCopy::Row;

namespace {

// Copies documents from a source archive into a target archive and compares what the target then
// holds, row by row as text or as a hash of the whole file. The fixture makes both archives afresh
// for each test, so IDs and row counts can be expected as exact numbers. A test fills the source,
// hands the Copier rows of book code and document ID, and reads the target back, with columns
// joined by "|" and NULL shown as "<null>". The map below gives the Copier the book name behind a
// code, since books are matched between archives by name. Tests that compare hashes close the
// target first.
const QMap<QString, QString> kBooks = {{QStringLiteral("IN"), QStringLiteral("Factures")},
                                       {QStringLiteral("RE"), QStringLiteral("Quittances")},
                                       {QStringLiteral("WA"), QStringLiteral("Bons de garantie")},
                                       {QStringLiteral("DO"), QStringLiteral("Documents")},
                                       {QStringLiteral("US"), QStringLiteral("Options")}};

class ArchiveCopyTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes the framework skip the test body, so the tests can take both
    // archives as open without checking again.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sourcePath = makeArchive(dir.filePath(QStringLiteral("Source.vellumrydb")));
        targetPath = makeArchive(dir.filePath(QStringLiteral("Target.vellumrydb")));
        ASSERT_TRUE(source.open(sourcePath));
        ASSERT_TRUE(target.open(targetPath, Database::Mode::ReadWrite, 100));
    }

    // Builds a new Copier for each call, so a second copy can find earlier documents and books
    // only through what the target stores. The start moment is the same each time, and therefore
    // so is the change stamp.
    ArchiveCopy::Outcome copy(const QList<Row> &rows, const QMap<QString, QString> &books = kBooks)
    {
        ArchiveCopy::Copier copier(source, target, books, start);
        return copier.run(rows);
    }

    // Pairs the ID, as text, with a book code: row(1) gives {"IN", "1"}. The code isn't read from
    // the document, so a test whose document has another Typ must pass that code here too.
    static Row row(qint64 id, const QString &code = QStringLiteral("IN"))
    {
        return {code, QString::number(id)};
    }

    // Joins the codes of all documents with this name, so a document copied twice would show as
    // "IN,IN" and fail the comparison. An empty result stands for a document without a book as
    // well as for no document, so tests give their documents distinct names.
    QString targetBookOf(const QString &name)
    {
        return rowsOf(target, QStringLiteral("SELECT Typ FROM Item WHERE Name=?"), {name}).join(',');
    }

    // Declared before the databases because members are destroyed in reverse order: the directory
    // must be removed last, after the connections to the files in it are gone.
    QTemporaryDir dir;
    QString sourcePath, targetPath;
    Database source, target;
    const QDateTime start = QDateTime(QDate(2024, 6, 15), QTime(9, 30, 5));
};

TEST_F(ArchiveCopyTest, NoSelectionStillWritesTheStampAndCommits)
{
    const auto outcome = copy({});
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")),
              QStringList{ChangeStamp::text(ChangeStamp::seconds(start))});
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("0")});

    // A target without the stamp row gets one of exactly its two columns.
    ASSERT_TRUE(target.exec(QStringLiteral("DELETE FROM Config WHERE Name='DBLastChange'")));
    // The first document of a fresh source, which is why row(1) can name it without keeping the
    // returned ID.
    addDocument(source, {}, 2);
    EXPECT_TRUE(copy({row(1)}).ok);
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT Name,Value FROM Config WHERE Name='DBLastChange'")),
              QStringList{QStringLiteral("DBLastChange|") + ChangeStamp::text(ChangeStamp::seconds(start))});
}

TEST_F(ArchiveCopyTest, CarriesTheDocumentWithItsPagesAndTexts)
{
    const qint64 id = addDocument(source, {{QStringLiteral("Tags"), QStringLiteral("Urgent</tags>Maison")},
                                           {QStringLiteral("Warranty"), true},
                                           {QStringLiteral("WarrantyTime"), 24},
                                           {QStringLiteral("WRDate"), QStringLiteral("2026-02-28")},
                                           {QStringLiteral("ContractTyp"), 3},
                                           {QStringLiteral("ContractDate"), QStringLiteral("2025-01-31")},
                                           {QStringLiteral("ItemDate2"), QStringLiteral("2024-03-30")},
                                           {QStringLiteral("Detail"), QStringLiteral("Payé\n(virement)")}},
                                  3);
    ASSERT_TRUE(copy({row(id)}).ok);
    // ID is left out of the list because the target numbers its documents itself; the other
    // columns must come across unchanged, including those addDocument fills by default.
    const QString cols = QStringLiteral("Typ,SaveDate,Name,Info,Category,ItemDate,Amount,Currency,Warranty,"
                                        "WarrantyTime,WRDate,ContractTyp,ContractDate,ToDel,Detail,Search,Tags,ItemDate2");
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT %1 FROM Item").arg(cols)),
              rowsOf(source, QStringLiteral("SELECT %1 FROM Item").arg(cols)));
    // Pages keep their numbers, order and bytes; the texts follow.
    const QString pages = QStringLiteral("SELECT Page,hex(Preview),hex(Image),Typ,FileName FROM Scan ORDER BY rowid");
    // Ordering by rowid rather than by Page compares the order in which the pages were inserted,
    // and hex() makes the image bytes comparable as text.
    EXPECT_EQ(rowsOf(target, pages), rowsOf(source, pages));
    // Three columns are read but the expected text has three bars: one of them belongs to a stored
    // value, which must arrive unsplit.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ItemID,OCR,KeyWords FROM DocIndex")),
              QStringList{QStringLiteral("1|texte extrait|mot|clé")});

    // Missing values: a text column arrives empty, a missing file stays missing.
    ASSERT_TRUE(source.exec(QStringLiteral("UPDATE Scan SET Preview=NULL, FileName=NULL WHERE Page=1;"
                                           "UPDATE DocIndex SET KeyWords=NULL")));
    // The document is already in the target, so this copy takes the update path; the single row
    // expected for page 1 shows that the old pages were replaced, not added to.
    ASSERT_TRUE(copy({row(id)}).ok);
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT Page,Preview,FileName FROM Scan WHERE Page=1")),
              QStringList{QStringLiteral("1|<null>|")});
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT KeyWords FROM DocIndex")), QStringList{QString()});
}

TEST_F(ArchiveCopyTest, BooksMapOntoTheTargetByNameOrTheFirstFreeCode)
{
    // The source's own books: "Reçus d'été" under "05", "O'Neill" under "07".
    ASSERT_TRUE(source.execute(QStringLiteral("INSERT INTO Book (ID,Name,Typ,Option,Total,Color) VALUES "
                                              "(10,'Reçus d''été','05',2,1,7),(12,'O''Neill','07',0,0,3)")));
    // The target: "01" and "02" taken, "O'Neill" under "09".
    ASSERT_TRUE(target.execute(QStringLiteral("INSERT INTO Book (ID,Name,Typ,Option,Total,Color) VALUES "
                                              "(6,'Auto','01',0,1,1),(7,'Maison','02',0,1,2),(14,'O''Neill','09',1,0,4)")));
    // The names given here decide the match, not the codes: "07" leads to "O'Neill", which the
    // target keeps under "09". Code "42" is left out on purpose, so document F has no name to look
    // up.
    QMap<QString, QString> books = kBooks;
    books.insert(QStringLiteral("05"), QStringLiteral("Reçus d'été"));
    books.insert(QStringLiteral("07"), QStringLiteral("O'Neill"));

    // One document to copy: code is its book in the source, expected its book in the target, where
    // empty means none.
    struct Doc { QString name; QString code; QString expected; };
    const QList<Doc> docs = {
        {QStringLiteral("A"), QStringLiteral("05"), QStringLiteral("03")}, // lacking: first free code
        {QStringLiteral("B"), QStringLiteral("05"), QStringLiteral("03")}, // the same book again
        {QStringLiteral("C"), QStringLiteral("IN"), QStringLiteral("IN")}, // same name in the target
        {QStringLiteral("D"), QStringLiteral("07"), QStringLiteral("09")}, // apostrophe in the name
        {QStringLiteral("E"), QString(), QString()},                     // no book
        {QStringLiteral("F"), QStringLiteral("42"), QString()},          // no known book
        {QStringLiteral("G"), QStringLiteral("in"), QStringLiteral("IN")}, // a code in other letter case
    };
    QList<Row> rows;
    for (const Doc &d : docs)
        rows << row(addDocument(source, {{QStringLiteral("Name"), d.name}, {QStringLiteral("Typ"), d.code}}), d.code);
    // All seven go in one run, so B has to reuse the book that A caused to be added a moment
    // earlier.
    const auto outcome = copy(rows, books);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    for (const Doc &d : docs)
        EXPECT_EQ(targetBookOf(d.name), d.expected) << d.name.toStdString();
    // One row added for the lacking book, with the source's settings.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ID,Name,Typ,Option,Total,Color FROM Book WHERE Typ='03'")),
              QStringList{QStringLiteral("8|Reçus d'été|03|2|1|7")});
    // Five books of a new archive, three inserted above and one added by the copy make 9. The
    // added row got the free ID 8 and not the source's 10, since IDs are the target's own.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT count(*) FROM Book")), QStringList{QStringLiteral("9")});
}

TEST_F(ArchiveCopyTest, BookRowWithoutCodeAndFullCodeRange)
{
    // A target row of the right name without a code: a row under the first
    // free code is added once, and found by the next copy.
    ASSERT_TRUE(target.exec(QStringLiteral("UPDATE Book SET Typ='' WHERE Typ='IN'")));
    const qint64 a = addDocument(source, {{QStringLiteral("Name"), QStringLiteral("A")}});
    const qint64 b = addDocument(source, {{QStringLiteral("Name"), QStringLiteral("B")}});
    // A and B share one run, and B is then copied again by a new Copier. Only one row "01" may
    // result, so the second run must pass over the row without a code and find the one that has
    // it.
    ASSERT_TRUE(copy({row(a), row(b)}).ok);
    ASSERT_TRUE(copy({row(b)}).ok);
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ID,Typ FROM Book WHERE Name='Factures' ORDER BY rowid")),
              (QStringList{QStringLiteral("1|"), QStringLiteral("6|01")}));
    EXPECT_EQ(targetBookOf(QStringLiteral("B")), QStringLiteral("01"));

    // Every user code taken: the documents arrive without a book, no row is
    // added, and the copy still succeeds.
    ASSERT_TRUE(target.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i+1 FROM n WHERE i<63) "
                                           "INSERT INTO Book (ID,Name,Typ) SELECT i+5,'Livre '||i,printf('%02d',i) FROM n")));
    const qint64 c = addDocument(source, {{QStringLiteral("Name"), QStringLiteral("C")}, {QStringLiteral("Typ"), QStringLiteral("RE")}});
    // Without this renaming, "Quittances" would be found in the target by name under "RE" and no
    // free code would be looked for.
    ASSERT_TRUE(target.exec(QStringLiteral("UPDATE Book SET Name='Reçus' WHERE Typ='RE'")));
    const auto outcome = copy({row(c, QStringLiteral("RE"))});
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(targetBookOf(QStringLiteral("C")), QString());
    // The recursive query above counts i from 2 to 63, which is 62 rows with codes "02" to "63".
    // With "01" from the first copy and the five original books that makes 68, so the last copy
    // added none.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT count(*) FROM Book")), QStringList{QStringLiteral("68")});
}

TEST_F(ArchiveCopyTest, CopyingTwiceKeepsOneCopyUnderItsId)
{
    const qint64 a = addDocument(source, {{QStringLiteral("Name"), QStringLiteral("Boulangerie O'Brien")},
                                          {QStringLiteral("Info"), QStringLiteral("Quittance l'été")}},
                                 2);
    const qint64 b = addDocument(source, {{QStringLiteral("Name"), QStringLiteral("IKEA")}}, 1);
    // A document of the target that is no copy keeps its place.
    addDocument(target, {{QStringLiteral("Name"), QStringLiteral("Garage")}}, 1);
    // "Garage" already holds ID 1 in the target, the ID that the bakery has in the source. The
    // copies must therefore get 2 and 3, and a match by source ID would overwrite the wrong
    // document.
    ASSERT_TRUE(copy({row(a), row(b)}).ok);
    const QStringList first = rowsOf(target, QStringLiteral("SELECT ID,Name FROM Item ORDER BY ID"));
    // The source changes its pages and text; the second copy replaces them.
    ASSERT_TRUE(source.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=? AND Page=2"), {a}));
    ASSERT_TRUE(source.execute(QStringLiteral("UPDATE DocIndex SET OCR='nouveau' WHERE ItemID=?"), {a}));
    ASSERT_TRUE(copy({row(a), row(b)}).ok);
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ID,Name FROM Item ORDER BY ID")), first);
    EXPECT_EQ(first, (QStringList{QStringLiteral("1|Garage"), QStringLiteral("2|Boulangerie O'Brien"),
                                  QStringLiteral("3|IKEA")}));
    // The bakery had two pages in the first copy. Its "2|2" must be gone: pages that the source no
    // longer has may not stay behind.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ItemID,Page FROM Scan ORDER BY ItemID,Page")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("2|1"), QStringLiteral("3|1")}));
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=2")), QStringList{QStringLiteral("nouveau")});
}

// The book and the trash mark are not among the keys: the first case matches a row that differs in
// both.
TEST_F(ArchiveCopyTest, DuplicateTestComparesTheFourKeysExactly)
{
    // Target documents: one in the trash and another book, one with an empty date.
    addDocument(target, {{QStringLiteral("Typ"), QStringLiteral("RE")}, {QStringLiteral("ToDel"), true}}, 2);
    addDocument(target, {{QStringLiteral("Name"), QStringLiteral("Sans date")}, {QStringLiteral("ItemDate"), QString()}}, 0);
    // fields replaces the default values of addDocument, and updates tells whether the copy must
    // land on a row already in the target.
    struct Case { const char *what; QVariantMap fields; bool updates; };
    const QList<Case> cases = {
        {"same keys: the trashed one, taken out of the trash into the copied book", {}, true},
        {"amount written differently but equal", {{QStringLiteral("Amount"), QStringLiteral("120.50")}}, true},
        {"company in other letter case", {{QStringLiteral("Name"), QStringLiteral("SWISSCOM")}}, false},
        {"other amount", {{QStringLiteral("Amount"), 120.51}}, false},
        {"no amount", {{QStringLiteral("Amount"), QVariant()}}, false},
        {"no date matches the empty date", {{QStringLiteral("Name"), QStringLiteral("Sans date")}, {QStringLiteral("ItemDate"), QVariant()}}, true},
    };
    // The cases build on one another, as the target keeps what earlier ones inserted. A new case
    // must differ in its keys from those before it if it is to count as new.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = addDocument(source, c.fields, 1);
        // Counted anew in each round because three of the six cases insert, taking the target from
        // 2 documents to 5.
        const int before = rowsOf(target, QStringLiteral("SELECT ID FROM Item")).size();
        ASSERT_TRUE(copy({row(id)}).ok);
        EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ID FROM Item")).size(), before + (c.updates ? 0 : 1));
    }
    // The first two cases both landed on this row, which began as "RE" in the trash.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT Typ,ToDel FROM Item WHERE ID=1")), QStringList{QStringLiteral("IN|0")});
    // The matched row without a date gets NULL there.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ItemDate FROM Item WHERE ID=2")), QStringList{QStringLiteral("<null>")});
}

TEST_F(ArchiveCopyTest, DateRulesOnInsertAndOnUpdate)
{
    // How each stored text reads: SqlDatesTest. Here what the copy writes.
    // Insert: a missing filing moment and document date take the start;
    // the other dates stay NULL.
    const qint64 id = addDocument(source, {{QStringLiteral("SaveDate"), QStringLiteral("2024")},
                                           {QStringLiteral("ItemDate"), QStringLiteral("28.02.2024")},
                                           {QStringLiteral("WRDate"), QString()}});
    // "2024" and "28.02.2024" are not readable as dates here, so they count as missing just as the
    // empty WRDate does.
    ASSERT_TRUE(copy({row(id)}).ok);
    const QString cols = QStringLiteral("SELECT SaveDate,ItemDate,WRDate,ContractDate,ItemDate2 FROM Item");
    EXPECT_EQ(rowsOf(target, cols), QStringList{QStringLiteral("2024-06-15 09:30:05|2024-06-15|<null>|<null>|<null>")});
    // Update: the same moments become NULL.
    ASSERT_TRUE(target.exec(QStringLiteral("UPDATE Item SET ItemDate='28.02.2024'")));
    // The insert wrote 2024-06-15 as the document date, which no longer equals the source's text.
    // Setting the target back to "28.02.2024" makes the keys match again; otherwise this copy
    // would insert a second row and never reach the update.
    ASSERT_TRUE(copy({row(id)}).ok);
    EXPECT_EQ(rowsOf(target, cols), QStringList{QStringLiteral("<null>|<null>|<null>|<null>|<null>")});
}

TEST_F(ArchiveCopyTest, MissingDocumentsAreSkipped)
{
    const qint64 id = addDocument(source);
    // The two rows that name no document come before the real one, so the run must go on past
    // them, and skipping them must not make the outcome a failure.
    const auto outcome = copy({row(999), {QStringLiteral("IN"), QStringLiteral("1 OR 1=1")}, row(id)});
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("1")});
}

TEST_F(ArchiveCopyTest, AFailedWriteRollsTheWholeRunBack)
{
    // The third and fifth documents are refused by the target.
    ASSERT_TRUE(target.exec(QStringLiteral(
        "CREATE TRIGGER refuse3 BEFORE INSERT ON Item WHEN NEW.Name='Bad3' BEGIN SELECT RAISE(ABORT, 'refused 3'); END;"
        "CREATE TRIGGER refuse5 BEFORE INSERT ON Item WHEN NEW.Name='Bad5' BEGIN SELECT RAISE(ABORT, 'refused 5'); END")));
    addDocument(target, {{QStringLiteral("Name"), QStringLiteral("Kept")}});
    target.close();
    // Taken after the triggers and the "Kept" document are in and the connection is closed, so
    // that the hash covers the finished file and only the copy can change it.
    const QByteArray before = fileHash(targetPath);
    ASSERT_TRUE(target.open(targetPath, Database::Mode::ReadWrite, 100));
    QList<Row> rows;
    for (const char *name : {"One", "Two", "Bad3", "Four", "Bad5"})
        rows << row(addDocument(source, {{QStringLiteral("Name"), QString::fromLatin1(name)}}, 2));
    const auto outcome = copy(rows);
    EXPECT_FALSE(outcome.ok);
    // The third document had already failed with "refused 3". Getting the message of the fifth
    // shows that the run goes on after a failure and reports the last error, though nothing is
    // kept.
    EXPECT_EQ(outcome.error, QStringLiteral("refused 5"));
    EXPECT_FALSE(target.inTransaction());
    target.close();
    EXPECT_EQ(fileHash(targetPath), before);
}

// A disk that fills up on the way, and a run given up between two
// documents, leave the target as it was, to the byte.
TEST_F(ArchiveCopyTest, AFullDiskOrARunGivenUpLeavesTheTargetAsItWas)
{
    QList<Row> rows;
    for (int i = 1; i <= 4; ++i)
        rows << row(addDocument(source, {{QStringLiteral("Name"), QStringLiteral("Doc%1").arg(i)}}, 2));
    target.close();
    const QByteArray before = fileHash(targetPath);
    // Both passes use the same file and the same hash: the first must leave the target unchanged
    // for the second to start from the same state.
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "given up");
        // Set up before the target is opened and destroyed at the end of the pass, after
        // target.close(), so that the connection does not outlive it.
        FaultVfs vfs;
        // The target's file and its journal find no room.
        vfs.writeFault = [&](const char *path) {
            // The prefix test covers the journal as well, whose name is the archive's path with
            // "-journal" added. The source has another path and stays unaffected; 0 means that the
            // write goes ahead.
            return fullDisk && QString::fromUtf8(path).startsWith(targetPath) ? SQLITE_FULL : 0;
        };
        ASSERT_TRUE(target.open(targetPath, Database::Mode::ReadWrite, 100));
        int asked = 0;
        // Answers no twice and yes the third time, so the run stops after it has begun. In the
        // full disk pass the first operand is already false, so the run is never told to stop.
        ArchiveCopy::Copier copier(source, target, kBooks, start, [&]() { return !fullDisk && ++asked > 2; });
        const auto outcome = copier.run(rows);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.stopped, !fullDisk);
        // Giving up is not an error: it sets stopped and leaves the text empty, while a full disk
        // does the reverse.
        EXPECT_EQ(outcome.error.isEmpty(), !fullDisk) << outcome.error.toStdString();
        EXPECT_FALSE(target.inTransaction());
        target.close();
        // A journal left behind would mean that the rollback is unfinished and falls to whoever
        // opens the archive next.
        EXPECT_FALSE(QFile::exists(targetPath + QStringLiteral("-journal")));
        EXPECT_EQ(fileHash(targetPath), before);
    }
}

TEST_F(ArchiveCopyTest, ACommitBlockedByAReaderReturnsItsError)
{
    const qint64 id = addDocument(source);
    Database reader;
    ASSERT_TRUE(reader.open(targetPath, Database::Mode::ReadOnly));
    ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN")));
    // BEGIN alone takes no lock in SQLite; the first row read does. Stopping after one row inside
    // the transaction keeps the shared lock, which lets a writer start but not commit.
    Statement holding = reader.prepare(QStringLiteral("SELECT ID FROM Book"));
    ASSERT_TRUE(holding.next());
    const auto outcome = copy({row(id)});
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("locked"))) << outcome.error.toStdString();
    // In SQLite a COMMIT refused as busy leaves its transaction open, so this holds only if the
    // copier rolls back itself.
    EXPECT_FALSE(target.inTransaction());
    // The statement must be released before its connection closes, because SQLite does not fully
    // close a connection that still has prepared statements.
    holding = Statement();
    reader.close();
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("0")});
}

} // namespace
