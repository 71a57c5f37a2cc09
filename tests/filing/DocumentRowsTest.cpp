// Writing a document with its pages: the row and search text of a new
// document, one transaction for everything, and writing over a stored one.

#include "FreshArchive.h"
#include "StoreTestUtil.h"

#include "filing/DocumentRows.h"
#include "store/StoreText.h"

#include <gtest/gtest.h>

using FilingRecord::ItemRow;

namespace {

// Writes documents into a test archive through DocumentRows::insert and update, then queries the
// Item, Scan and DocIndex tables to see what was stored. The two helpers build a baseline row and
// page, and a test changes only the fields it is about before saving them. A save counts as one
// unit across the three tables, so the failure test makes a later page fail and looks for
// leftovers. The update test builds up state step by step, so its calls depend on their order.
ItemRow row(double amount)
{
    ItemRow r;
    r.typ = QStringLiteral("AB");
    r.saveDate = QStringLiteral("2024-05-06 07:08:09");
    r.name = QStringLiteral("Acme");
    r.info = QStringLiteral("R1");
    r.itemDate = QVariant(QStringLiteral("2023-03-15"));
    // A null variant is a value of its own: insert stores it as SQL NULL, which the new-document
    // test sees as "<null>" for WRDate.
    r.itemDate2 = QVariant();
    r.wrDate = QVariant();
    r.amount = amount;
    r.currency = QStringLiteral("EUR");
    return r;
}

DocumentRows::Page page(const QString &name, const QString &text)
{
    // The name also serves as the second byte array, so pages with different names differ in
    // content too.
    return {QByteArray("thumb"), name.toUtf8(), QStringLiteral("application/pdf"), name, text};
}

} // namespace

class DocumentRowsTest : public FreshArchiveTest
{
};

TEST_F(DocumentRowsTest, SearchTextKeepsItsTenFields)
{
    // The whole part loses its zero, so 0.5 gives ".50" and 0 gives ".00", while two decimals stay
    // and 1234.5 gets no grouping mark.
    const struct { double amount; const char *field; } amounts[] = {
        {0.5, ".50"}, {-12, "-12.00"}, {0, ".00"}, {1234.5, "1234.50"}};
    for (const auto &c : amounts) {
        // split() keeps empty parts, so the count of ten holds even though fields 5, 8 and 9 are
        // empty here.
        const QStringList fields = DocumentRows::searchText(row(c.amount)).split(QLatin1Char('|'));
        ASSERT_EQ(fields.size(), 10) << c.field;
        EXPECT_EQ(fields[6], QString::fromLatin1(c.field));
        // The expected date comes from the same StoreText helpers, so this checks the field's
        // position and not how a date is spelled.
        EXPECT_EQ(fields[4], StoreText::clear(StoreText::displayDate(QDate(2023, 3, 15)), false));
        EXPECT_TRUE(fields[5].isEmpty() && fields[8].isEmpty() && fields[9].isEmpty());
    }
}

TEST_F(DocumentRowsTest, NewDocumentWithPagesInOrder)
{
    const qint64 id = DocumentRows::insert(db, row(12.5),
                                           {page(QStringLiteral("a.pdf"), QStringLiteral("Rechnung Betrag-Summe")),
                                            page(QStringLiteral("b.jpg"), QString()),
                                            page(QStringLiteral("c.pdf"), QStringLiteral("x"))},
                                           nullptr);
    ASSERT_GT(id, 0);
    // Sorting by rowid shows the order of insertion, and the page numbers must follow the list
    // from 1.
    EXPECT_EQ(column(db, QStringLiteral("SELECT Page || ':' || FileName FROM Scan WHERE ItemID=? ORDER BY rowid"), {id}),
              (QStringList{"1:a.pdf", "2:b.jpg", "3:c.pdf"}));
    // Index text is lower-cased and the hyphen turns into a blank. A page without text still gets
    // its row, which keeps one DocIndex row per page.
    EXPECT_EQ(column(db, QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=? ORDER BY rowid"), {id}),
              (QStringList{"rechnung betrag summe", "", "x"}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT KeyWords FROM DocIndex WHERE ItemID=? ORDER BY rowid"), {id})[1], "");
    EXPECT_EQ(column(db, QStringLiteral("SELECT WRDate FROM Item WHERE ID=?"), {id}), QStringList{"<null>"});
    EXPECT_EQ(column(db, QStringLiteral("SELECT ToDel FROM Item WHERE ID=?"), {id}), QStringList{"0"});
}

TEST_F(DocumentRowsTest, AFailingPageCommitsNothing)
{
    // The trigger lets page 1 through and aborts on page 2, so the failure comes when part of the
    // document is already written. It stays in place for the rest of the test, which is why the
    // stored document below has a single page.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Scan WHEN NEW.Page=2 "
                                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    QString error;
    // Failure is reported as id 0, with the database's message in error.
    EXPECT_EQ(DocumentRows::insert(db, row(1), {page(QStringLiteral("a"), QString()), page(QStringLiteral("b"), QString())},
                                   &error),
              0);
    EXPECT_TRUE(error.contains(QStringLiteral("disk full"))) << error.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Scan")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex")).toInt(), 0);

    // The same over a stored document: its row and pages stay as they were.
    const qint64 id = DocumentRows::insert(db, row(1), {page(QStringLiteral("a"), QStringLiteral("old"))}, &error);
    ASSERT_GT(id, 0);
    ItemRow changed = row(2);
    changed.name = QStringLiteral("Changed");
    const QList<DocumentRows::Page> pages{page(QStringLiteral("n1"), QString()), page(QStringLiteral("n2"), QString())};
    // Two new pages run into the trigger again. The old name, page and index text must all
    // survive, so changes made before the failure have to be rolled back.
    EXPECT_EQ(DocumentRows::update(db, id, changed, &pages, &error), DocumentRows::Saved::Failed);
    EXPECT_EQ(column(db, QStringLiteral("SELECT Name FROM Item WHERE ID=?"), {id}), QStringList{"Acme"});
    EXPECT_EQ(column(db, QStringLiteral("SELECT FileName FROM Scan WHERE ItemID=?"), {id}), QStringList{"a"});
    EXPECT_EQ(column(db, QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {id}), QStringList{"old"});
}

