// A write run aside: on a thread of the program's pool and a connection of
// its own, while the caller goes on, with the codes of that connection.

#include "FreshArchive.h"

#include "store/WriteAside.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <atomic>
#include <thread>

class WriteAsideTest : public FreshArchiveTest
{
};

TEST_F(WriteAsideTest, TheWorkWritesOnItsOwnThreadAfterTheCallerHasGoneOn)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> returned{false};
    bool ownThread = false, ownConnection = false, sawReturn = false, committed = false;
    // The work ends only once run has returned to the caller.
    const QFuture<WriteAside::Codes> written = WriteAside::run(db.path(), 5000, [&](Database &own) {
        ownThread = std::this_thread::get_id() != caller;
        ownConnection = own.isOpen() && own.handle() != db.handle();
        QElapsedTimer waited;
        waited.start();
        while (!returned.load() && waited.elapsed() < 30000)
            std::this_thread::yield();
        sawReturn = returned.load();
        committed = Transaction::run(own, [&](QString *) {
            return own.execute(QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QStringLiteral("aside")});
        }, nullptr);
    });
    returned = true;
    const WriteAside::Codes codes = written.result();
    EXPECT_TRUE(sawReturn);
    EXPECT_TRUE(ownThread);
    EXPECT_TRUE(ownConnection);
    EXPECT_TRUE(committed);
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
    const WriteAside::Codes failed = WriteAside::run(db.path(), 5000, insert).result();
    EXPECT_TRUE(failed.open);
    EXPECT_EQ(failed.error & 0xff, SQLITE_CONSTRAINT);
    EXPECT_EQ(message, QStringLiteral("forced"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item")).toInt(), 0);
    EXPECT_EQ(db.errorCode(), 0);

    // A file that is not there: the work is given a closed connection.
    bool closed = false;
    const WriteAside::Codes missing =
        WriteAside::run(db.path() + QStringLiteral(".gone"), 5000, [&](Database &own) { closed = !own.isOpen(); })
            .result();
    EXPECT_FALSE(missing.open);
    EXPECT_TRUE(closed);
    EXPECT_NE(missing.error, 0);
}
