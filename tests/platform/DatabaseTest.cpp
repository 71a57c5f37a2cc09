/*
 * Exercises Database, Statement and Transaction against a real SQLite file in the fixture's home
 * folder. A fixture opens the file and creates one table, and the tests then push values in
 * through bound parameters and read them back through rows or scalars. Failures are judged by
 * return values together with the error state kept on the Database, so the order of calls matters:
 * a later successful call clears that state. Several tests close and reopen the same path, or open
 * a second connection, to check what really reached the disk. The last test lowers a limit of the
 * whole process and has to put it back before it judges the result.
 */
#include "platform/Database.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Googletest builds a new fixture for each test, so row IDs start at 1 and counts at 0. Statements
// and guards are locals of the test bodies and so end before the db member they use.
class DatabaseTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("test.vellumrydb"));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a closed
        // database.
        ASSERT_TRUE(db.open(path, Database::Mode::ReadWriteCreate)) << db.errorMessage().toStdString();
        // Name is the one column with NOT NULL: binding a null to it is how the tests below
        // provoke a failure at step time.
        ASSERT_TRUE(db.exec(QStringLiteral(
            "CREATE TABLE Item (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL, "
            "Amount DOUBLE, Data BLOB, Flag BOOLEAN, Note TEXT)")));
    }
    // Kept so that a test can close the database and open the same file again in another mode.
    QString path;
    Database db;
};

TEST_F(DatabaseTest, BindsAndReadsEveryType)
{
    Statement ins = db.prepare(QStringLiteral("INSERT INTO Item (Name, Amount, Data, Flag, Note) VALUES (?,?,?,?,?)"));
    ASSERT_TRUE(ins.isValid());
    EXPECT_EQ(ins.parameterCount(), 5);
    // The explicit length is needed because the data holds a zero byte: 3 escaped bytes and 3
    // letters make 6. The literal is split since "abc" would otherwise be read as more hex digits
    // of \xff.
    const QByteArray blob("\x00\x01\xff" "abc", 6);
    // Parameters count from 1, while the result columns below count from 0. The quote, semicolon
    // and comment dashes must come back as plain text, which shows that the value never becomes
    // part of the SQL.
    ASSERT_TRUE(ins.bind(1, QStringLiteral("O'Brien; DROP TABLE Item; -- Müller")));
    ASSERT_TRUE(ins.bind(2, 12.5));
    ASSERT_TRUE(ins.bindBlob(3, blob));
    ASSERT_TRUE(ins.bind(4, true));
    ASSERT_TRUE(ins.bindNull(5));
    ASSERT_TRUE(ins.exec());
    EXPECT_EQ(db.lastInsertRowId(), 1);
    EXPECT_EQ(db.changes(), 1);

    Statement sel = db.prepare(QStringLiteral("SELECT ID, Name, Amount, Data, Flag, Note FROM Item"));
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.int64(0), 1);
    // The column is declared as Name and asked for as "name": the look-up by name ignores case.
    EXPECT_EQ(sel.text(QStringLiteral("name")), QStringLiteral("O'Brien; DROP TABLE Item; -- Müller"));
    EXPECT_DOUBLE_EQ(sel.real(2), 12.5);
    EXPECT_EQ(sel.blob(3), blob);
    EXPECT_TRUE(sel.boolean(4));
    // NULL reads as the empty value of each type.
    EXPECT_TRUE(sel.isNull(5));
    // QString() also equals an empty string that is not null, so it is isNull() that tells NULL
    // from empty text.
    EXPECT_EQ(sel.text(5), QString());
    EXPECT_EQ(sel.int64(5), 0);
    EXPECT_DOUBLE_EQ(sel.real(5), 0.0);
    EXPECT_FALSE(sel.boolean(5));
    EXPECT_TRUE(sel.blob(5).isEmpty());
    // next() returns false both at the end and on failure; hasError() tells the two apart.
    EXPECT_FALSE(sel.next());
    EXPECT_FALSE(sel.hasError());
    // Out-of-range columns read as empty too.
    EXPECT_EQ(sel.text(42), QString());
}

TEST_F(DatabaseTest, ExecuteAndScalarBindVariants)
{
    // The values travel as QVariants, here text, double, bytes and bool; the next insert adds an
    // int.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name, Amount, Data, Flag) VALUES (?,?,?,?)"),
                           {QStringLiteral("a"), 3.25, QByteArray("xy"), false}));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name, Amount) VALUES (?,?)"), {QStringLiteral("b"), 7}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 2);
    // 3.25 from the first row and 7 from the second: the int bound to the DOUBLE column adds up to
    // exactly 10.25.
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT sum(Amount) FROM Item")).toDouble(), 10.25);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Data FROM Item WHERE Name=?"), {QStringLiteral("a")}).toByteArray(),
              QByteArray("xy"));
    // No matching row gives an invalid QVariant, which a caller can tell from a stored value.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT Name FROM Item WHERE Name=?"), {QStringLiteral("zz")}).isValid());
    EXPECT_TRUE(db.tableExists(QStringLiteral("Item")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("Scan")));
}