TEST_F(DocumentRowsTest, WritingOverAStoredDocument)
{
    ItemRow first = row(1);
    first.wrDate = QVariant(QStringLiteral("2030-01-01"));
    const qint64 id = DocumentRows::insert(db, first, {page(QStringLiteral("a"), QStringLiteral("text"))}, nullptr);
    // A new row starts with ToDel 0, so setting it to 1 by hand shows whether update leaves the
    // mark alone.
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Item SET ToDel=1 WHERE ID=?"), {id}));

    // No date typed and the warranty box clear: the stored ones stay, and
    // the search text shows the stored date. Pages untouched without a list.
    ItemRow edit = row(-12);
    // reset() removes the value altogether, which differs from the null variant in row(): update
    // then keeps the stored column.
    edit.itemDate.reset();
    edit.wrDate.reset();
    edit.saveDate = QStringLiteral("2025-01-01 00:00:00");
    EXPECT_EQ(DocumentRows::update(db, id, edit, nullptr, nullptr), DocumentRows::Saved::Done);
    // In SQL, joining with NULL gives NULL, so this one string also proves that none of the four
    // columns was emptied.
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemDate || ' ' || WRDate || ' ' || ToDel || ' ' || SaveDate FROM Item "
                                        "WHERE ID=?"),
                     {id}),
              QStringList{"2023-03-15 2030-01-01 1 2025-01-01 00:00:00"});
    // The search text is rebuilt from both sources: the date from the stored row, the amount from
    // the edit.
    const QStringList search = column(db, QStringLiteral("SELECT Search FROM Item WHERE ID=?"), {id})[0].split('|');
    EXPECT_EQ(search[4], StoreText::clear(StoreText::displayDate(QDate(2023, 3, 15)), false));
    EXPECT_EQ(search[6], "-12.00");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID=?"), {id}).toInt(), 1);

    // With a page list, the pages are replaced; an empty list leaves none.
    const QList<DocumentRows::Page> pages{page(QStringLiteral("n1"), QString()), page(QStringLiteral("n2"), QString())};
    // The replacement pages are numbered from 1 again, so "1n1" is page 1 with the name n1.
    EXPECT_EQ(DocumentRows::update(db, id, edit, &pages, nullptr), DocumentRows::Saved::Done);
    EXPECT_EQ(column(db, QStringLiteral("SELECT Page || FileName FROM Scan WHERE ItemID=? ORDER BY Page"), {id}),
              (QStringList{"1n1", "2n2"}));
    const QList<DocumentRows::Page> none;
    // A pointer to an empty list is an order to remove the pages, unlike the null pointer above,
    // and the index rows must go with them.
    EXPECT_EQ(DocumentRows::update(db, id, edit, &none, nullptr), DocumentRows::Saved::Done);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID=?"), {id}).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=?"), {id}).toInt(), 0);

    // A document that is gone: nothing written, no orphan pages.
    EXPECT_EQ(DocumentRows::update(db, id + 5, edit, &pages, nullptr), DocumentRows::Saved::NotFound);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID=?"), {id + 5}).toInt(), 0);
}
