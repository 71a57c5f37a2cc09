// The console's engine on a temporary archive: tables and columns, queries
// and writing statements, the refused ATTACH, and its text forms.

#include "DatabasesTestSupport.h"

#include "databases/SqlConsole.h"
#include "platform/Database.h"
#include "store/ChangeStamp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DatabasesTest;

namespace {

// Gives each test a fresh archive with two documents, IKEA and then Coop, which get the IDs 1 and
// 2 that the expected rows rely on. The members' order matters: the connection is declared after
// the directory, so it is destroyed before the directory and its files are removed.
class SqlConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = makeArchive(dir.filePath(QStringLiteral("Console.vellumrydb")));
        ASSERT_TRUE(db.open(path));
        addDocument(db, {{QStringLiteral("Name"), QStringLiteral("IKEA")}});
        addDocument(db, {{QStringLiteral("Name"), QStringLiteral("Coop")}});
    }
    QTemporaryDir dir;
    QString path;
    Database db;
};

TEST_F(SqlConsoleTest, TablesAndColumnsAlsoOfAwkwardNames)
{
    // Inside a quoted SQL name a doubled quote stands for one, so the table is called It's "odd".
    // It holds both kinds of quotes, and one column has a space, so a name pasted in unquoted
    // would break the statement.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE \"It's \"\"odd\"\"\" (\"a b\" TEXT, c INTEGER);"
                                       "INSERT INTO \"It's \"\"odd\"\"\" VALUES ('x', 1)")));
    const QStringList tables = SqlConsole::tables(db);
    EXPECT_EQ(tables.first(), QStringLiteral("Item"));
    const QString odd = QStringLiteral("It's \"odd\"");
    ASSERT_TRUE(tables.contains(odd));
    // Joining the names lets one check rule out SQLite's internal tables, whose names start with
    // sqlite_.
    EXPECT_FALSE(tables.join(',').contains(QStringLiteral("sqlite_")));
    EXPECT_EQ(SqlConsole::columns(db, odd), (QStringList{QStringLiteral("a b"), QStringLiteral("c")}));
    // An unknown table gives an empty list.
    EXPECT_TRUE(SqlConsole::columns(db, QStringLiteral("Nowhere")).isEmpty());

    // The line shown runs as it stands.
    EXPECT_EQ(SqlConsole::selectTable(QStringLiteral("Item")), QStringLiteral("SELECT * FROM Item"));
    // Feeding the built line back into the console proves the quoting by running it, rather than
    // by comparing text. A plain name such as Item stays unquoted.
    const SqlConsole::Result r = SqlConsole::query(db, SqlConsole::selectTable(odd));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, (QList<QStringList>{{QStringLiteral("x"), QStringLiteral("1")}}));
}

TEST_F(SqlConsoleTest, QueriesReadAllRowsAsText)
{
    // One row covers the text forms: a number, a text, a NULL and a blob, which is shown by its
    // size only. The DELETE after the semicolon is there to be ignored.
    const SqlConsole::Result r =
        SqlConsole::query(db, QStringLiteral("SELECT ID, Name, NULL AS Empty, Image FROM Item JOIN Scan ON ItemID=ID "
                                             "ORDER BY ID; DELETE FROM Item"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.headings, (QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Empty"),
                                       QStringLiteral("Image")}));
    ASSERT_EQ(r.rows.size(), 2);
    // The NULL is compared with a null QString, which Qt treats as equal to an empty one, so this
    // does not tell the two apart.
    EXPECT_EQ(r.rows.at(1), (QStringList{QStringLiteral("2"), QStringLiteral("Coop"), QString(),
                                         QStringLiteral("<BLOB 8 bytes>")}));
    // Only the first statement ran.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("2")});

    // An empty first value shows no rows.
    EXPECT_FALSE(SqlConsole::showsRows(SqlConsole::query(db, QStringLiteral("SELECT NULL, Name FROM Item"))));
    EXPECT_TRUE(SqlConsole::showsRows(SqlConsole::query(db, QStringLiteral("SELECT Name FROM Item"))));

    const SqlConsole::Result bad = SqlConsole::query(db, QStringLiteral("SELECT * FROM Nowhere"));
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.error.contains(QStringLiteral("no such table"))) << bad.error.toStdString();
}

