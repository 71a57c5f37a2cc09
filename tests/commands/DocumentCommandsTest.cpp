// The database side of the commands on selected documents, on archives made
// the way the program makes them: trash, delete for good, empty the trash,
// move, re-categorise, merge; a failing statement rolls the whole command
// back; the three requests of the list.

#include "CommandsTestSupport.h"
#include "FreshArchive.h"

#include "commands/DocumentCommands.h"

using namespace DocumentCommands;

// Runs the document commands on a real SQLite archive and judges them by reading the tables back.
// A test adds documents with addDoc, passes their IDs to a command, checks the committed flag of
// the outcome, and then compares single columns or the whole picture that contents() gives.
// Commands and helpers share the connection db, which is why the temporary triggers set by failOn
// reach the command under test. The helpers here return IDs as text in ascending order, so
// expected lists must be written in that order too.
class DocumentCommandsTest : public FreshArchiveTest
{
protected:
    // The condition goes into the statement as it is, so it has to be a fixed piece of SQL. "1"
    // selects all documents.
    QStringList ids(const QString &where)
    {
        return rows(db, QStringLiteral("SELECT ID FROM Item WHERE ") + where + QStringLiteral(" ORDER BY ID"));
    }
    // A table name cannot be bound as a value, so it is joined into the statement and only the ID
    // is bound. Item is keyed by ID, the other tables by ItemID.
    int count(const QString &table, qint64 id)
    {
        const QString key = table == QLatin1String("Item") ? QStringLiteral("ID") : QStringLiteral("ItemID");
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + key
                             + QStringLiteral("=?"),
                         {id})
            .toInt();
    }
    static QString text(qint64 id) { return QString::number(id); }
};

TEST_F(DocumentCommandsTest, TrashAndRecoverChangeOnlyTheMarkOfTheNamedDocuments)
{
    const qint64 a = addDoc(db, {.pages = 2});
    const qint64 b = addDoc(db, {.toDel = true, .pages = 1});
    const qint64 c = addDoc(db, {.pages = 1});
    // Taken while b is already in the trash and a and c are not; the last step has to arrive at
    // exactly this state again.
    const QStringList before = contents(db);

    // A document deleted meanwhile (999) is passed over.
    EXPECT_TRUE(setTrashed(db, {a, 999, b}, true).committed);
    EXPECT_EQ(ids("ToDel"), (QStringList{text(a), text(b)}));
    EXPECT_EQ(ids("Not ToDel"), QStringList{text(c)});

    EXPECT_TRUE(setTrashed(db, {a, b}, false).committed);
    EXPECT_EQ(ids("ToDel"), QStringList());
    // Back where it was but for b, which came out of the trash too.
    EXPECT_TRUE(setTrashed(db, {b}, true).committed);
    // The picture also holds the names, search texts, pages and extracted texts, so equality shows
    // that nothing but the mark was touched on the way.
    EXPECT_EQ(contents(db), before);
}

TEST_F(DocumentCommandsTest, DeleteForGoodTakesOnlyTrashedDocumentsWithTheirPagesAndTexts)
{
    const qint64 trashed = addDoc(db, {.toDel = true, .pages = 3, .texts = {"one", "two"}});
    const qint64 filed = addDoc(db, {.pages = 2});
    const qint64 otherTrashed = addDoc(db, {.toDel = true, .pages = 1});

    // A mixed selection: the filed document stays whole.
    EXPECT_TRUE(deleteForGood(db, {filed, trashed, 12345}).committed);
    for (const char *table : {"Item", "Scan", "DocIndex"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QString::fromLatin1(table), trashed), 0);
        // The filed document keeps its one record, its two pages and the one text that addDoc
        // stores by default.
        EXPECT_EQ(count(QString::fromLatin1(table), filed), QLatin1String(table) == QLatin1String("Scan") ? 2 : 1);
        // This one is in the trash but was not named in the call, so it stays.
        EXPECT_EQ(count(QString::fromLatin1(table), otherTrashed), 1);
    }
}

