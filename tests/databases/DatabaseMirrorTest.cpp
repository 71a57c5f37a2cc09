// Mirroring one archive into another, on pairs of temporary archives with
// scripted differences; the destination logs every write it receives.

#include "SyncTestUtil.h"
#include "TempHome.h"

#include "databases/DatabaseMirror.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace SyncTest;
using DatabaseMirror::Failure;

namespace {

class Mirror : public TempHomeTest
{
protected:
    void SetUp() override
    {
        srcPath = home.file(QStringLiteral("source.vellumrydb"));
        dstPath = home.file(QStringLiteral("destination.vellumrydb"));
        ASSERT_TRUE(emptyArchive(srcPath, 3786912100));
        ASSERT_TRUE(emptyArchive(dstPath, 3786912000));
        src = open(srcPath);
        dst = open(dstPath);
    }

    DatabaseMirror::Result run(bool deleteMissing = true, const DatabaseMirror::Hooks &hooks = {})
    {
        return DatabaseMirror::run(src, dst, deleteMissing, hooks, start);
    }

    QStringList column(Database &db, const QString &sql)
    {
        QStringList out;
        Statement st = db.prepare(sql);
        EXPECT_TRUE(st.isValid()) << sql.toStdString();
        while (st.next())
            out << (st.isNull(0) ? QStringLiteral("NULL") : st.text(0));
        return out;
    }

    const QDateTime start{QDate(2024, 5, 17), QTime(9, 30, 15)};
    QString srcPath, dstPath;
    Database src, dst;
};

const QStringList kBooksAndStamp = {QStringLiteral("update Book 1"), QStringLiteral("update Book 2"),
                                    QStringLiteral("update Book 3"), QStringLiteral("update Book 4"),
                                    QStringLiteral("update Book 5"), QStringLiteral("update Config 2")};

} // namespace

// Two copies of one archive: nothing but the books and the stamp is written.
TEST_F(Mirror, IdenticalPairRewritesOnlyBooksAndStamp)
{
    src.close();
    dst.close();
    QFile::remove(srcPath);
    QFile::remove(dstPath);
    ArchiveFixture::Options o;
    o.documents = 40;
    o.textChars = 200;
    ASSERT_TRUE(ArchiveFixture::build(srcPath, o));
    ASSERT_TRUE(QFile::copy(srcPath, dstPath));
    src = open(srcPath);
    dst = open(dstPath);
    const QStringList before = dump(dst);
    logWrites(dst);

    int steps = 0;
    const auto result = run(true, {[&]() { ++steps; }, {}});
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(writes(dst), kBooksAndStamp);
    EXPECT_EQ(dump(dst), before);
    // Documents and pages, once mirrored and once in the deletion passes.
    const qint64 rows = src.scalar(QStringLiteral("SELECT (SELECT count(*) FROM Item)+(SELECT count(*) FROM Scan)")).toLongLong();
    EXPECT_EQ(steps, 2 * rows);
}

