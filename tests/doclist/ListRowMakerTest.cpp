// One document of the list query as the 21 cells of its row.

#include "ListTestSupport.h"

#include "doclist/ListQuery.h"
#include "doclist/ListRowMaker.h"

#include <QMap>
#include <functional>

namespace {

// A complete, ordinary record for the cases to change: itemDate is set, while itemDate2, wrDate,
// contractDate, tags and the warranty fields keep their defaults. Changing a value here shifts
// what the "plain" case expects, since that case lists all 21 cells.
ListRecord base()
{
    ListRecord r;
    r.id = "42";
    r.typ = "IN";
    r.name = "Swisscom";
    r.info = "Facture 7";
    r.category = "Maison";
    r.itemDate = "2024-03-05";
    r.amount = 1234.5;
    r.currency = "CHF";
    r.contractTyp = "0";
    return r;
}

} // namespace

TEST(ListRowMaker, CellsOfARecord)
{
    ListFormatScope format;
    // A fixed moment instead of the current time, because whether a warranty still runs depends on
    // it: an end on 2024-06-15 counts as over, one on 2024-06-16 as running.
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    struct Case
    {
        const char *what;
        std::function<void(ListRecord &)> change;
        bool use4Digits;
        // Keyed by cell index. Cells left out of a case are not compared with a literal text, but
        // the packed row is still compared with the made one over all cells.
        QMap<int, QString> cells;  // the cells that matter here
    };
    // The warranty cases fix how three cells relate. Cell 11 is X whenever warranty is set, cell 7
    // shows wrDate itself as the end (warrantyTime 12 adds nothing to 2024-06-15), and cell 10 is
    // X while the warranty runs. A warrantyTime of 0 means no end, so wrDate is ignored and cell
    // 10 stays X; a nonzero time with an empty wrDate leaves cell 10 empty. A contract of kind 2
    // without a date gives a single space in cell 8, distinct from the empty text of kind 0.
    const QList<Case> cases = {
        {"plain", [](ListRecord &) {}, false,
         {{0, "IN"}, {1, "Swisscom"}, {2, "Facture 7"}, {3, "Maison"}, {4, "05.03.24"}, {5, ""}, {6, "1,234.50"},
          {7, ""}, {8, ""}, {9, ""}, {10, ""}, {11, ""}, {12, "CHF"}, {13, ""}, {14, "0"}, {15, ""}, {16, "IN"},
          {17, ""}, {18, ""}, {19, ""}, {20, "42"}}},
        {"four-digit years", [](ListRecord &) {}, true, {{4, "05.03.2024"}}},
        {"dates of other lengths stay empty",
         [](ListRecord &r) { r.itemDate = "2024-03-05 10:00:00"; r.itemDate2 = "2024-3-5"; }, false,
         {{4, ""}, {5, ""}}},
        {"a ten-character text that is no date", [](ListRecord &r) { r.itemDate = "2024-13-45"; }, false, {{4, ""}}},
        {"contract without date", [](ListRecord &r) { r.contractTyp = "2"; }, false, {{8, " "}, {14, "2"}}},
        {"contract with date", [](ListRecord &r) { r.contractTyp = "3"; r.contractDate = "2025-01-31"; }, false,
         {{8, "31.01.25"}, {14, "3"}}},
        {"warranty without end",
         [](ListRecord &r) { r.warranty = true; r.warrantyTime = 0; r.wrDate = "2020-01-01"; }, false,
         {{7, ""}, {10, "X"}, {11, "X"}}},
        {"warranty ending today is over",
         [](ListRecord &r) { r.warranty = true; r.warrantyTime = 12; r.wrDate = "2024-06-15"; }, false,
         {{7, "15.06.24"}, {10, ""}, {11, "X"}}},
        {"warranty ending tomorrow",
         [](ListRecord &r) { r.warranty = true; r.warrantyTime = 12; r.wrDate = "2024-06-16"; }, true,
         {{7, "16.06.2024"}, {10, "X"}, {11, "X"}}},
        {"warranty without a valid end",
         [](ListRecord &r) { r.warranty = true; r.warrantyTime = 24; r.wrDate = ""; }, false,
         {{7, ""}, {10, ""}, {11, "X"}}},
        {"no warranty whatever the other fields",
         [](ListRecord &r) { r.warrantyTime = 12; r.wrDate = "2030-01-01"; }, false, {{7, ""}, {10, ""}, {11, ""}}},
        {"tags", [](ListRecord &r) { r.tags = "Urgent</tags>Famille"; }, false, {{17, "Urgent, Famille"}}},
        {"deleted book", [](ListRecord &r) { r.typ = ""; }, false, {{0, ""}, {16, ""}, {20, "42"}}},
        {"in the trash", [](ListRecord &r) { r.toDel = true; }, false, {{13, "X"}}},
        {"amount below zero", [](ListRecord &r) { r.amount = -20; r.currency = ""; }, false,
         {{6, "-20.00"}, {12, ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record per case, so that one case's change cannot carry over into the next.
        ListRecord r = base();
        c.change(r);
        const ListRow row = ListRowMaker::make(r, now, c.use4Digits);
        for (auto it = c.cells.cbegin(); it != c.cells.cend(); ++it)
            EXPECT_EQ(row.cells[size_t(it.key())], it.value()) << "cell " << it.key();
        // The same row made on the reader, packed, then added to the store.
        ListRowMaker::MadeRow made = ListRowMaker::made(r, now, c.use4Digits);
        // These four values travel beside the packed cells and are the record's own, not
        // formatted: the amount stays 1234.5 here where cell 6 reads 1,234.50.
        EXPECT_EQ(made.id, r.id);
        EXPECT_EQ(made.typ, r.typ);
        EXPECT_EQ(made.currency, r.currency);
        EXPECT_EQ(made.amount, r.amount);
        ListRowStore store;
        // A row already in the store makes the packed one land at index 1, so a mistake in placing
        // its cells after existing ones would show in either row.
        store.AddRow(QStringLiteral("before"));
        store.AddPacked(std::move(made.cells));
        EXPECT_EQ(store.LastIndex(), 1);
        EXPECT_EQ(store.Row(1).cells, row.cells);
        EXPECT_EQ(store.Cell(0, 0), "before");
    }
}

// Texts many documents hold alike are shared from one row to the next, and
// rows kept to be read later on another thread give the same records: those
// read one by one, NULL and empty texts and stored values of any kind
// included.
TEST(ListRowMaker, RepeatedTextsAndKeptRowsReadAsEachRowHoldsThem)
{
    Database db;
    ASSERT_TRUE(openMemoryArchive(db));
    ASSERT_TRUE(db.exec(QStringLiteral(
        "INSERT INTO Item (ID, Typ, Name, Category, ItemDate, ItemDate2, Currency, ContractTyp, ContractDate, WRDate) "
        "VALUES (1, 'IN', 'A', 'Maison', '2024-03-05', NULL, 'CHF', 2, '2025-01-31', ''), "
        "(2, 'IN', 'B', 'Maison', '2024-03-05', '', 'CHF', '2', NULL, '2024-03-05'), "
        "(3, NULL, 'C', '', '2024-03-06', '2024-03-05', 'EUR', NULL, '', NULL), "
        "(4, 'RE', 'Ché', 'Santé', 'été', 'été', 'CHF', 0, '2025-01-31', '')")));
    // ToDel=ID/3 divides as integers, giving 0, 0, 1, 1. The CASE has no ELSE, so Tags is a text,
    // an empty text, then NULL twice. The second UPDATE puts a text where row 3 had the amount
    // 3.75.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "UPDATE Item SET Amount=ID*1.25, Warranty=ID%2, WarrantyTime=ID*12, ToDel=ID/3, Info='Réf '||ID, "
        "Tags=CASE ID WHEN 1 THEN 'Urgent</tags>Famille' WHEN 2 THEN '' END; "
        "UPDATE Item SET Amount='abc' WHERE ID=3")));
    Statement st = db.prepare(ListQuery::rowsByIdsStatement());
    // The IDs are bound as one JSON array. Document 1 is asked for twice and must come twice,
    // which the count of five below relies on.
    ASSERT_TRUE(st.bind(1, QStringLiteral("[1,2,3,4,1]")));
    auto same = [](const ListRecord &a, const ListRecord &b) {
        for (const auto field : {&ListRecord::id, &ListRecord::typ, &ListRecord::name, &ListRecord::info,
                                 &ListRecord::category, &ListRecord::itemDate, &ListRecord::itemDate2,
                                 &ListRecord::currency, &ListRecord::wrDate, &ListRecord::contractTyp,
                                 &ListRecord::contractDate, &ListRecord::tags}) {
            EXPECT_EQ(a.*field, b.*field);
            // QString compares a null text equal to an empty one, so the comparison above would
            // miss a NULL read as '' or the reverse.
            EXPECT_EQ((a.*field).isNull(), (b.*field).isNull());
        }
        EXPECT_EQ(a.amount, b.amount);
        EXPECT_EQ(a.warranty, b.warranty);
        EXPECT_EQ(a.warrantyTime, b.warrantyTime);
        EXPECT_EQ(a.toDel, b.toDel);
    };
    ListRowMaker::RepeatedTexts repeated;
    ListRowMaker::CapturedRows kept;
    // Fewer than the five rows captured, so the kept rows must also hold when they outgrow what
    // was reserved.
    kept.reserve(3);
    QList<ListRecord> alone;
    // Each row is read three ways before the statement steps on: alone as the reference, with the
    // shared texts, and captured for later. All three need the statement to stand on that row.
    while (st.next()) {
        SCOPED_TRACE(alone.size());
        alone << ListRowMaker::read(st);
        same(ListRowMaker::read(st, &repeated), alone.last());
        kept.capture(st);
    }
    ASSERT_EQ(alone.size(), 5);
    ASSERT_EQ(kept.count(), 5);
    ListRowMaker::RepeatedTexts laterRepeated;
    // The statement has run to its end by now, so these records come from what was captured, in
    // capture order. Odd rows use a new set of shared texts and even rows none, so both ways are
    // mixed within one pass.
    for (int i = 0; i < kept.count(); ++i) {
        SCOPED_TRACE(i);
        same(kept.next(i % 2 ? &laterRepeated : nullptr), alone[i]);
    }
}

