// A write run aside: on a thread and a connection of its own while the
// caller keeps being called, with the codes of that connection.

#include "FreshArchive.h"

#include "store/WriteAside.h"

#include <sqlite3.h>

#include <atomic>
#include <thread>

class WriteAsideTest : public FreshArchiveTest
{
};

TEST_F(WriteAsideTest, TheWorkWritesOnItsOwnThreadWhileTheCallerIsCalledUntilItEnds)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> calls{0};
    std::atomic<bool> sawCall{false};
    bool ownThread = false, ownConnection = false, committed = false;
    // The work ends only once the caller has been called while it ran.
    const WriteAside::Codes codes = WriteAside::run(
        db.path(), 5000,
        [&](Database &own) {
            ownThread = std::this_thread::get_id() != caller;
            ownConnection = own.isOpen() && own.handle() != db.handle();
            while (!sawCall.load())
                std::this_thread::yield();
            committed = Transaction::run(own, [&](QString *) {
                return own.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QStringLiteral("aside")});
            }, nullptr);
        },
        [&] {
            ++calls;
            sawCall = true;
        });
    EXPECT_TRUE(ownThread);
    EXPECT_TRUE(ownConnection);
    EXPECT_TRUE(committed);
    EXPECT_GE(calls.load(), 1);
    EXPECT_TRUE(codes.open);
    EXPECT_EQ(codes.error, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Item")).toString(), QStringLiteral("aside"));
}

TEST_F(WriteAsideTest, TheCodesAreThoseOfTheConnectionTheWorkRanOn)
{
    ASSERT_TRUE(db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Item BEGIN SELECT RAISE(ABORT, 'forced'); END")));
    QString message;
    const auto insert = [&](Database &own) {
        Transaction::run(
            own, [&](QString *) { return own.execute(QStringLiteral("INSERT INTO Item (Name) VALUES ('x')")); },
            &message);
    };
    const WriteAside::Codes failed = WriteAside::run(db.path(), 5000, insert, nullptr);
    EXPECT_TRUE(failed.open);
    EXPECT_EQ(failed.error & 0xff, SQLITE_CONSTRAINT);
    EXPECT_EQ(message, QStringLiteral("forced"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item")).toInt(), 0);
    EXPECT_EQ(db.errorCode(), 0);

    // A file that is not there: the work is given a closed connection.
    bool closed = false;
    const WriteAside::Codes missing = WriteAside::run(
        db.path() + QStringLiteral(".gone"), 5000, [&](Database &own) { closed = !own.isOpen(); }, nullptr);
    EXPECT_FALSE(missing.open);
    EXPECT_TRUE(closed);
    EXPECT_NE(missing.error, 0);
}