// Texts compare without regard to case, blobs byte for byte; Image and
// KeyWords are not compared but travel with a row that is rewritten.
TEST_F(Mirror, ComparedColumnsDecideWhatIsRewritten)
{
    // Thumbnails that differ only in bytes that read as letters of another
    // case, after a NUL: as texts they would compare equal.
    const QByteArray preview("\xff\xd8\0abcd", 7), otherPreview("\xff\xd8\0ABCD", 7);
    for (Database *db : {&src, &dst}) {
        const bool source = db == &src;
        addItem(*db, 1, {{QStringLiteral("Name"), source ? "ACME SA" : "Acme SA"}});
        addItem(*db, 2, {{QStringLiteral("Name"), source ? "Acme Inc" : "Acme SA"}, {QStringLiteral("Amount"), 12.5}});
        addItem(*db, 3, {{QStringLiteral("Name"), "Same"}, {QStringLiteral("Amount"), source ? 12.5 : 12.25}});
        addScan(*db, 1, 1, 1, preview, source ? "new image" : "old image");
        addScan(*db, 2, 2, 1, source ? otherPreview : preview, source ? "new image" : "old image");
        addScan(*db, 3, 3, source ? 2 : 1, preview, "image");
        addText(*db, 1, 1, QStringLiteral("some text"), source ? QStringLiteral("new|words") : QStringLiteral("old"));
        addText(*db, 2, 2, source ? QStringLiteral("other text") : QStringLiteral("some text"),
                source ? QStringLiteral("new|words") : QStringLiteral("old"));
    }
    logWrites(dst);

    const auto result = run();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(writes(dst), QStringList({"update Item 2", "update Item 3", "update Scan 2", "update Scan 3",
                                        "update DocIndex 2"})
                               + kBooksAndStamp);
    EXPECT_EQ(column(dst, QStringLiteral("SELECT Name FROM Item ORDER BY ID")),
              QStringList({"Acme SA", "Acme Inc", "Same"}));
    EXPECT_EQ(column(dst, QStringLiteral("SELECT CAST(Image AS TEXT) FROM Scan ORDER BY rowid")),
              QStringList({"old image", "new image", "image"}));
    EXPECT_EQ(dst.scalar(QStringLiteral("SELECT Preview FROM Scan WHERE rowid=2")).toByteArray(), otherPreview);
    EXPECT_EQ(column(dst, QStringLiteral("SELECT KeyWords FROM DocIndex ORDER BY rowid")),
              QStringList({"old", "new|words"}));
}

// Missing rows arrive with the source's keys; dates take their stored forms,
// and what a document lacks is filled from the start of the run on insert
// only. A second run finds nothing to do.
TEST_F(Mirror, InsertsKeepKeysAndFollowTheDateRules)
{
    addItem(src, 7, {{QStringLiteral("Typ"), "IN"},
                     {QStringLiteral("SaveDate"), "2023-02-03 04:05:06"},
                     {QStringLiteral("ItemDate"), "2023-02-01"},
                     {QStringLiteral("WRDate"), "2025-02-01"},
                     {QStringLiteral("Amount"), -3.5},
                     {QStringLiteral("Warranty"), true},
                     {QStringLiteral("WarrantyTime"), 24},
                     {QStringLiteral("ContractTyp"), 0},
                     {QStringLiteral("ToDel"), false}});
    addItem(src, 42, {{QStringLiteral("SaveDate"), ""}, {QStringLiteral("ItemDate"), "3.2.2023"}});
    addItem(src, 43, {{QStringLiteral("SaveDate"), "2023-02-03"}, {QStringLiteral("ContractDate"), "2023-02-30"}});
    addItem(src, 44, {{QStringLiteral("SaveDate"), "yesterday!"}, {QStringLiteral("ItemDate"), "2023-13-01"}});
    // An existing document whose dates are malformed in the source.
    addItem(dst, 44, {{QStringLiteral("SaveDate"), "2020-01-01 00:00:00"}, {QStringLiteral("ItemDate"), "2020-01-01"}});
    addScan(src, 100, 7, 1, "preview", "image");
    addText(src, 55, 7, QStringLiteral("text"), QStringLiteral("words"));

    const auto result = run();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(dump(dst, {QStringLiteral("Item")}),
              QStringList({"Item|7|7|'IN'|'2023-02-03 04:05:06'|''|''|''|''|'2023-02-01'|NULL|-3.5|''|1|24|'2025-02-01'|0|"
                           "NULL|0|''|''",
                           "Item|42|42|''|'2024-05-17 09:30:15'|''|''|''|''|'2024-05-17'|NULL|0.0|''|0|0|NULL|0|NULL|0|''|''",
                           "Item|43|43|''|'2023-02-03 00:00:00'|''|''|''|''|'2024-05-17'|NULL|0.0|''|0|0|NULL|0|NULL|0|''|''",
                           "Item|44|44|''|NULL|''|''|''|''|NULL|NULL|0.0|''|0|0|NULL|0|NULL|0|''|''"}));
    EXPECT_EQ(column(dst, QStringLiteral("SELECT rowid||':'||ItemID||':'||Image FROM Scan")), QStringList{"100:7:image"});
    EXPECT_EQ(column(dst, QStringLiteral("SELECT rowid||':'||ItemID||':'||KeyWords FROM DocIndex")),
              QStringList{"55:7:words"});

    logWrites(dst);
    const auto again = DatabaseMirror::run(src, dst, true, {}, start.addDays(1));
    ASSERT_TRUE(again.ok);
    // The document stored in full is found unchanged; the others now differ
    // from their source by what the first run filled in or left out.
    EXPECT_EQ(writes(dst), QStringList({"update Item 42", "update Item 43", "update Item 44"}) + kBooksAndStamp);
}