TEST_F(DatabaseTest, ReportsFailingStatements)
{
    // A syntax error shows up when the statement is prepared, before anything is bound or run.
    Statement bad = db.prepare(QStringLiteral("SELEKT * FROM Item"));
    EXPECT_FALSE(bad.isValid());
    EXPECT_TRUE(db.error());
    EXPECT_NE(db.errorMessage().indexOf(QStringLiteral("syntax error")), -1);

    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Missing VALUES (1)")));
    EXPECT_NE(db.errorMessage().indexOf(QStringLiteral("no such table")), -1);

    // A constraint violation fails at step time.
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QVariant()}));
    EXPECT_TRUE(db.error());
    EXPECT_NE(db.errorMessage().indexOf(QStringLiteral("NOT NULL")), -1);

    // The next successful call clears the error state.
    EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QStringLiteral("ok")}));
    EXPECT_FALSE(db.error());
}

TEST_F(DatabaseTest, TransactionGuardRollsBackUnlessCommitted)
{
    {
        // The inner block matters: its end destroys the guard, and without a commit that is what
        // rolls back.
        Transaction tx(db);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QStringLiteral("kept?")}));
        // The second insert violates NOT NULL: the guard must undo the first.
        ASSERT_FALSE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QVariant()}));
        // SQLite undoes only the failed statement on a constraint violation, so the transaction
        // with the first insert is still open here.
        EXPECT_TRUE(db.inTransaction());
    }
    EXPECT_FALSE(db.inTransaction());
    // The error of the failed statement is still there for the caller's message.
    EXPECT_NE(db.errorMessage().indexOf(QStringLiteral("NOT NULL")), -1);
    // Asked after the message was checked, because this successful query would clear the error.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 0);

    {
        Transaction tx(db);
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QStringLiteral("kept")}));
        ASSERT_TRUE(tx.commit());
        // Once committed, the guard has nothing left to undo when its block ends.
        EXPECT_FALSE(tx.isActive());
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);

    // Committed data survives a reopen.
    db.close();
    ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Item")).toString(), QStringLiteral("kept"));
}

TEST_F(DatabaseTest, TransactionRunCommitsOrRollsBackWithTheReason)
{
    // A null QVariant makes this fail on NOT NULL, a text makes it succeed, so the work functions
    // below choose their outcome by the name they pass.
    auto insert = [&](const QVariant &name) {
        return db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {name});
    };
    // Filled beforehand so that the checks show run() replacing or emptying the text.
    QString message = QStringLiteral("stale");
    // A failing statement: rolled back, the database's message.
    EXPECT_FALSE(Transaction::run(db, [&](QString *) { return insert(QStringLiteral("a")) && insert(QVariant()); },
                                  &message));
    EXPECT_TRUE(message.contains(QStringLiteral("NOT NULL"))) << qPrintable(message);
    // The work's own reason goes before the database's.
    EXPECT_FALSE(Transaction::run(db, [&](QString *m) {
        // This insert succeeds; it is the false returned below that makes run() roll it back.
        insert(QStringLiteral("b"));
        *m = QStringLiteral("own reason");
        return false;
    }, &message, true));
    EXPECT_EQ(message, QStringLiteral("own reason"));
    EXPECT_FALSE(db.inTransaction());
    // Neither "a", whose successor failed, nor "b", whose work returned false, is left.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 0);

    // Success commits and leaves no message; no message asked for is fine.
    EXPECT_TRUE(Transaction::run(db, [&](QString *) { return insert(QStringLiteral("c")); }, &message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_FALSE(Transaction::run(db, [&](QString *) { return insert(QVariant()); }, nullptr));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(Name) FROM Item")).toString(), QStringLiteral("c"));
    EXPECT_FALSE(db.inTransaction());

    // Inside another transaction none can begin: nothing runs.
    Transaction outer(db);
    // The work would set this and return true, so a false result with ran unchanged means that it
    // was not called.
    bool ran = false;
    EXPECT_FALSE(Transaction::run(db, [&](QString *) { return ran = true; }, &message));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(message.isEmpty());
}

TEST_F(DatabaseTest, ReadOnlyConnectionRefusesWrites)
{
    // This row is written before the reopening, so the count of 1 at the end shows that the
    // refused insert added nothing.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES ('x')")));
    db.close();
    ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES ('y')")));
    EXPECT_TRUE(db.error());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);
}

