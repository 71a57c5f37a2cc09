/*
 * Seeds a fresh archive with raw SQL rows, runs the maintenance passes on it and reads the columns
 * back to see what was mended and what was left alone. The full pass works in four steps: warranty
 * ends, search text with its date columns, trash flags, page types. A failing step ends the pass,
 * but the work of the steps before it stays. Mending the trash flags and reading unread texts
 * again are also called on their own. The tests share the fixture's open db, and errors are
 * collected by RecordingStoreUi instead of being shown.
 */
#include "ArchiveFixture.h"
#include "FreshArchive.h"
#include "RecordingStoreUi.h"
#include "StoreTestUtil.h"

#include "store/Maintenance.h"

class MaintenanceTest : public FreshArchiveTest
{
protected:
    // The QVariant parameters let a test store NULL, by passing QVariant(), as well as a value.
    // The insert is checked with EXPECT_TRUE because the ASSERT macros only work in functions that
    // return void; after a failed insert the returned ID is therefore not that of a new row.
    qint64 addItem(const QString &itemDate, const QVariant &months, const QVariant &wrDate, bool warranty,
                   const QVariant &toDel = 0)
    {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ItemDate, WarrantyTime, WRDate, Warranty, ToDel, Name) "
                                              "VALUES (?, ?, ?, ?, ?, 'x')"),
                               {itemDate, months, wrDate, warranty, toDel}));
        return db.lastInsertRowId();
    }
    // A NULL date comes back as "<null>", while an ID without a row gives an empty string through
    // value(0), so the two cases stay apart.
    QString wr(qint64 id)
    {
        return column(db, QStringLiteral("SELECT WRDate FROM Item WHERE ID=?"), {id}).value(0);
    }
};

TEST_F(MaintenanceTest, WarrantyEndsDatesTrashFlagsAndPageTypes)
{
    const qint64 a = addItem(QStringLiteral("2024-01-15"), 24, QVariant(), true);
    // Fourteen months from 30 November 2023 pass two year ends: one month leads to December 2023,
    // twelve more to December 2024, the last to 30 January 2025.
    const qint64 b = addItem(QStringLiteral("2023-11-30"), 14, QVariant(), true);
    // The old end of 1999 must be overwritten even though there is no period to add.
    const qint64 c = addItem(QStringLiteral("2024-02-10"), QVariant(), QStringLiteral("1999-01-01"), true);
    // The item date has only eight characters, so no end is computed from it. The stored end is
    // just as short and becomes NULL when the search step rewrites the date columns, as
    // SearchText::rebuild does with a WRDate of 'x'.
    const qint64 d = addItem(QStringLiteral("2024-3-5"), 12, QStringLiteral("2030-3-5"), true);
    const qint64 e = addItem(QStringLiteral("2024-01-31"), 1, QVariant(), true);
    // Two cases in one row: an end date without a warranty must survive, and the NULL trash flag
    // must become 0.
    const qint64 f = addItem(QStringLiteral("2024-05-01"), 12, QStringLiteral("2026-05-01"), false, QVariant());
    // A flag that is already 1 must stay 1, or mending would take documents out of the trash.
    const qint64 g = addItem(QStringLiteral("2024-05-01"), 0, QVariant(), false, 1);
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x');
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(40, 'x');
    // The length is given because the signature ends in a zero byte, at which a QByteArray made
    // from a plain C string would stop.
    const QByteArray tiff = QByteArray("II*\0", 4) + QByteArray(40, 'x');
    const QByteArray jpeg = ArchiveFixture::smallJpeg();
    // The first four pages have an empty type, which is to be filled in from the bytes. The last
    // two must stay as they are: a NULL type is not filled, and "image/gif" is not corrected
    // although the bytes are a PNG. The cases rely on QString() being stored as empty text and
    // QVariant() as NULL.
    for (const auto &[bytes, typ] : {std::pair{png, QVariant(QString())}, std::pair{pdf, QVariant(QString())},
                                     std::pair{tiff, QVariant(QString())}, std::pair{jpeg, QVariant(QString())},
                                     std::pair{pdf, QVariant()}, std::pair{png, QVariant(QStringLiteral("image/gif"))}})
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Image, Typ) VALUES (1, 1, ?, ?)"), {bytes, typ}));

    RecordingStoreUi ui;
    EXPECT_TRUE(Maintenance::run(db, &ui));
    EXPECT_TRUE(ui.errors.isEmpty()) << qPrintable(ui.errors.join('\n'));
    EXPECT_EQ(wr(a), QStringLiteral("2026-01-15"));
    EXPECT_EQ(wr(b), QStringLiteral("2025-01-30"));
    EXPECT_EQ(wr(c), QStringLiteral("2024-02-10"));   // no period: the end is the date itself
    EXPECT_EQ(wr(d), QStringLiteral("<null>"));       // kept by the warranty step, not ten characters
    EXPECT_EQ(wr(e), QStringLiteral("2024-02-29"));   // 31 January plus one month
    EXPECT_EQ(wr(f), QStringLiteral("2026-05-01"));   // no warranty: left to the document step
    EXPECT_EQ(column(db, QStringLiteral("SELECT ToDel FROM Item WHERE ID IN (?, ?) ORDER BY ID"), {f, g}),
              QStringList({QStringLiteral("0"), QStringLiteral("1")}));
    // addItem never sets Search, so each row starts with NULL here and only the pass can have
    // filled it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE Search IS NULL")).toInt(), 0);
    EXPECT_EQ(column(db, QStringLiteral("SELECT ifnull(Typ, '<null>') FROM Scan ORDER BY rowid")),
              QStringList({QStringLiteral("image/png"), QStringLiteral("application/pdf"), QStringLiteral("image/tiff"),
                           QStringLiteral("image/jpeg"), QStringLiteral("<null>"), QStringLiteral("image/gif")}));
}

