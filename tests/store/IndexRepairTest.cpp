/*
 * Checks the repair of the document index: cleaning old recognised texts and deriving key words
 * from them, first as plain text functions and then as passes over the DocIndex table. Each pass
 * reports errors through the store's UI object and must undo its work when a row fails.
 */
#include "FreshArchive.h"
#include "RecordingStoreUi.h"
#include "StoreTestUtil.h"

#include "store/IndexRepair.h"
#include "store/StoreText.h"

TEST(IndexRepair, OldTextsAreCleaned)
{
    // Leading quotes, equals signs and blanks go, and the text is cut at kMDItemVersion in any
    // case. Escapes are decoded before accents are dropped: %C3%A9 is UTF-8 for é and ends as "e",
    // as does \U00E9. Two escapes forming a surrogate pair, D83D and DE00, become the one
    // character U+1F600.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" = \" \"Hello World"), QStringLiteral("hello world")},
        {QStringLiteral(" \"Facture"), QStringLiteral("facture")},
        {QStringLiteral("kmditemversion = 2"), QString()},
        {QStringLiteral("Text kMDItemVersion = 2 tail"), QStringLiteral("text")},
        {QStringLiteral("caf%C3%A9"), QStringLiteral("cafe")},
        {QStringLiteral("caf\\U00E9 and \\U00E9t\\U00E9"), QStringLiteral("cafe and ete")},
        // Not an escape, or half of a surrogate pair: left as it is.
        {QStringLiteral("x\\Uzz12y"), StoreText::clear(QStringLiteral("x\\Uzz12y"), true)},
        {QStringLiteral("a\\UD83Db"), StoreText::clear(QStringLiteral("a\\UD83Db"), true)},
        {QStringLiteral("a\\UD83D\\UDE00b"), StoreText::clear(QStringLiteral("a\U0001F600b"), true)},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(IndexRepair::cleanOldText(in), out) << qPrintable(in);
}

TEST(IndexRepair, KeyWordsComeFromTheFirst16384Characters)
{
    // 16374 letters plus the 10 characters of " rechnung " make exactly 16384, so the limit falls
    // just before "betrag".
    const QString head = QString(16384 - 10, QLatin1Char('a')) + QStringLiteral(" rechnung ");
    const QString text = head + QStringLiteral("betrag mehrwertsteuer");
    EXPECT_EQ(IndexRepair::keyWordsOf(text), StoreText::keyWords(head));
    EXPECT_FALSE(IndexRepair::keyWordsOf(text).contains(QStringLiteral("mehrwertsteuer")));
}

using IndexRepairPassTest = FreshArchiveTest;

TEST_F(IndexRepairPassTest, PassesRewriteEveryRowInOneTransaction)
{
    RecordingStoreUi ui;
    EXPECT_TRUE(IndexRepair::updateKeyWords(db, &ui));   // empty table: nothing to do
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR) VALUES (1, ' = \"Rechnung Betrag caf%C3%A9 kMDItemVersion')")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR) VALUES (2, 'abonnement')")));
    // The order matters: key words are derived from the OCR column, so the texts have to be
    // cleaned first. The expected key words below are those of the cleaned text.
    EXPECT_TRUE(IndexRepair::updateOldTexts(db, &ui));
    EXPECT_TRUE(IndexRepair::updateKeyWords(db, &ui));
    EXPECT_TRUE(ui.errors.isEmpty());
    EXPECT_EQ(column(db, QStringLiteral("SELECT OCR FROM DocIndex ORDER BY rowid")),
              QStringList({QStringLiteral("rechnung betrag cafe"), QStringLiteral("abonnement")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT KeyWords FROM DocIndex ORDER BY rowid")),
              QStringList({StoreText::keyWords(QStringLiteral("rechnung betrag cafe")), QStringLiteral("abonnement|")}));

    // Clears the column before the trigger exists, as the trigger would refuse this update too. It
    // refuses only item 2, so a NULL left in item 1 shows that the whole pass was rolled back.
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE DocIndex SET KeyWords=NULL")));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON DocIndex WHEN old.ItemID=2 "
                                       "BEGIN SELECT RAISE(ABORT, 'full'); END")));
    EXPECT_FALSE(IndexRepair::updateKeyWords(db, &ui));
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_EQ(ui.errors[0], QStringLiteral("Update KeyWords error:\nfull"));
    // The column helper shows SQL NULL as "<null>", which keeps it apart from an empty text.
    EXPECT_EQ(column(db, QStringLiteral("SELECT KeyWords FROM DocIndex WHERE ItemID=1")).value(0), QStringLiteral("<null>"));
}