TEST_F(DocumentCommandsTest, EmptyingTheTrashTakesEveryTrashedDocumentAndNothingElse)
{
    const qint64 filed = addDoc(db, {.pages = 2});
    const QStringList filedOnly = contents(db);
    // An empty trash: nothing to do, and no error.
    EXPECT_TRUE(emptyTrash(db).committed);
    EXPECT_EQ(contents(db), filedOnly);

    QList<qint64> trashed;
    // The loop variable doubles as the page count, giving documents with 0, 1 and 2 pages; one
    // without pages must go as well.
    for (int i = 0; i < 3; ++i)
        trashed << addDoc(db, {.toDel = true, .pages = i, .texts = {"a", "b"}});
    EXPECT_TRUE(emptyTrash(db).committed);
    for (const qint64 id : trashed) {
        for (const char *table : {"Item", "Scan", "DocIndex"})
            EXPECT_EQ(count(QString::fromLatin1(table), id), 0) << table << ' ' << id;
    }
    // Row IDs are part of the picture, so the rows of the filed document were not removed and
    // written anew either.
    EXPECT_EQ(contents(db), filedOnly);
    EXPECT_EQ(count(QStringLiteral("Scan"), filed), 2);
}

TEST_F(DocumentCommandsTest, AFailureOnAnyDocumentRollsTheWholeCommandBack)
{
    struct Case
    {
        const char *name;
        std::function<Outcome(const QList<qint64> &)> run;
    };
    // The commands are wrapped to one signature so that a single loop can run them. Emptying the
    // trash ignores the selection, and the result of merge is reduced to its Outcome part.
    const QList<Case> cases = {
        {"trash", [&](const QList<qint64> &l) { return setTrashed(db, l, true); }},
        {"recover", [&](const QList<qint64> &l) { return setTrashed(db, l, false); }},
        {"delete for good", [&](const QList<qint64> &l) { return deleteForGood(db, l); }},
        {"empty the trash", [&](const QList<qint64> &) { return emptyTrash(db); }},
        {"move", [&](const QList<qint64> &l) { return moveToBook(db, l, QStringLiteral("WA")); }},
        {"category", [&](const QList<qint64> &l) { return setCategory(db, l, QStringLiteral("Taxes")); }},
        {"merge", [&](const QList<qint64> &l) { return Outcome(merge(db, l)); }},
    };
    QList<qint64> docs;
    // Documents 0, 2, 3 and 4 are in the trash and 1 is not. The extra condition for 3 matters: it
    // is the one that fails below, and outside the trash the two deleting commands would pass it
    // over and succeed.
    for (int i = 0; i < 5; ++i)
        docs << addDoc(db, {.toDel = i % 2 == 0 || i == 3, .pages = 2});
    // The fourth of five selected documents fails.
    failOn(db, docs[3]);
    const QStringList before = contents(db);
    // The cases can share the same documents because each one has to leave the archive as it found
    // it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = c.run(docs);
        EXPECT_FALSE(out.committed);
        // The text comes from the trigger, which proves that the command failed for the intended
        // reason and that the database's message reaches the caller.
        EXPECT_TRUE(out.error.contains(QLatin1String("forced"))) << out.error.toStdString();
        EXPECT_EQ(contents(db), before);
        // A transaction left open would get in the way of the next command on this connection.
        EXPECT_FALSE(db.inTransaction());
    }
}

