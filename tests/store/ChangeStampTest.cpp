/*
 * Checks the change stamp, a count of seconds from the start of 1904 in local time, and its
 * storage in the DBLastChange row of Config. The conversions are tested without a database;
 * writing is tested on a fresh archive, where it must add the row if absent, edit it otherwise,
 * and leave no transaction open on failure.
 */
#include "StoreTestUtil.h"
#include "FreshArchive.h"

#include "store/ChangeStamp.h"

TEST(ChangeStamp, SecondsSince1904LocalTime)
{
    EXPECT_EQ(ChangeStamp::seconds(QDateTime(QDate(1904, 1, 1), QTime(0, 0))), 0);
    // 43829 days from 1904-01-01 to 2024-01-01.
    EXPECT_EQ(ChangeStamp::seconds(QDateTime(QDate(2024, 1, 1), QTime(0, 0))), Q_INT64_C(43830) * 86400);
    // Milliseconds are cut off, not rounded: 1.999 seconds past midnight count as 1.
    EXPECT_EQ(ChangeStamp::seconds(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1, 999))), Q_INT64_C(43830) * 86400 + 1);
    EXPECT_EQ(ChangeStamp::text(3786825600), QStringLiteral("3786825600"));
    // 43830 days of 86400 seconds make 3786912000, so this value is one second past midnight.
    EXPECT_EQ(ChangeStamp::toDateTime(3786912001), QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)));
}

using ChangeStampTest = FreshArchiveTest;

TEST_F(ChangeStampTest, StampRowIsInsertedOnceThenEditedInPlace)
{
    // Removing the row first makes the first write take the insert path and the second the update
    // path.
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Config WHERE Name='DBLastChange'")));
    ASSERT_TRUE(ChangeStamp::write(db, 100));
    ASSERT_TRUE(ChangeStamp::write(db, 200));
    EXPECT_EQ(column(db, QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")),
              QStringList({QStringLiteral("200")}));
    // With two rows only the first changes.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES ('DBLastChange', '7')")));
    ASSERT_TRUE(ChangeStamp::write(db, 300));
    EXPECT_EQ(column(db, QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange' ORDER BY rowid")),
              QStringList({QStringLiteral("300"), QStringLiteral("7")}));

    // A failing write is rolled back and reported; the previous value stays.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON Config BEGIN SELECT RAISE(ABORT, 'no'); END")));
    QString error;
    EXPECT_FALSE(ChangeStamp::write(db, 400, &error));
    EXPECT_EQ(error, QStringLiteral("no"));
    // A transaction left open here would make the connection's next one fail to begin.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(column(db, QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange' ORDER BY rowid")).value(0),
              QStringLiteral("300"));

    Database closed;
    EXPECT_FALSE(ChangeStamp::write(closed, 1));
}
