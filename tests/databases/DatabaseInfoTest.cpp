// What is shown about an archive: version, size text, counts and last change.

#include "SyncTestUtil.h"
#include "TempHome.h"

#include "databases/DatabaseInfo.h"

#include <sqlite3.h>

using namespace SyncTest;

// Checks the texts and numbers shown about an archive. Sizes are formatted from a bare byte count,
// while the other values are read through an open connection. The fixture makes a new empty
// archive for each test, which then changes rows over that same connection and reads the values
// again.
TEST(DatabaseInfo, SizeTextUsesDecimalUnitsAndOneDecimal)
{
    // The unit is chosen before rounding: 999999 bytes are still below a million, so they give
    // 999.999 KB, shown as "1000.0 KB" and not as "1.0 MB".
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 Bytes"},           {999, "999 Bytes"},          {1000, "1.0 KB"},
        {1536, "1.5 KB"},         {999999, "1000.0 KB"},       {1000000, "1.0 MB"},
        {999999999, "1000.0 MB"}, {1000000000, "1.0 GB"},      {2500000000, "2.5 GB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DatabaseInfo::SubFileSize(c.bytes, QStringLiteral(".")), QString::fromLatin1(c.text)) << c.bytes;
    EXPECT_EQ(DatabaseInfo::SubFileSize(1536, QStringLiteral(",")), QStringLiteral("1,5 KB"));
}

class DatabaseInfoFile : public TempHomeTest
{
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("info.vellumrydb"));
        // The number is the change stamp that SubLastChange reads back; it is too large for a
        // signed 32-bit integer.
        ASSERT_TRUE(emptyArchive(path, 3786912000));
        db = open(path);
    }
    QString path;
    Database db;
};

// Documents in the trash count; pages count whatever their document, but
// not without one.
TEST_F(DatabaseInfoFile, CountsDocumentsAndPages)
{
    // Without rows the texts are empty, not "0".
    EXPECT_EQ(DatabaseInfo::SubTotalItems(db), QString());
    EXPECT_EQ(DatabaseInfo::SubTotalDoc(db), QString());

    for (qint64 id = 1; id <= 12; ++id)
        addItem(db, id, {{QStringLiteral("ToDel"), id % 4 == 0}});
    // The 29 pages are spread over documents 1 to 12, including 4, 8 and 12 in the trash. With the
    // page of the vanished document 999 that makes 30.
    for (qint64 page = 1; page <= 29; ++page)
        addScan(db, page, 1 + page % 12, 1, "p", "i");
    addScan(db, 100, 999, 1, "p", "i");   // its document is gone
    addScan(db, 101, 0, 1, "p", "i");     // no document at all
    EXPECT_EQ(DatabaseInfo::totalItems(db), 12);
    EXPECT_EQ(DatabaseInfo::SubTotalItems(db), QStringLiteral("12"));
    EXPECT_EQ(DatabaseInfo::SubTotalDoc(db), QStringLiteral("30"));
}

TEST_F(DatabaseInfoFile, VersionAndLastChangeFromConfig)
{
    EXPECT_EQ(DatabaseInfo::SubDBVersion(db), QStringLiteral("5.4.0"));
    EXPECT_EQ(DatabaseInfo::SubLastChange(db), std::optional<qint64>(3786912000));

    // A fraction is cut off and a leading number is enough, so "12 s" gives 12.
    const struct
    {
        const char *stored;   // nullptr: no row
        std::optional<qint64> stamp;
    } stamps[] = {{nullptr, std::nullopt}, {"", std::nullopt}, {"3786912000.75", 3786912000}, {"12 s", 12}};
    for (const auto &s : stamps) {
        // Removing the row first leaves at most one stamp in each round.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Config WHERE Name='DBLastChange'")));
        if (s.stored) {
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES ('DBLastChange', ?)"),
                                   {QString::fromLatin1(s.stored)}));
        }
        EXPECT_EQ(DatabaseInfo::SubLastChange(db), s.stamp) << (s.stored ? s.stored : "no row");
    }

    // An empty version and a missing row both fall back to the version of the SQLite library in
    // use.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET Value='' WHERE Name='DBVersion'")));
    EXPECT_EQ(DatabaseInfo::SubDBVersion(db), QString::fromLatin1(sqlite3_libversion()));
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Config WHERE Name='DBVersion'")));
    EXPECT_EQ(DatabaseInfo::SubDBVersion(db), QString::fromLatin1(sqlite3_libversion()));
}

TEST(DatabaseInfo, ClosedConnectionGivesTheUnavailableValues)
{
    Database closed;
    // A closed connection gives "-", without the fallback to the library version.
    EXPECT_EQ(DatabaseInfo::SubDBVersion(closed), QStringLiteral("-"));
    EXPECT_EQ(DatabaseInfo::SubTotalItems(closed), QString());
    EXPECT_EQ(DatabaseInfo::totalDoc(closed), 0);
    EXPECT_EQ(DatabaseInfo::SubLastChange(closed), std::nullopt);
}