TEST_F(MaintenanceTest, ErrorStopsThePassAndKeepsEarlierSteps)
{
    // The flag is NULL so that the trash step has a row to update; without one the trigger below
    // would not fire.
    const qint64 a = addItem(QStringLiteral("2024-01-15"), 24, QVariant(), true, QVariant());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Image, Typ) VALUES (1, 1, 'PNG', '')")));
    // The trigger watches the ToDel column alone, so the updates of dates and search text go
    // through and the first failure comes in the third step.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE OF ToDel ON Item "
                                       "BEGIN SELECT RAISE(ABORT, 'trash says no'); END")));
    RecordingStoreUi ui;
    EXPECT_FALSE(Maintenance::run(db, &ui));
    EXPECT_EQ(ui.errors, QStringList({QStringLiteral("Update Index error:\ntrash says no")}));
    EXPECT_EQ(wr(a), QStringLiteral("2026-01-15"));                                    // step 1 kept
    EXPECT_FALSE(column(db, QStringLiteral("SELECT Search FROM Item")).value(0).isEmpty()); // step 2 kept
    EXPECT_EQ(column(db, QStringLiteral("SELECT ToDel FROM Item")).value(0), QStringLiteral("<null>"));
    EXPECT_EQ(column(db, QStringLiteral("SELECT Typ FROM Scan")).value(0), QString());  // step 4 not run
    // The failed step must close its own transaction, or later work on this connection would run
    // inside it.
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(MaintenanceTest, NoDatabaseNoWork)
{
    // A Database that was never opened counts as nothing to do: the result is true and no error is
    // reported.
    Database closed;
    RecordingStoreUi ui;
    EXPECT_TRUE(Maintenance::run(closed, &ui));
    EXPECT_TRUE(ui.errors.isEmpty());
}

// Documents without a trash flag are mended where the archive may be
// written; an archive open for reading only is left as it is and nothing
// is shown: its readers take the missing flag as "not in the trash".
TEST_F(MaintenanceTest, MissingTrashFlagsAreMendedOnlyWhereTheArchiveMayBeWritten)
{
    addItem(QStringLiteral("2024-01-15"), 0, QVariant(), false, QVariant());
    // An empty text is a second form of a missing flag, beside the NULL of the row above.
    addItem(QStringLiteral("2024-01-16"), 0, QVariant(), false, QString());
    addItem(QStringLiteral("2024-01-17"), 0, QVariant(), false, 1);
    const QString path = db.path();
    // The archive is closed before hashing, so that the hash is taken with no connection of this
    // test at work on the file.
    db.close();
    const QByteArray before = fileHash(path);
    {
        Database reading;
        ASSERT_TRUE(reading.open(path, Database::Mode::ReadOnly));
        RecordingStoreUi ui;
        // This shows that there is something to mend, so the unchanged hash below comes from
        // holding back and not from a lack of work.
        EXPECT_TRUE(Maintenance::lacksTrashFlags(reading));
        EXPECT_TRUE(Maintenance::mendTrashFlags(reading, &ui));
        EXPECT_TRUE(ui.errors.isEmpty()) << qPrintable(ui.errors.join('\n'));
        EXPECT_EQ(fileHash(path), before);
    }
    ASSERT_TRUE(db.open(path));
    RecordingStoreUi ui;
    EXPECT_TRUE(Maintenance::mendTrashFlags(db, &ui));
    EXPECT_TRUE(ui.errors.isEmpty()) << qPrintable(ui.errors.join('\n'));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ToDel FROM Item ORDER BY ID")),
              QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
}

