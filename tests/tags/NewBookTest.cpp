// Adding a book without a window: its code and ID, the name check, the
// grouping rows and the insert.

#include "platform/Database.h"
#include "tags/NewBook.h"

#include "FreshArchive.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Both ends are included and each number is padded to two digits, so codes(1, 63) gives "01" to
// "63". The padding matters because codes are compared as text.
QStringList codes(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i).rightJustified(2, QLatin1Char('0'));
    return out;
}

} // namespace

TEST(NewBookTest, TheSmallestFreeCodeAndItsId)
{
    // The ID is the code's number plus 5: "03" gives 8 and "64" gives 69. Letter codes such as
    // "IN" take no number, and a gap is filled before the run is extended, so 01, 02 and 04 give
    // "03". "64" is the last code; once it is taken too the code comes back empty, and an empty
    // code maps to 5.
    const struct
    {
        const char *what;
        QStringList taken;
        const char *code;
        int id;
    } cases[] = {
        {"defaults only", {"IN", "RE", "WA", "DO", "US"}, "01", 6},
        {"a gap", {"IN", "01", "02", "04"}, "03", 8},
        {"blanks around codes", {" 01 ", "02"}, "03", 8},
        {"01 to 63 taken", codes(1, 63), "64", 69},
        {"every code taken", codes(1, 64), "", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = NewBook::chooseCode(c.taken);
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        EXPECT_EQ(NewBook::idOf(code), c.id);
    }
}

TEST(NewBookTest, NamesCompareTrimmedWithoutCase)
{
    // Case folding has to reach accented letters, so "L'ÉTÉ" matches "L'Été", but the accents
    // themselves count and "Ete" is free. A mere prefix such as "Facture" is free as well.
    const QStringList names{"Factures", "L'Été", "Nouveau dossier 03", ""};
    const struct
    {
        const char *name;
        bool taken;
    } cases[] = {
        {"FACTURES", true}, {"  factures ", true}, {"l'été", true}, {"L'ÉTÉ", true},
        {"Facture", false}, {"nouveau dossier 03", true}, {"Ete", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewBook::nameTaken(QString::fromUtf8(c.name), names), c.taken);
    }
}

TEST(NewBookTest, GroupingRows)
{
    // Blank texts keep their place: the first and third are empty, yet options 1 and 3 still get
    // rows. The fixed options -1 and 0 follow them.
    const QList<NewBook::OptionRow> rows = NewBook::optionRows(QString(), QStringLiteral("Ref"), QString(),
                                                               QStringLiteral("Aucun"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].option, 1);
    EXPECT_EQ(rows[1].text, QStringLiteral("Ref"));
    EXPECT_EQ(rows[2].option, 3);
    EXPECT_EQ(rows[3].option, -1);
    EXPECT_EQ(rows[4].option, 0);
}

class NewBookStoreTest : public FreshArchiveTest
{
};

TEST_F(NewBookStoreTest, InsertBindsEveryValueAndLeavesNothingOnFailure)
{
    ASSERT_TRUE(db.exec(QStringLiteral(
        "CREATE TABLE Book (ID Integer,Name VarChar,Typ VarChar,Option Integer, Total Boolean, Color VarChar)")));
    // The quote and the SQL inside the name must arrive as plain text, with only the outer blanks
    // trimmed. No ID is passed in; the 8 read back comes from code "03".
    NewBook::Book book{QStringLiteral(" L'été '); DROP TABLE Book; -- "), QStringLiteral("03"), 2, false, 147};
    QString error;
    ASSERT_TRUE(NewBook::insert(db, book, &error)) << error.toStdString();
    Statement st = db.prepare(QStringLiteral("SELECT ID, Name, Typ, Option, Total, Color FROM Book"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.int64(0), 8);
    EXPECT_EQ(st.text(1), QStringLiteral("L'été '); DROP TABLE Book; --"));
    EXPECT_EQ(st.text(2), QStringLiteral("03"));
    EXPECT_EQ(st.int64(3), 2);
    EXPECT_FALSE(st.boolean(4));
    EXPECT_EQ(st.int64(5), 147);
    const QList<NewBook::Stored> stored = NewBook::storedBooks(db);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].code, QStringLiteral("03"));
    EXPECT_EQ(stored[0].name, QStringLiteral("L'été '); DROP TABLE Book; --"));

    // Created only after the first insert, since the trigger aborts every later one. The failed
    // call must hand back the database's message, keep the count at 1 and leave no transaction
    // open.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Book BEGIN SELECT RAISE(ABORT, 'no more books'); END")));
    EXPECT_FALSE(NewBook::insert(db, {QStringLiteral("X"), QStringLiteral("04"), 0, true, 0}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no more books")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 1);
    EXPECT_FALSE(db.inTransaction());
}