TEST_F(Mirror, EmptySourceDeletesEverythingButBooks)
{
    for (qint64 id = 1; id <= 3; ++id) {
        addItem(dst, id);
        addScan(dst, id * 10, id, 1, "p", "i");
        addText(dst, id * 5, id, QStringLiteral("t"), QString());
    }
    ASSERT_TRUE(dst.exec(QStringLiteral("INSERT INTO Book (ID, Name, Typ, Option, Total, Color) "
                                        "VALUES (9, 'Mine', 'MI', 0, 0, '77'); UPDATE Book SET Color='5' WHERE ID=1")));

    auto result = run(false);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(dst.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 3) << "kept without the deletion option";

    int steps = 0;
    result = run(true, {[&]() { ++steps; }, {}});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(steps, 6);   // three documents and three pages passed in the deletion passes
    for (const char *table : {"Item", "Scan", "DocIndex"})
        EXPECT_EQ(dst.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
    EXPECT_EQ(column(dst, QStringLiteral("SELECT ID||':'||Color FROM Book ORDER BY ID")),
              QStringList({"1:5", "2:16", "3:32", "4:56", "5:147", "9:77"}));
    EXPECT_EQ(dst.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")).toString(),
              QStringLiteral("3786912100"));
}

// Keys met in both, only in the source and only in the destination, in
// runs longer than one slice of the destination's keys: the destination
// ends with exactly the source's keys.
TEST_F(Mirror, DestinationEndsWithTheSourcesKeys)
{
    // Documents are keyed by ID; pages and texts by rowid, whose keys the
    // deletion pass takes from the table's index, here in the opposite order.
    const struct
    {
        const char *table, *key, *insert;
    } tables[] = {{"Item", "ID", "INSERT INTO Item (ID, Name) SELECT i, 'doc ' || i"},
                  {"Scan", "rowid", "INSERT INTO Scan (rowid, ItemID, Page, FileName) SELECT i, 3000 - i, 1, 'f' || i"},
                  {"DocIndex", "rowid", "INSERT INTO DocIndex (rowid, ItemID, OCR) SELECT i, 3000 - i, 'text ' || i"}};
    logWrites(dst);
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) ")
                             + QLatin1String(t.insert) + QStringLiteral(" FROM n WHERE %1");
        ASSERT_TRUE(src.exec(fill.arg(QLatin1String("i % 3 = 0 OR i > 2900"))));
        ASSERT_TRUE(dst.exec(fill.arg(QLatin1String("i % 2 = 0 AND i < 2500"))));
        ASSERT_TRUE(dst.exec(QStringLiteral("DELETE FROM WriteLog")));

        const auto result = run();
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        const QString keys = QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(t.key), QLatin1String(t.table));
        EXPECT_EQ(column(dst, keys), column(src, keys));
        const QStringList log = writes(dst);
        // Source keys 3..2900 by threes and 2901..3000; destination keys 2..2498 by twos.
        EXPECT_EQ(log.filter(QStringLiteral("insert %1 ").arg(QLatin1String(t.table))).size(), 1066 - 416);
        EXPECT_EQ(log.filter(QStringLiteral("delete %1 ").arg(QLatin1String(t.table))).size(), 1249 - 416);
        EXPECT_TRUE(log.filter(QStringLiteral("update %1 ").arg(QLatin1String(t.table))).isEmpty());
        ASSERT_TRUE(src.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.table))));
        ASSERT_TRUE(dst.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.table))));
    }
}