TEST_F(DatabaseTest, OpenWithoutCreateRefusesMissingFile)
{
    Database other;
    const QString missing = home.file(QStringLiteral("missing.vellumrydb"));
    EXPECT_FALSE(other.open(missing, Database::Mode::ReadWrite));
    EXPECT_TRUE(other.error());
    EXPECT_FALSE(other.isOpen());
    // The refused open must not leave an empty file behind either.
    EXPECT_FALSE(QFile::exists(missing));
    // A statement on a database that is not open fails by its return value.
    EXPECT_FALSE(other.exec(QStringLiteral("SELECT 1")));
}

TEST_F(DatabaseTest, NotADatabaseIsReported)
{
    const QString junk = home.file(QStringLiteral("junk.vellumrydb"));
    // A SQLite file begins with a fixed header text, which these bytes lack.
    writeFile(junk, QByteArray(4096, 'x'));
    Database other;
    // Opening is lazy in SQLite; the first read tells.
    if (other.open(junk, Database::Mode::ReadWrite)) {
        EXPECT_FALSE(other.tableExists(QStringLiteral("Item")));
    }
    // Holds on both paths, whether open() refused the file or the first read did.
    EXPECT_TRUE(other.error());
}

TEST_F(DatabaseTest, StatementStreamsRowsWithReuse)
{
    // Prepared once and run 500 times. SQLite refuses new bindings on a statement that has not
    // been reset, so exec() has to leave it ready for the next round.
    Statement ins = db.prepare(QStringLiteral("INSERT INTO Item (Name, Amount) VALUES (?, ?)"));
    Transaction tx(db);
    for (int i = 0; i < 500; ++i) {
        ins.bind(1, QStringLiteral("n%1").arg(i));
        ins.bind(2, double(i));
        ASSERT_TRUE(ins.exec());
    }
    ASSERT_TRUE(tx.commit());
    Statement sel = db.prepare(QStringLiteral("SELECT Amount FROM Item ORDER BY ID"));
    double sum = 0;
    int rows = 0;
    while (sel.next()) {
        sum += sel.real(0);
        ++rows;
    }
    EXPECT_EQ(rows, 500);
    // The amounts run from 0 to 499, so their sum is 499 * 500 / 2 = 124750; a row lost or bound
    // with an old value would change it.
    EXPECT_DOUBLE_EQ(sum, 499.0 * 500 / 2);
}

} // namespace

// A write over the process's file-size limit (ulimit -f, with SIGXFSZ
// ignored as the program does) fails with EFBIG. Whether it fails within a
// statement (a change larger than the page cache spills into the file) or
// at the commit, the file is put back at once: its old bytes, no journal
// beside it, and a copy of the file alone reads whole. The error keeps the
// system's number for the message.
TEST_F(DatabaseTest, AWriteOverTheFileSizeLimitIsUndoneAtOnceWithItsCause)
{
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name, Data) VALUES ('kept', randomblob(100000))")));
    // The reference for all cases: each one must restore exactly these bytes, so the next starts
    // from the same file.
    const QByteArray before = readFile(path);
    const QString insert = QStringLiteral("INSERT INTO Item (Name, Data) VALUES ('big', randomblob(?))");
    struct Case
    {
        const char *what;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"spilled within a transaction",
         [&] { return Transaction::run(db, [&](QString *) { return db.execute(insert, {8000000}); }, nullptr); }},
        {"spilled without a transaction", [&] { return db.execute(insert, {8000000}); }},
        {"at the commit",
         [&] { return Transaction::run(db, [&](QString *) { return db.execute(insert, {300000}); }, nullptr); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered, so the process may raise it again. The file may grow by
        // 200000 bytes: a blob of 300000 or 8000000 cannot fit.
        limited.rlim_cur = rlim_t(before.size() + 200000);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = c.write();
        // Read before the connection is used again, since a later access could itself roll back a
        // journal left behind and hide that the undo came late.
        const QByteArray after = readFile(path);
        const bool journal = QFile::exists(path + QStringLiteral("-journal"));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // Limit and signal handling belong to the whole process, so both are back before the
        // expectations run.
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_FALSE(written);
        // The low byte is SQLite's primary code; extended codes add detail above it, as in 778 &
        // 0xff = 10 for a failed write.
        EXPECT_EQ(db.errorCode() & 0xff, 10) << qPrintable(db.errorMessage());   // SQLITE_IOERR
        EXPECT_EQ(db.systemErrorCode(), EFBIG);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(after.size(), before.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print both files' bytes.
        EXPECT_TRUE(after == before);
        EXPECT_FALSE(journal);
        const QString copy = home.file(QStringLiteral("copy.vellumrydb"));
        QFile::remove(copy);
        // The copy has no journal beside it, so it can only read whole if the main file is
        // complete by itself.
        writeFile(copy, after);
        Database alone;
        ASSERT_TRUE(alone.open(copy, Database::Mode::ReadOnly));
        EXPECT_EQ(alone.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(alone.scalar(QStringLiteral("SELECT group_concat(Name) FROM Item")).toString(), QStringLiteral("kept"));
    }
}
