/*
 * Checks how the Search column of an item is made: ten fields are normalised and joined with "|",
 * and a rebuild writes the result, together with cleaned date columns, for the whole Item table.
 * The first tests call the text functions directly, without a database; the later ones run
 * SearchText::rebuild on a fresh archive and read the columns back. Dates appear in the text in
 * the system's short form, so the locale held by KtDate affects the result.
 */
#include "FreshArchive.h"
#include "RecordingStoreUi.h"
#include "StoreTestUtil.h"

#include "app/KtDate.h"
#include "store/SearchText.h"
#include "store/StoreText.h"

TEST(SearchText, AmountsAreWrittenWithoutGroupingAndTwoDecimals)
{
    // Zero before the decimal point is dropped, also after a minus sign: 0.5 gives ".50" and -0.25
    // gives "-.25".
    const std::pair<double, const char *> cases[] = {
        {-12, "-12.00"}, {0.5, ".50"}, {1234567.891, "1234567.89"}, {0, ".00"}, {1234.5, "1234.50"}, {-0.25, "-.25"}};
    for (const auto &[amount, text] : cases)
        EXPECT_EQ(SearchText::amountText(amount), QString::fromLatin1(text)) << amount;
}

TEST(SearchText, TenFieldsJoinedAndNormalised)
{
    SearchText::Fields f;
    f.category = QStringLiteral("Facture");
    f.tags = QStringLiteral("Maison</tags>Auto");
    f.company = QStringLiteral("Müller AG");
    f.reference = QStringLiteral("A-17");
    f.itemDate = QStringLiteral("2024-03-05");
    f.amount = 1234.5;
    f.currency = QStringLiteral("CHF");
    f.detail = QStringLiteral("Paid (cash)");
    // A system whose short date shows 5 March 2024 as 05.03.2024.
    KtDate::setSystemLocale(QLocale(QLocale::German, QLocale::Switzerland), QStringLiteral("dd.MM.yyyy"));
    // Case, accents and brackets are gone, but the "</tags>" between two tags stays. Fields that
    // were not set keep their place as empty text, so the nine bars are always there.
    EXPECT_EQ(SearchText::build(f), QStringLiteral("facture|maison</tags>auto|muller ag|a-17|05.03.2024||1234.50|chf||paid cash"));
    // The locale is shared by the whole process; left as it is, it would change the dates seen by
    // later tests.
    KtDate::setSystemLocale(QLocale::system());

    // An amount that was not set still reads as ".00", in seventh place.
    EXPECT_EQ(SearchText::build({}), QStringLiteral("||||||.00|||"));

    // Dates count only as ten characters of a real date; "|" in a value stays.
    SearchText::Fields g;
    g.itemDate = QStringLiteral("2024-3-5");
    g.itemDate2 = QStringLiteral("2024-02-30");
    g.detail = QStringLiteral("a|b");
    EXPECT_EQ(SearchText::build(g), QStringLiteral("||||||.00|||a|b"));

    // A "|" inside a tag would start a field of its own: there it is a blank.
    SearchText::Fields h;
    h.tags = QStringLiteral("a|b</tags>c");
    EXPECT_EQ(SearchText::build(h), QStringLiteral("|a b</tags>c|||||.00|||"));
}

TEST(SearchText, StoredDateForms)
{
    // With true, a text that is not ten characters long becomes null; with false it is kept as it
    // stands.
    EXPECT_EQ(SearchText::storedForm(QStringLiteral("2024-03-05"), true), QVariant(QStringLiteral("2024-03-05")));
    EXPECT_TRUE(SearchText::storedForm(QString(), true).isNull());
    EXPECT_TRUE(SearchText::storedForm(QStringLiteral("2024-3-5"), true).isNull());
    EXPECT_EQ(SearchText::storedForm(QStringLiteral("2024-3-5"), false), QVariant(QStringLiteral("2024-3-5")));
    EXPECT_EQ(SearchText::storedForm(QStringLiteral("2024-03-05 10:11:12"), false),
              QVariant(QStringLiteral("2024-03-05 10:11:12")));
    // A ten-character text that is no date is kept as it is.
    EXPECT_EQ(SearchText::storedForm(QStringLiteral("abcdefghij"), true), QVariant(QStringLiteral("abcdefghij")));
}

using SearchRebuildTest = FreshArchiveTest;

TEST_F(SearchRebuildTest, RebuildRewritesDatesAndSearchOfEveryRow)
{
    // One row with a case for each column: a date with time and a short ItemDate are kept, while
    // the empty ItemDate2 and the 'x' in WRDate become NULL.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (SaveDate, ItemDate, ItemDate2, WRDate, Name, Amount) "
                                          "VALUES ('2024-03-05 10:11:12', '2024-3-5', '', 'x', 'Coop', 3)")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (SaveDate, ItemDate, ItemDate2, Name) "
                                          "VALUES ('2024-03-05', '2024-03-06', '2024-04-01', 'Zoé')")));
    RecordingStoreUi ui;
    EXPECT_TRUE(SearchText::rebuild(db, &ui));
    EXPECT_TRUE(ui.errors.isEmpty());
    EXPECT_EQ(column(db, QStringLiteral("SELECT SaveDate FROM Item ORDER BY ID")),
              QStringList({QStringLiteral("2024-03-05 10:11:12"), QStringLiteral("2024-03-05")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemDate FROM Item ORDER BY ID")),
              QStringList({QStringLiteral("2024-3-5"), QStringLiteral("2024-03-06")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemDate2 FROM Item ORDER BY ID")),
              QStringList({QStringLiteral("<null>"), QStringLiteral("2024-04-01")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT WRDate FROM Item ORDER BY ID")),
              QStringList({QStringLiteral("<null>"), QStringLiteral("<null>")}));
    const QStringList search = column(db, QStringLiteral("SELECT Search FROM Item ORDER BY ID"));
    // The short date stays in its column but is left out of the search text.
    EXPECT_EQ(search[0], QStringLiteral("||coop||||3.00|||"));
    // Only the beginning is compared, because the dates further on depend on the system's locale.
    EXPECT_TRUE(search[1].startsWith(QStringLiteral("||zoe|"))) << qPrintable(search[1]);
}

TEST_F(SearchRebuildTest, FailedRowRollsBackEverythingAndReports)
{
    // Three rows, of which only the last is made to fail, so that rows already rewritten have to
    // be taken back.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name, Search) VALUES (?, 'old')"), {QStringLiteral("N%1").arg(i)}));
    // The last row's update fails.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON Item WHEN old.ID=3 "
                                       "BEGIN SELECT RAISE(ABORT, 'disk says no'); END")));
    RecordingStoreUi ui;
    EXPECT_FALSE(SearchText::rebuild(db, &ui));
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_EQ(ui.errors[0], QStringLiteral("Update Index error:\ndisk says no"));
    // All three rows hold the old text again: a rebuild takes effect as a whole or not at all.
    EXPECT_EQ(column(db, QStringLiteral("SELECT Search FROM Item")), QStringList(3, QStringLiteral("old")));
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(SearchRebuildTest, EmptyTableIsNoWork)
{
    RecordingStoreUi ui;
    EXPECT_TRUE(SearchText::rebuild(db, &ui));
    EXPECT_TRUE(ui.errors.isEmpty());
    // A closed database is treated like an empty table: true, with nothing done.
    Database closed;
    EXPECT_TRUE(SearchText::rebuild(closed, &ui));
}
