// The tag text: splitting, joining, cleaning, whole-tag matching (also in
// SQL), the tag list and the tag field of the search text.

#include "doclist/ListCounts.h"
#include "doclist/ListQuery.h"
#include "platform/Database.h"
#include "tags/TagRows.h"
#include "tags/TagSql.h"
#include "tags/TagText.h"

#include "QStringPrinter.h"
#include "TempHome.h"

#include <gtest/gtest.h>

using TagText::Refusal;

TEST(TagTextTest, SplitTrimsAndSkipsBlankFieldsJoinUsesTheSeparator)
{
    const struct
    {
        const char *text;
        QStringList tags;
    } cases[] = {
        {"", {}},
        {"Home", {"Home"}},
        {"Home</tags>Car", {"Home", "Car"}},
        {"Car</tags></tags>Bank ", {"Car", "Bank"}},
        {"</tags> a </tags>  </tags>b</tags>", {"a", "b"}},
        {"Tax</tags>tax", {"Tax", "tax"}},          // repeats are the reader's to fold
        {"x</tags", {"x</tags"}},                  // half a separator is text
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TagText::split(QString::fromUtf8(c.text)), c.tags);
    }
    EXPECT_EQ(TagText::join({"a", "b c", "d"}), QStringLiteral("a</tags>b c</tags>d"));
    EXPECT_EQ(TagText::join({}), QString());
}

TEST(TagTextTest, CleanTagBlanksControlsCutsTrimsAndRefuses)
{
    const QString long40 = QString(40, QLatin1Char('x'));
    // The cases fix the order of the steps. Each control character becomes one blank, so "\r\n"
    // gives two; the text is then cut to 32 characters, and only after that trimmed. 31 blanks and
    // "abc" make 34 characters: the cut leaves the blanks and "a", the trim just "a".
    const struct
    {
        QString text;
        QString clean;
        Refusal why;
    } cases[] = {
        {"Tax", "Tax", Refusal::None},
        {"  Tax  ", "Tax", Refusal::None},
        {"a\r\nb", "a  b", Refusal::None},
        {"a\tb", "a b", Refusal::None},
        {long40, QString(32, QLatin1Char('x')), Refusal::None},
        {QString(31, QLatin1Char(' ')) + "abc", "a", Refusal::None},   // cut first, then trimmed
        {"l'été", "l'été", Refusal::None},
        {"a%_b|c \"q\" <b>x</b>", "a%_b|c \"q\" <b>x</b>", Refusal::None},
        {"", "", Refusal::Blank},
        {" \t\r\n ", "", Refusal::Blank},
        {"a</tags>b", "", Refusal::HoldsSeparator},
        {"</TAGS>", "", Refusal::HoldsSeparator},
        // A separator past the cut is refused as well: the text is never stored in part.
        {long40 + "</tags>", "", Refusal::HoldsSeparator},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts as a refusal, so a cleanTag that left it unset on success would fail the None
        // cases.
        Refusal why = Refusal::Blank;
        EXPECT_EQ(TagText::cleanTag(c.text, &why), c.clean);
        EXPECT_EQ(why, c.why);
    }
}

TEST(TagTextTest, LengthsCountCharactersAndNeverSplitASurrogatePair)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    // 33 characters but 34 UTF-16 units, as the emoji takes two. A cut after 32 units would leave
    // half of the pair; counted in characters, the 31 letters and the whole emoji stay.
    const QString text = QString(31, QLatin1Char('a')) + emoji + QStringLiteral("b");
    EXPECT_EQ(TagText::length(text), 33);
    EXPECT_EQ(TagText::left(text, 32), QString(31, QLatin1Char('a')) + emoji);
    EXPECT_EQ(TagText::cleanTag(text), QString(31, QLatin1Char('a')) + emoji);
    // Control characters become blanks as in cleanTag, but the blanks at both ends are kept.
    EXPECT_EQ(TagText::cleanEntry(QStringLiteral(" a\r\nb ")), QStringLiteral(" a  b "));
}

