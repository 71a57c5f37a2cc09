// The shared runner of whole-table passes: row rewrites and transactions.

#include "FreshArchive.h"
#include "RecordingStoreUi.h"
#include "StoreTestUtil.h"

#include "store/StorePass.h"

// Drives StorePass::rewriteEach and runInTransaction over a table of 200 rows and judges them by
// what reached the database. SetUp fills Item and adds a trigger that logs each updated row in
// Written, so written() counts writes rather than changed names. rewriteEach is called through
// rewrite() with evenUpper as its row callback, runInTransaction with a lambda that renames the
// whole table. Both are also made to fail by triggers that raise an error at a chosen ID.
class StorePassTest : public FreshArchiveTest
{
protected:
    void SetUp() override
    {
        FreshArchiveTest::SetUp();
        // Row-by-row writes outside a transaction: no disk syncs in a test.
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA synchronous=OFF")));
        for (int i = 1; i <= 200; ++i)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QStringLiteral("n%1").arg(i)}));
        // Every write leaves its row's ID in a log.
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Written (ID Integer); "
                                           "CREATE TRIGGER w AFTER UPDATE ON Item BEGIN INSERT INTO Written VALUES (new.ID); END")));
    }

    // Upper-cases the names of even rows and leaves the others alone.
    static bool evenUpper(const Statement &row, Statement &update)
    {
        // Returning false leaves the row unwritten: of the IDs 1 to 200 the 100 odd ones never
        // reach the UPDATE.
        if (row.int64(0) % 2 != 0)
            return false;
        update.bind(1, row.text(1).toUpper());
        update.bind(2, row.int64(0));
        return true;
    }
    bool rewrite(QString *error, const QString &select = QStringLiteral("SELECT ID, Name FROM Item ORDER BY ID"))
    {
        return StorePass::rewriteEach(db, error, select, QStringLiteral("UPDATE Item SET Name=? WHERE ID=?"), evenUpper);
    }
    int written() { return db.scalar(QStringLiteral("SELECT count(*) FROM Written")).toInt(); }
};

TEST_F(StorePassTest, RewriteEachWritesOnlyTheRowsItIsGiven)
{
    QString error;
    ASSERT_TRUE(rewrite(&error)) << qPrintable(error);
    EXPECT_EQ(written(), 100);
    EXPECT_EQ(column(db, QStringLiteral("SELECT Name FROM Item WHERE ID IN (1, 2, 199, 200) ORDER BY ID")),
              QStringList({QStringLiteral("n1"), QStringLiteral("N2"), QStringLiteral("n199"), QStringLiteral("N200")}));
    EXPECT_TRUE(rewrite(nullptr));   // without a message
}

TEST_F(StorePassTest, RewriteEachStopsAtTheFirstFailureWithTheDatabasesMessage)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON Item WHEN old.ID=52 "
                                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    QString error;
    EXPECT_FALSE(rewrite(&error));
    EXPECT_EQ(error, QStringLiteral("disk full"));
    // Row 52 is the 26th even one, so 25 came before it; they stay written, as no transaction
    // encloses the pass.
    EXPECT_EQ(written(), 25);   // 2 to 50; nothing after the failure

    // Emptied so that the message found below can only come from the second call.
    error.clear();
    EXPECT_FALSE(rewrite(&error, QStringLiteral("SELECT ID, Name FROM Nowhere")));
    EXPECT_TRUE(error.contains(QStringLiteral("Nowhere"))) << qPrintable(error);
}

TEST_F(StorePassTest, TransactionsRollBackAndAreToldUnderTheTitle)
{
    RecordingStoreUi ui;
    auto renameAll = [](Database &d, StoreUi *, QString *) {
        return d.exec(QStringLiteral("UPDATE Item SET Name='x'"));
    };
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON Item WHEN old.ID=150 "
                                       "BEGIN SELECT RAISE(ABORT, 'full'); END")));
    EXPECT_FALSE(StorePass::runInTransaction(db, &ui, QStringLiteral("Title:"), renameAll));
    EXPECT_EQ(ui.errors, QStringList({QStringLiteral("Title:\nfull")}));
    // Written lies in the same database, so the rollback takes back its entries too.
    EXPECT_EQ(written(), 0);
    EXPECT_FALSE(db.inTransaction());

    ASSERT_TRUE(db.exec(QStringLiteral("DROP TRIGGER t")));
    EXPECT_TRUE(StorePass::runInTransaction(db, &ui, QStringLiteral("Title:"), renameAll));
    // The log was empty after the rollback, so the 200 are this run's alone.
    EXPECT_EQ(written(), 200);
}