TEST_F(DocumentCommandsTest, MovingKeepsTheWarrantyFlagInStepWithTheWarrantyBook)
{
    // The flag ends up set when the target is the warranty book, in either letter case, or when it
    // was set before and a period exists. NULL and 0 both count as no period, while "24" stored as
    // text counts as one. A period alone does not set the flag: {false, 24, "RE"} stays false.
    const struct
    {
        bool warranty;
        QVariant months;
        const char *code;
        bool after;
    } cases[] = {
        // Into the warranty book: set, whatever the period.
        {false, 0, "WA", true},
        {false, 24, "WA", true},
        {false, 0, "wa", true},
        // Out of it: cleared without a period, kept with one.
        {true, 0, "IN", false},
        {true, 24, "IN", true},
        {true, QVariant(), "DO", false},
        {true, "24", "01", true},
        {false, 24, "RE", false},
    };
    QList<qint64> docs;
    for (const auto &c : cases)
        docs << addDoc(db, {.typ = "IN", .warranty = c.warranty, .warrantyTime = c.months, .wrDate = "2026-05-01"});
    // Documents were added in the order of the cases, so one index serves both lists.
    for (qsizetype i = 0; i < docs.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(moveToBook(db, {docs[i]}, QString::fromLatin1(c.code)).committed);
        // The book code is stored as given, so "wa" stays in lower case, and the warranty date
        // survives the move even where the flag is cleared.
        EXPECT_EQ(rows(db, "SELECT Typ, Warranty, WRDate FROM Item WHERE ID=?", {docs[i]}),
                  QStringList{QString::fromLatin1(c.code) + (c.after ? ",1" : ",0") + ",2026-05-01"});
    }
}

TEST_F(DocumentCommandsTest, TheCategoryReplacesTheFirstSearchFieldOnly)
{
    // The first field gets the category in lower case, without accents and with "|" turned into a
    // space. "old|a|b" with "Car|Boat" becomes "car boat|a|b"; a "|" kept there would push a and b
    // one field to the right. A stored text without separators, such as "x", does not gain any.
    const struct
    {
        const char *stored;
        const char *category;
        const char *search;
    } cases[] = {
        {"old|a|b", "Taxes", "taxes|a|b"},
        {"x", "Taxes", "taxes"},
        {"", "Taxes", "taxes"},
        {"old|a|b", "", "|a|b"},
        // A "|" of the category stays inside its field.
        {"old|a|b", "Car|Boat", "car boat|a|b"},
        {"old||b|", "Élan", "elan||b|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(searchWithCategory(QString::fromUtf8(c.stored), QString::fromUtf8(c.category)),
                  QString::fromUtf8(c.search));
    }

    // Stored as typed: quotes, wildcards, "|" and markup.
    const QString typed = QStringLiteral("O'Neil \"%_|<b>\"");
    const qint64 a = addDoc(db, {.search = "old|tag|co"});
    const qint64 b = addDoc(db, {.search = "x"});
    // The order of the selection does not matter here, and the ID 777, which does not exist, must
    // not make the command fail.
    EXPECT_TRUE(setCategory(db, {b, a, 777}, typed).committed);
    EXPECT_EQ(rows(db, "SELECT Category FROM Item WHERE ID IN (?, ?)", {a, b}), (QStringList{typed, typed}));
    EXPECT_EQ(db.scalar("SELECT Search FROM Item WHERE ID=?", {a}).toString(),
              searchWithCategory(QStringLiteral("old|tag|co"), typed));
    // The typed category holds a "|" of its own, so a count of 3 would mean that it got into the
    // search text.
    EXPECT_EQ(db.scalar("SELECT Search FROM Item WHERE ID=?", {a}).toString().count(QLatin1Char('|')), 2);
}