TEST(TagTextTest, WholeTagsMatchWithoutCaseAndOnlyThemselves)
{
    // The tag is compared with whole fields: "Tax" is not found in "Taxes", nor pieced together
    // across a separator from "Ta" and "x". The characters % and _ have no special meaning, and an
    // empty tag is not held.
    const struct
    {
        const char *text;
        const char *tag;
        bool holds;
    } cases[] = {
        {"Taxes", "Tax", false},
        {"Home</tags>Taxes", "Tax", false},
        {"Carpet", "pet", false},
        {"A</tags>Carpet", "Car", false},
        {"TAX", "tax", true},
        {"Home</tags> tax ", "Tax", true},
        {"ÉTÉ", "été", true},
        {"a%_b", "a%_b", true},
        {"axxb", "a%_b", false},
        {"l'été", "L'ÉTÉ", true},
        {"Tax", "", false},
        {"\xC2\xA0Tax\xC2\xA0</tags>b", "tax", true},   // no-break spaces are trimmed too
        {"Ta</tags>x", "Tax", false},
        {"Tax </tags>", "Ta", false},
        {"\xF0\x9F\x98\x80 ok", "\xF0\x9F\x98\x80 OK", true},
        {"", "a", false},
        {"</tags></tags>", "a", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.tag);
        const QString text = QString::fromUtf8(c.text), tag = QString::fromUtf8(c.tag);
        // Each case goes through both forms, since the matcher takes UTF-8 bytes where holds takes
        // a QString; if they differed, a document could match by one and not by the other.
        EXPECT_EQ(TagText::holds(text, tag), c.holds);
        // The matcher over stored bytes answers the same.
        EXPECT_EQ(TagText::Matcher(tag).inUtf8(text.toUtf8()), c.holds);
    }
    // Broken UTF-8 is no reason to fail.
    EXPECT_FALSE(TagText::Matcher(QStringLiteral("a")).inUtf8(QByteArrayView("\xC3")));
    // The text opens with two bytes of a three-byte sequence. The broken field must not swallow
    // the separator after it, so the "a" that follows is still found.
    EXPECT_TRUE(TagText::Matcher(QStringLiteral("a")).inUtf8(QByteArrayView("\xE2\x82</tags>a")));
    EXPECT_EQ(TagText::keys(QStringLiteral("Tax</tags> HOME </tags>tax")),
              QSet<QString>({QStringLiteral("tax"), QStringLiteral("home")}));
    // Made sound for writing back: trimmed, blanks and repeats dropped, every
    // tag otherwise as stored (never cut, never cleaned).
    const QString longTag = QStringLiteral("Contrat-assurance-habitation-2023-renouvellement");
    // Seven fields go in and four come out: the empty one is dropped, and "tax" and "X" repeat
    // earlier tags, whose first form stays. The tab in the third tag survives, which cleanTag
    // would have made a blank.
    EXPECT_EQ(TagText::normalise(QStringLiteral(" Tax </tags></tags>tax</tags>a\tb</tags>x</tags>X</tags>") + longTag),
              QStringLiteral("Tax</tags>a\tb</tags>x</tags>") + longTag);
}

TEST(TagTextTest, TagListIsAscendingWithoutCaseOneEntryPerTag)
{
    TagText::ListBuilder b;
    b.addTagText(QStringLiteral("Home</tags>Car"));
    b.addTagText(QStringLiteral("Car</tags></tags>Bank "));
    EXPECT_EQ(b.result(), QStringList({"Bank", "Car", "Home"}));

    // Of tax, Tax and TAX the list names the form that sorts first by character code, here TAX,
    // though it was added last. The entries are ordered without case, so "b" stands before "TAX";
    // "Été" comes last because É has a higher code than the ASCII letters.
    TagText::ListBuilder folded;
    for (const char *t : {"tax", "été", "Tax", "b", "TAX", "Été", "A"})
        folded.addTagText(QString::fromUtf8(t));
    const QStringList list = folded.result();
    EXPECT_EQ(list, QStringList({"A", "b", "TAX", "Été"}));
    EXPECT_TRUE(TagText::listHolds(list, QStringLiteral(" tax ")));
    EXPECT_TRUE(TagText::listHolds(list, QString::fromUtf8("ÉTÉ")));
    EXPECT_FALSE(TagText::listHolds(list, QStringLiteral("ta")));
    EXPECT_FALSE(TagText::listHolds({}, QStringLiteral("a")));
}

TEST(TagTextTest, SearchRewriteReplacesTheTagFieldOnlyAndNormalises)
{
    // A "|" inside a tag must not start a field of its own.
    EXPECT_EQ(TagText::rewriteSearch(QStringLiteral("facture|old|Migros|R-1|x"),
                                     QStringLiteral("Été|2024</tags>Tax")),
              QStringLiteral("facture|ete 2024</tags>tax|migros|r-1|x"));
    // A text without a separator is given one, so that the tags are the second field even here:
    // the first field is simply empty.
    EXPECT_EQ(TagText::rewriteSearch(QString(), QStringLiteral("A")), QStringLiteral("|a"));
    EXPECT_EQ(TagText::rewriteSearch(QStringLiteral("cat"), QString()), QStringLiteral("cat|"));
}