TEST(ListRowMaker, StoredValuesOfAnyKindReadAsTheirFields)
{
    Database db;
    ASSERT_TRUE(openMemoryArchive(db));
    // NULL, a text in a number column and a number for the contract's kind, all in one row. The
    // text 'abc' must read as the amount 0, and NULL as no warranty.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Typ, Amount, Warranty, WarrantyTime, ContractTyp, "
                                          "ToDel, Tags) VALUES (7, NULL, 'abc', NULL, NULL, 2, 1, NULL)")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Amount, ContractTyp) VALUES (8, NULL, NULL)")));
    // The rows statement of the list, asked for 7, a missing 9, and 8.
    Statement st = db.prepare(ListQuery::rowsByIdsStatement());
    ASSERT_TRUE(st.bind(1, QStringLiteral("[7,9,8]")));
    ASSERT_TRUE(st.next());
    ListRecord r = ListRowMaker::read(st);
    EXPECT_EQ(r.id, "7");
    EXPECT_EQ(r.typ, "");
    EXPECT_EQ(r.amount, 0.0);
    EXPECT_FALSE(r.warranty);
    EXPECT_EQ(r.contractKind(), 2);
    EXPECT_TRUE(r.toDel);
    // The second step already stands on 8: an ID without a document yields no row at all, rather
    // than an empty record in its place.
    ASSERT_TRUE(st.next());
    r = ListRowMaker::read(st);
    EXPECT_EQ(r.id, "8");
    EXPECT_EQ(r.amount, 0.0);
    EXPECT_EQ(r.contractKind(), 0);
    EXPECT_FALSE(st.next());
}