TEST_F(DocumentCommandsTest, MergingJoinsPagesAndTextsToTheFirstInTheOrderTheyWereStored)
{
    // A's two pages are stored first, B's three later; B comes first in the list.
    const qint64 a = addDoc(db, {.name = "A", .pages = 2, .texts = {"text of A"}});
    const qint64 b = addDoc(db, {.name = "B", .category = "Kept", .pages = 3, .texts = {"text of B"}});
    const qint64 c = addDoc(db, {.name = "C"});
    // The whole record as text, to show later that the survivor takes over no column from the
    // documents merged into it.
    const QString bRecord = rows(db, "SELECT * FROM Item WHERE ID=?", {b}).value(0);

    // b is named twice. The repeat must not be treated as another document to join and remove,
    // since that would delete the survivor.
    const Merged m = merge(db, {b, a, b, c});
    ASSERT_TRUE(m.committed) << m.error.toStdString();
    // The first of the selection survives, although a has the lower ID.
    EXPECT_EQ(m.survivor, b);
    EXPECT_EQ(ids("1"), QStringList{text(b)});
    EXPECT_EQ(rows(db, "SELECT * FROM Item WHERE ID=?", {b}).value(0), bRecord);
    // Thumbnails carry the ID and page they were stored with, so each page can be traced. A's
    // pages 1 and 2 keep their numbers and B's pages 1 to 3 become 3 to 5, although B is the
    // survivor.
    EXPECT_EQ(rows(db, "SELECT Preview, Page FROM Scan WHERE ItemID=? ORDER BY Page", {b}),
              (QStringList{text(a) + ":1,1", text(a) + ":2,2", text(b) + ":1,3", text(b) + ":2,4",
                           text(b) + ":3,5"}));
    // The last entry is the default text that addDoc gave C, which has no pages but still
    // contributes its text.
    EXPECT_EQ(rows(db, "SELECT OCR FROM DocIndex WHERE ItemID=? ORDER BY rowid", {b}),
              (QStringList{"text of A", "text of B", "text"}));
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM Scan WHERE ItemID<>?", {b}), QStringList{"0"});
}

TEST_F(DocumentCommandsTest, MergingSkipsDocumentsGoneMeanwhileAndNeedsNoPages)
{
    const qint64 a = addDoc(db, {.name = "A", .texts = {}});
    const qint64 b = addDoc(db, {.name = "B", .texts = {}});
    // The first selected row is gone: the next one survives.
    const Merged m = merge(db, {4242, a, b});
    ASSERT_TRUE(m.committed);
    EXPECT_EQ(m.survivor, a);
    EXPECT_EQ(ids("1"), QStringList{text(a)});
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM Scan"), QStringList{"0"});

    // Nothing left of the selection: nothing merged, nothing changed.
    const QStringList before = contents(db);
    const Merged none = merge(db, {4242, 4343});
    // Committed with a survivor of 0: the flag alone does not tell a caller that there is a
    // document to go on with.
    EXPECT_TRUE(none.committed);
    EXPECT_EQ(none.survivor, 0);
    EXPECT_EQ(contents(db), before);
}

TEST_F(DocumentCommandsTest, RequestsAnswerDetailFirstPageThumbnailAndPageCount)
{
    const qint64 none = addDoc(db, {.detail = ""});
    const qint64 three = addDoc(db, {.detail = "Notes\nline 2", .pages = 3});
    // Pages stored out of order: page 1 is the thumbnail.
    const qint64 shuffled = addDoc(db, {});
    // Page 2 is stored first, so a lookup by order of storage would answer "p2" instead of "p1".
    for (const int page : {2, 1, 3})
        db.execute("INSERT INTO Scan (ItemID, Page, Preview) VALUES (?, ?, ?)",
                   {shuffled, page, QByteArray("p") + QByteArray::number(page)});
    // A first page without thumbnail: no picture and no page count.
    const qint64 blank = addDoc(db, {});
    // Page 2 does have a picture and is stored first; it must not stand in for the empty one of
    // page 1.
    db.execute("INSERT INTO Scan (ItemID, Page, Preview) VALUES (?, 2, 'later'), (?, 1, '')", {blank, blank});

    // The last case is an ID that does not exist. It answers like a document without detail and
    // pages, so the requests do not tell the two apart.
    const struct
    {
        qint64 id;
        const char *detail;
        QByteArray thumb;
        int pages;
    } cases[] = {
        {none, "", {}, 0},
        {three, "Notes\nline 2", text(three).toUtf8() + ":1", 3},
        {shuffled, "", "p1", 3},
        {blank, "", {}, 0},
        {98765, "", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(detailText(db, c.id), QString::fromUtf8(c.detail));
        EXPECT_EQ(thumbnail(db, c.id), c.thumb);
        EXPECT_EQ(pageCount(db, c.id), c.pages);
    }
    // On a closed database the requests answer 0 and an empty picture. This comes last because the
    // tests above need the connection.
    db.close();
    EXPECT_EQ(pageCount(db, three), 0);
    EXPECT_TRUE(thumbnail(db, three).isEmpty());
}