class TagSqlTest : public TempHomeTest
{
protected:
    // A failed ASSERT in SetUp keeps googletest from running the test body. The functions are
    // registered after opening because SQLite ties them to the connection.
    void SetUp() override
    {
        ASSERT_TRUE(db.open(home.file(QStringLiteral("t.db")), Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Item (ID INTEGER PRIMARY KEY, Tags VarChar)")));
        ASSERT_TRUE(TagSql::registerFunctions(db));
    }
    QList<qint64> idsWith(const QString &tag)
    {
        QList<qint64> ids;
        Statement st = db.prepare(QStringLiteral("SELECT ID FROM Item WHERE ") + TagSql::matchClause()
                                  + QStringLiteral(" ORDER BY ID"));
        // The tag is a bound value, so quotes in it never become part of the SQL text. Parameters
        // count from 1, while the result column below counts from 0.
        st.bind(1, tag);
        while (st.next())
            ids << st.int64(0);
        // The loop also ends when a step fails; without this check a broken query would look like
        // a tag that no row holds.
        EXPECT_FALSE(st.hasError()) << db.errorMessage().toStdString();
        return ids;
    }
    Database db;
};

TEST_F(TagSqlTest, MatchesWholeTagsWithBoundValues)
{
    const char *rows[] = {"Tax", "Home</tags>Taxes", "tax</tags>Home", "TAX", "Carpet", "l'été", "a%_b", "axxb"};
    qint64 id = 1;
    for (const char *t : rows)
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item VALUES (?, ?)"), {id++, QString::fromUtf8(t)}));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item VALUES (99, NULL)")));
    // IDs follow the array from 1, so "Tax", "tax" and "TAX" are rows 1, 3 and 4, while "Taxes" in
    // row 2 does not match.
    EXPECT_EQ(idsWith(QStringLiteral("Tax")), QList<qint64>({1, 3, 4}));
    EXPECT_EQ(idsWith(QStringLiteral("pet")), QList<qint64>());
    EXPECT_EQ(idsWith(QString::fromUtf8("L'ÉTÉ")), QList<qint64>({6}));
    EXPECT_EQ(idsWith(QStringLiteral("a%_b")), QList<qint64>({7}));
    // Registering twice is harmless.
    EXPECT_TRUE(TagSql::registerFunctions(db));
    EXPECT_EQ(idsWith(QStringLiteral("home")), QList<qint64>({2, 3}));
    Database closed;
    EXPECT_FALSE(TagSql::registerFunctions(closed));
}

TEST_F(TagSqlTest, TagRowsCountedTogetherCountAsEachAlone)
{
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE Item ADD COLUMN ToDel Boolean DEFAULT 0")));
    const char *rows[] = {"Tax", "Home</tags>Taxes", "tax</tags>Home", " TAX ", "Carpet", "l'été",
                          "a%_b", "axxb", "", "tax</tags>TAX", "Tax"};
    qint64 id = 1;
    for (const char *t : rows)
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Tags) VALUES (?, ?)"), {id++, QString::fromUtf8(t)}));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Tags) VALUES (99, NULL)")));
    // Row 11 is a plain "Tax", but in the trash it is not counted. That leaves rows 1, 3, 4 and 10
    // for a count of 4; row 10 holds the tag twice and counts once.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Item SET ToDel=1 WHERE ID=11")));   // in the trash

    QList<std::optional<SqlFilter>> together, alone;
    for (const char *tag : {"Tax", "taxes", "home", "L'ÉTÉ", "a%_b", "pet", "", " ", "carpet "}) {
        SourceRow r = TagRows::tagRow(QString::fromUtf8(tag));
        together << ListQuery::countCondition(r);
        // Without its group column the same condition is counted by itself and not in the shared
        // pass.
        r.groupColumn.clear();
        alone << ListQuery::countCondition(r);
    }
    int passes = 0;
    const auto count = [&](const QList<std::optional<SqlFilter>> &conditions) {
        QStringList out;
        for (const auto &c : ListCounts::count(db, conditions, std::nullopt, [&](const QString &sql, const QVariantList &) {
                 passes += sql.contains(QLatin1String("counted by key")) ? 1 : 0;
             }))
            out << (c ? *c : QStringLiteral("-"));
        return out;
    };
    EXPECT_EQ(count(together), QStringList({"4", "1", "2", "1", "1", "0", "0", "0", "1"}));
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(count(alone), count(together));
    // Only the grouped conditions use the shared pass: the first count made it 1, and the
    // comparison above ran them once more. A total of 2 shows that the single conditions added
    // none.
    EXPECT_EQ(passes, 2);
}