// Files of many pages, and a
// destination whose cache is too small for what the run writes, so that
// written pages reach the file and are read back from it during the run:
// changes anywhere in the files (a blob's last byte, a text's last letter,
// a missing row on either side) are all found, the destination ends equal
// to the source and sound, and a second run finds nothing.
TEST_F(Mirror, LargeFilesWithScatteredChangesEndEqual)
{
    src.close();
    dst.close();
    QFile::remove(srcPath);
    QFile::remove(dstPath);
    ArchiveFixture::Options o;
    o.documents = 200;
    ASSERT_TRUE(ArchiveFixture::build(srcPath, o));
    src = open(srcPath);
    // Empty dates in the forms the mirror writes, so that only the changes
    // below tell the files apart.
    ASSERT_TRUE(src.exec(QStringLiteral("UPDATE Item SET WRDate=nullif(WRDate,''), ContractDate=nullif(ContractDate,''), "
                                        "ItemDate2=nullif(ItemDate2,'')")));
    src.close();
    ASSERT_TRUE(QFile::copy(srcPath, dstPath));
    ASSERT_GT(QFileInfo(srcPath).size(), 8 * 256 * 1024);
    src = open(srcPath);
    dst = open(dstPath);

    const qint64 pages = src.scalar(QStringLiteral("SELECT max(rowid) FROM Scan")).toLongLong();
    for (qint64 rowid = 5; rowid <= pages; rowid += 37) {
        QByteArray preview = src.scalar(QStringLiteral("SELECT Preview FROM Scan WHERE rowid=?"), {rowid}).toByteArray();
        ASSERT_FALSE(preview.isEmpty());
        preview.back() = char(preview.back() ^ 1);
        ASSERT_TRUE(src.execute(QStringLiteral("UPDATE Scan SET Preview=? WHERE rowid=?"), {preview, rowid}));
    }
    ASSERT_TRUE(src.exec(QStringLiteral("UPDATE DocIndex SET OCR=substr(OCR,1,length(OCR)-1) || '#' WHERE rowid % 41 = 7;"
                                        "UPDATE Item SET Amount=Amount+1 WHERE ID % 29 = 3;"
                                        "DELETE FROM Scan WHERE rowid % 43 = 11;"
                                        "DELETE FROM DocIndex WHERE rowid % 47 = 13;")));
    ASSERT_TRUE(dst.exec(QStringLiteral("DELETE FROM Item WHERE ID % 31 = 17;"
                                        "DELETE FROM Scan WHERE rowid % 53 = 19;"
                                        "PRAGMA cache_size=8;")));
    const QStringList tables = {QStringLiteral("Item"), QStringLiteral("Scan"), QStringLiteral("DocIndex")};
    ASSERT_NE(dump(dst, tables), dump(src, tables));

    const auto result = run();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(dump(dst, tables), dump(src, tables));
    EXPECT_EQ(dst.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    logWrites(dst);
    const auto again = run();
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(writes(dst), kBooksAndStamp);
}

// The pair stays open between runs, as the synchronisation window keeps
// it: what another connection changed in either file meanwhile (rows
// rewritten, added, or removed with the file shrunk) is what the next run
// reads, in both journal modes.
TEST_F(Mirror, ChangesMadeBesideThePairBetweenRunsAreRead)
{
    const struct
    {
        const char *what;
        bool inSource;   // else in the destination
        const char *sql;
    } changes[] = {
        {"source rows rewritten", true, "UPDATE Item SET Name=Name || ' (new)' WHERE ID % 3 = 1"},
        {"destination rows rewritten", false, "UPDATE Scan SET Preview=zeroblob(900) WHERE rowid % 4 = 2"},
        {"source grown", true, "INSERT INTO Scan (rowid,ItemID,Page,Preview,Typ,FileName,Image) "
                               "SELECT rowid+100000,ItemID,Page,Preview,Typ,FileName,Image FROM Scan"},
        {"destination shrunk", false, "DELETE FROM Scan WHERE rowid % 2 = 0; DELETE FROM Item WHERE ID % 5 = 0"},
    };
    const QStringList tables = {QStringLiteral("Item"), QStringLiteral("Scan"), QStringLiteral("DocIndex")};
    for (const char *mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        src.close();
        dst.close();
        for (const QString &path : {srcPath, dstPath}) {
            for (const char *end : {"", "-journal", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(end));
        }
        ArchiveFixture::Options o;
        o.documents = 40;
        ASSERT_TRUE(ArchiveFixture::build(srcPath, o));
        ASSERT_TRUE(emptyArchive(dstPath));
        src = open(srcPath);
        dst = open(dstPath);
        // Empty dates in the forms the mirror writes.
        ASSERT_TRUE(src.exec(QStringLiteral("UPDATE Item SET WRDate=nullif(WRDate,''), ContractDate=nullif(ContractDate,''), "
                                            "ItemDate2=nullif(ItemDate2,'')")));
        for (Database *db : {&src, &dst})
            ASSERT_TRUE(db->exec(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(mode))));
        ASSERT_TRUE(run().ok);
        ASSERT_EQ(dump(dst, tables), dump(src, tables));
        for (const auto &c : changes) {
            SCOPED_TRACE(c.what);
            {
                Database beside = open(c.inSource ? srcPath : dstPath);
                ASSERT_TRUE(beside.exec(QString::fromLatin1(c.sql)));
                if (!c.inSource) {
                    ASSERT_TRUE(beside.exec(QStringLiteral("VACUUM")));
                }
            }
            ASSERT_NE(dump(dst, tables), dump(src, tables));
            const auto result = run();
            ASSERT_TRUE(result.ok) << result.message.toStdString();
            EXPECT_EQ(dump(dst, tables), dump(src, tables));
            EXPECT_EQ(dst.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
    }
}

// Keys and texts of the other file are plain data, whatever they hold.
TEST_F(Mirror, OddKeysAndTextsArePlainData)
{
    ASSERT_TRUE(src.execute(QStringLiteral("INSERT INTO Book (ID, Name, Typ, Option, Total) VALUES (?, ?, ?, 0, 0)"),
                            {QStringLiteral("0 OR 1=1; DROP TABLE Item; --"), QStringLiteral("x'); DELETE FROM Item; --"),
                             QStringLiteral("ZZ")}));
    addItem(src, 5, {{QStringLiteral("Name"), "O'Brien \"&\" <b>; DROP TABLE Scan"}});
    addItem(dst, 6);

    const auto result = run(false);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(column(dst, QStringLiteral("SELECT ID FROM Item ORDER BY ID")), QStringList({"5", "6"}));
    EXPECT_EQ(column(dst, QStringLiteral("SELECT Name FROM Item WHERE ID=5")),
              QStringList{"O'Brien \"&\" <b>; DROP TABLE Scan"});
    EXPECT_EQ(column(dst, QStringLiteral("SELECT Name FROM Book WHERE Typ='ZZ'")),
              QStringList{"x'); DELETE FROM Item; --"});
    EXPECT_TRUE(dst.tableExists(QStringLiteral("Scan")));
}

TEST_F(Mirror, ChangeStampFollowsTheSourceWhenItHasOne)
{
    ASSERT_TRUE(src.exec(QStringLiteral("DELETE FROM Config WHERE Name='DBLastChange'")));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(dst.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")).toString(),
              QStringLiteral("3786912000"));

    ASSERT_TRUE(src.exec(QStringLiteral("INSERT INTO Config (Name, Value) VALUES ('DBLastChange', '')")));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(dst.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")).toString(),
              QStringLiteral("3786912000"));

    ASSERT_TRUE(src.exec(QStringLiteral("UPDATE Config SET Value='3786999999' WHERE Name='DBLastChange'")));
    ASSERT_TRUE(dst.exec(QStringLiteral("DELETE FROM Config WHERE Name='DBLastChange'")));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(column(dst, QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")),
              QStringList{"3786999999"});
}

// A write refused in the pages step: the documents already written go too,
// the later steps never run, and the message is the destination's.
TEST_F(Mirror, FailedWriteRollsEverythingBack)
{
    addItem(src, 1, {{QStringLiteral("Name"), "new"}});
    addScan(src, 1, 1, 1, "p", "i");
    addScan(src, 2, 1, 2, "p", "i");
    addText(src, 1, 1, QStringLiteral("t"), QString());
    addItem(dst, 9);
    ASSERT_TRUE(dst.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Scan BEGIN "
                                        "SELECT RAISE(ABORT, 'pages refused'); END")));
    const QStringList before = dump(dst);
    logWrites(dst);

    const auto result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::Write);
    EXPECT_EQ(result.message, QStringLiteral("pages refused"));
    EXPECT_EQ(dump(dst), before);
    EXPECT_TRUE(writes(dst).isEmpty());
    EXPECT_FALSE(dst.inTransaction());
}

// Another connection reading the destination keeps the commit from
// completing: the run says so and the destination keeps its rows.
TEST_F(Mirror, BlockedCommitFails)
{
    dst = open(dstPath, 50);
    addItem(src, 1, {{QStringLiteral("Name"), "new"}});
    addItem(dst, 9);
    const QStringList before = dump(dst);
    Database reader = open(dstPath);
    ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN")));
    ASSERT_EQ(reader.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);

    const auto result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::Commit);
    EXPECT_FALSE(result.message.isEmpty());
    ASSERT_TRUE(reader.exec(QStringLiteral("COMMIT")));
    EXPECT_FALSE(dst.inTransaction());
    EXPECT_EQ(dump(dst), before);
}