TEST_F(SqlConsoleTest, WritingStatementsAreToldApartAndRunInATransaction)
{
    struct Case { QString sql; bool query; };
    const QList<Case> cases = {
        {QStringLiteral("SELECT * FROM Item"), true},
        {QStringLiteral("  with x AS (SELECT 1) SELECT * FROM x"), true},
        {QStringLiteral("EXPLAIN DELETE FROM Item"), true},
        {QStringLiteral("DELETE FROM Item"), false},
        {QStringLiteral("update Item set Name='x'"), false},
        {QStringLiteral("DROP TABLE Book"), false},
        {QStringLiteral("PRAGMA user_version=3"), false},
    };
    // Telling the statements apart must not run them: the list holds a DELETE of all items, yet
    // Coop is still there to be deleted below.
    for (const Case &c : cases)
        EXPECT_EQ(SqlConsole::isQuery(db, c.sql), c.query) << c.sql.toStdString();

    // RETURNING makes a writing statement yield rows, and these must come back in the result as a
    // query's would. The transaction is closed afterwards.
    SqlConsole::Result r = SqlConsole::execute(db, QStringLiteral("DELETE FROM Item WHERE Name='Coop' RETURNING ID, Name"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, (QList<QStringList>{{QStringLiteral("2"), QStringLiteral("Coop")}}));
    EXPECT_FALSE(db.inTransaction());

    // A failure in the second statement takes the first one back.
    r = SqlConsole::execute(db, QStringLiteral("DELETE FROM Item; INSERT INTO Nowhere VALUES (1)"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("no such table"))) << r.error.toStdString();
    EXPECT_FALSE(db.inTransaction());
    // IKEA survives because the DELETE was rolled back with the failed INSERT. Coop is missing
    // because its deletion was committed by the earlier call.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT Name FROM Item")), QStringList{QStringLiteral("IKEA")});

    // A transaction begun in the SELECT line does not stay open.
    r = SqlConsole::query(db, QStringLiteral("BEGIN"));
    // The call must both report the failure and end the transaction, or later statements on this
    // connection would silently join it.
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(SqlConsoleTest, AttachAndExtensionsAreRefusedOnlyWhileTheConsoleRuns)
{
    const QString other = makeArchive(dir.filePath(QStringLiteral("Other.vellumrydb")));
    const QString attach = QStringLiteral("ATTACH DATABASE '%1' AS other").arg(other);
    // All three calls finish before the loop body checks the first result, since the list is built
    // beforehand. Each kind of call is therefore also tried right after an earlier refusal.
    for (const SqlConsole::Result &r :
         {SqlConsole::query(db, attach), SqlConsole::execute(db, attach),
          SqlConsole::execute(db, QStringLiteral("SELECT load_extension('/tmp/nothing.so')"))}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("not authorized"))) << r.error.toStdString();
    }
    // An empty list shows that the refused ATTACH had no effect, beyond merely returning an error.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT name FROM pragma_database_list WHERE name='other'")), QStringList());
    EXPECT_FALSE(db.inTransaction());
    // The rest of the program's statements are not watched.
    EXPECT_TRUE(db.exec(attach)) << db.errorMessage().toStdString();
    // DETACH fails for an unknown name, so its success confirms that the plain ATTACH took effect.
    EXPECT_TRUE(db.exec(QStringLiteral("DETACH DATABASE other"))) << db.errorMessage().toStdString();
}

TEST(SqlConsoleText, ElapsedTimeStampCellsAndExport)
{
    struct Ms { double ms; const char *text; };
    // Rounding to two decimals comes before the grouping: 999.999 becomes 1000.00 and so gains an
    // apostrophe, while 0.004 drops to 0.00.
    for (const Ms &c : {Ms{1234.5, "1'234.50"}, Ms{0.004, "0.00"}, Ms{999.999, "1'000.00"}, Ms{12.3, "12.30"},
                        Ms{1234567.891, "1'234'567.89"}})
        EXPECT_EQ(SqlConsole::formatMs(c.ms), QString::fromLatin1(c.text)) << c.ms;

    // Headings match whatever their case, but only as a whole: SinceWhen is refused although it
    // starts with Since.
    for (const char *heading : {"Since", "EVTIME", "lastuse", "CreateCD"})
        EXPECT_TRUE(SqlConsole::isStampColumn(QString::fromLatin1(heading))) << heading;
    EXPECT_FALSE(SqlConsole::isStampColumn(QStringLiteral("SinceWhen")));

    // The stamp is computed from a date rather than written out, so the cells below check that
    // stampText reverses ChangeStamp::seconds.
    const qint64 stamp = ChangeStamp::seconds(QDateTime(QDate(2023, 5, 1), QTime(13, 45, 0)));
    struct Cell { QString text; QString shown; };
    // Only -1 and an empty cell show dashes. Otherwise the leading whole number counts as seconds
    // from the start of 1904 and the rest is ignored, so ".75 s" changes nothing. Text without a
    // number counts as 0 and shows the starting date itself.
    const QList<Cell> cells = {
        {QStringLiteral("-1"), QStringLiteral("--")},
        {QString(), QStringLiteral("--")},
        {QString::number(stamp), QStringLiteral("2023-05-01 13:45:00")},
        {QString::number(stamp) + QStringLiteral(".75 s"), QStringLiteral("2023-05-01 13:45:00")},
        {QStringLiteral("0"), QStringLiteral("1904-01-01 00:00:00")},
        {QStringLiteral("abc"), QStringLiteral("1904-01-01 00:00:00")},
    };
    for (const Cell &c : cells)
        EXPECT_EQ(SqlConsole::stampText(c.text), c.shown) << c.text.toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Export.xls"));
    // The second row is one cell short and is filled up to the headings' width, giving "2", a tab
    // and the line end. The tab inside a cell is written unchanged.
    ASSERT_TRUE(SqlConsole::writeTsv(file, {QStringLiteral("ID"), QStringLiteral("Name")},
                                     {{QStringLiteral("1"), QStringLiteral("Tab\there")}, {QStringLiteral("2")}}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ID\tName\n1\tTab\there\n2\t\n"));
    // Writing to the same path again must replace the old content, so the file then holds the new
    // heading line alone. The reader is closed and reopened to start from the beginning.
    ASSERT_TRUE(SqlConsole::writeTsv(file, {QStringLiteral("Only")}, {}));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Only\n"));
    QString error;
    // Missing parent directories are not created: the export fails and fills in the message. The
    // error argument is optional, as the calls above leave it out.
    EXPECT_FALSE(SqlConsole::writeTsv(dir.filePath(QStringLiteral("no/such/Export.xls")), {QStringLiteral("x")}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