// Pages filed while their text could not be read (OCR NULL) are read again:
// a document whose pages all read gets its rows written anew as filing
// writes them (pictures with an empty text); one still not read keeps its
// mark without holding back the next; documents read before stay as they
// are.
TEST_F(MaintenanceTest, PagesFiledWithoutTheirTextAreReadAgain)
{
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x');
    // An ASSERT that fails in here leaves only the lambda; the test itself goes on.
    const auto page = [this](qint64 item, int number, const QByteArray &bytes, const QString &typ) {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Image, Typ) VALUES (?, ?, ?, ?)"),
                               {item, number, bytes, typ}));
    };
    const auto index = [this](qint64 item, const QVariant &ocr) {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) VALUES (?, ?, ?)"),
                               {item, ocr, ocr}));
    };
    // One of the two rows has a NULL text and the other an empty one, so a single NULL is enough
    // for the whole document to be read again.
    const qint64 unread = addItem(QStringLiteral("2024-01-15"), 0, QVariant(), false);
    page(unread, 1, "%PDF read me", QStringLiteral("application/pdf"));
    page(unread, 2, png, QStringLiteral("image/png"));
    index(unread, QVariant());
    index(unread, QString());
    const qint64 read = addItem(QStringLiteral("2024-01-16"), 0, QVariant(), false);
    page(read, 1, "%PDF read before", QStringLiteral("application/pdf"));
    index(read, QStringLiteral("known text"));
    // Filed between two readable documents, to show that a failure does not keep the later one
    // from being read.
    const qint64 stuck = addItem(QStringLiteral("2024-01-17"), 0, QVariant(), false);
    page(stuck, 1, "%PDF still failing", QStringLiteral("application/pdf"));
    index(stuck, QVariant());
    const qint64 after = addItem(QStringLiteral("2024-01-18"), 0, QVariant(), false);
    page(after, 1, "%PDF read after", QStringLiteral("application/pdf"));
    index(after, QVariant());

    QStringList asked;
    // Stands in for the PDF reader and notes each call in order. nullopt means "could not be
    // read", which is not the same as a text that is empty.
    const Maintenance::TextOf textOf = [&asked](const QByteArray &pdf) -> std::optional<QString> {
        asked << QString::fromLatin1(pdf);
        if (pdf.contains("failing"))
            return std::nullopt;
        return QStringLiteral("Rechnung Fenstermontage");
    };
    RecordingStoreUi ui;
    int rewritten = -1;
    EXPECT_TRUE(Maintenance::readUnreadTexts(db, &ui, textOf, &rewritten));
    EXPECT_TRUE(ui.errors.isEmpty()) << qPrintable(ui.errors.join('\n'));
    // Documents are counted, not rows: three rows are written, two for the first document and one
    // for the last.
    EXPECT_EQ(rewritten, 2);
    // The PNG page is missing here because pictures are not handed to the reader, and neither is
    // the document whose text was known.
    EXPECT_EQ(asked, QStringList({QStringLiteral("%PDF read me"), QStringLiteral("%PDF still failing"),
                                  QStringLiteral("%PDF read after")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ifnull(OCR, '<null>') FROM DocIndex WHERE ItemID=? ORDER BY rowid"),
                     {unread}),
              QStringList({QStringLiteral("rechnung fenstermontage"), QString()}));
    EXPECT_FALSE(column(db, QStringLiteral("SELECT KeyWords FROM DocIndex WHERE ItemID=? ORDER BY rowid"), {unread})
                     .value(0)
                     .isEmpty());
    EXPECT_EQ(column(db, QStringLiteral("SELECT ifnull(OCR, '<null>') FROM DocIndex WHERE ItemID=?"), {read}),
              QStringList({QStringLiteral("known text")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ifnull(OCR, '<null>') FROM DocIndex WHERE ItemID=?"), {stuck}),
              QStringList({QStringLiteral("<null>")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ifnull(OCR, '<null>') FROM DocIndex WHERE ItemID=?"), {after}),
              QStringList({QStringLiteral("rechnung fenstermontage")}));

    // Documents that cannot be read, three in a row: the pass stops there.
    asked.clear();
    // With the one still stuck from above, five unreadable documents are now waiting.
    for (int i = 0; i < 4; ++i) {
        const qint64 failing = addItem(QStringLiteral("2024-02-01"), 0, QVariant(), false);
        page(failing, 1, "%PDF still failing", QStringLiteral("application/pdf"));
        index(failing, QVariant());
    }
    // Giving up after three failures still counts as success. The counter holds 2 from the first
    // call, so the 0 below also shows that it is set anew.
    EXPECT_TRUE(Maintenance::readUnreadTexts(db, &ui, textOf, &rewritten));
    EXPECT_EQ(rewritten, 0);
    EXPECT_EQ(asked.size(), 3);
}