// The destination's rows that the source lacks are known only from a whole
// reading of the source: a source that breaks off mid-table deletes nothing
// and fails the run.
TEST_F(Mirror, SourceBreakingOffKeepsTheDestination)
{
    for (qint64 id = 1; id <= 10; ++id)
        addItem(dst, id);
    for (qint64 id : {3, 7, 9})
        addItem(src, id);
    const QStringList before = dump(dst);
    int yields = 0;
    DatabaseMirror::Hooks hooks;
    hooks.yield = [&]() {
        if (++yields == 1)
            sqlite3_interrupt(src.handle());   // the source's reading fails from here on
    };

    const auto result = run(true, hooks);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::SourceRead);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(dump(dst), before);
}

TEST_F(Mirror, RefusesWhatIsNoArchiveOrNotOpen)
{
    const QString other = home.file(QStringLiteral("other.vellumrydb"));
    {
        Database plain;
        ASSERT_TRUE(plain.open(other, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(plain.exec(QStringLiteral("CREATE TABLE Notes (Text VarChar); INSERT INTO Notes VALUES ('mine')")));
    }
    const QByteArray bytes = readFile(other);
    addItem(src, 1);
    Database notArchive = open(other);
    auto result = DatabaseMirror::run(src, notArchive, true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::NotArchive);
    notArchive.close();
    EXPECT_EQ(readFile(other), bytes);

    Database closed;
    result = DatabaseMirror::run(src, closed, true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::NotConnected);
    EXPECT_FALSE(result.message.isEmpty());
    result = DatabaseMirror::run(closed, dst, true);
    EXPECT_EQ(result.failure, Failure::NotConnected);
    EXPECT_EQ(dst.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 0);
}

// A destination that has no Book table yet receives the source's books.
TEST_F(Mirror, BooksReachADestinationWithoutBookTable)
{
    ASSERT_TRUE(dst.exec(QStringLiteral("DROP TABLE Book")));
    const auto result = run();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(column(dst, QStringLiteral("SELECT Typ FROM Book ORDER BY ID")),
              QStringList({"IN", "RE", "WA", "DO", "US"}));
}
