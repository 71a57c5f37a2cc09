#include "StoreTestUtil.h"
#include "ArchiveFixture.h"
#include "TempHome.h"

#include "doclist/ListQuery.h"
#include "platform/Database.h"
#include "store/ListIndexBuild.h"
#include "store/StoreSchema.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

// A gate the test opens; the build's thread waits at it.
class Latch
{
public:
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // Waits until the latch opens or until also() is true (checked often).
    void waitOr(const std::function<bool()> &also = {})
    {
        std::unique_lock lock(m_mutex);
        while (!m_open && !(also && also()))
            m_changed.wait_for(lock, std::chrono::milliseconds(2));
    }
    // Tells the test that the build's thread reached the gate.
    void arrive()
    {
        {
            std::lock_guard lock(m_mutex);
            m_arrived = true;
        }
        m_changed.notify_all();
    }
    void waitArrived()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_arrived; });
    }
    // The build's holding step: at each of its tries (counted from 1) for
    // which `at` is true, it arrives and holds until the latch opens or the
    // build is asked to let go; the other tries go through.
    std::function<void(const std::function<bool()> &)> holding(std::function<bool(int)> at)
    {
        return [this, at, tries = 0](const std::function<bool()> &lettingGo) mutable {
            if (!at(++tries))
                return;
            arrive();
            waitOr(lettingGo);
        };
    }

    // Holds at the first try only; each try's number goes to *tries.
    std::function<void(const std::function<bool()> &)> holdingFirst(std::atomic<int> *tries)
    {
        return holding([tries](int n) {
            *tries = n;
            return n == 1;
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_arrived = false;
};

class ListIndexBuildTest : public TempHomeTest
{
protected:
    QString archive(ArchiveFixture::Layout layout = ArchiveFixture::Layout::V402, int documents = 200)
    {
        const QString file = home.file(QStringLiteral("a.vellumrydb"));
        ArchiveFixture::Options o;
        o.documents = documents;
        o.layout = layout;
        o.textChars = 50;
        QString error;
        EXPECT_TRUE(ArchiveFixture::build(file, o, &error)) << qPrintable(error);
        return file;
    }

    static QStringList indexes(Database &db)
    {
        return column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE name IN "
                                         "('idx_ItemSaveDate', 'idx_ItemItemDate') ORDER BY name"));
    }

    // The list's first rows in both indexed orders, as the list reads them
    // now: along the index when the archive has it, else the usual way.
    static QStringList firstRows(Database &db, bool *byIndex)
    {
        ListQuery::Selection all;
        all.given = {QStringLiteral("NOT ToDel"), {}};
        QStringList out;
        *byIndex = true;
        for (const QString &order : {ListQuery::orderBy({}, 0, true), ListQuery::orderBy({}, 1, false)}) {
            const auto has = ListQuery::orderIndexStatement(order);
            const bool indexed = db.scalar(has->text, has->values).toInt() == 1;
            *byIndex = *byIndex && indexed;
            const auto sql = indexed ? ListQuery::firstRowsByIndex(all, order, 30, 4000)
                                     : ListQuery::firstRowsStatement(all, order, 30);
            EXPECT_TRUE(sql.has_value());
            out << column(db, sql->text, sql->values);
            EXPECT_FALSE(db.error()) << qPrintable(db.errorMessage());
        }
        return out;
    }

    // The same rows by plain SQL.
    static QStringList expectedRows(Database &db)
    {
        QStringList out;
        for (const QString &order : {ListQuery::orderBy({}, 0, true), ListQuery::orderBy({}, 1, false)})
            out << column(db, QStringLiteral("SELECT ID FROM Item WHERE NOT ToDel ") + order + QStringLiteral(" LIMIT 30"));
        return out;
    }
};

} // namespace

TEST_F(ListIndexBuildTest, AnOlderArchiveListsAtOnceAndGetsItsIndexesWithoutTheOpeningThreadWaiting)
{
    const QString file = archive();
    Database db;
    ASSERT_TRUE(db.open(file));
    ASSERT_TRUE(indexes(db).isEmpty());
    const QStringList expected = expectedRows(db);
    ASSERT_EQ(expected.size(), 60);

    // The build waits at a gate that only this thread opens: start()
    // returns while the build cannot have ended.
    Latch gate;
    ListIndexBuild::Options o;
    o.prepare = [&](Database &) {
        gate.arrive();
        gate.waitOr();
    };
    auto build = ListIndexBuild::start(db, o);
    ASSERT_TRUE(build);
    gate.waitArrived();
    EXPECT_FALSE(build->ended());

    // The list reads its rows right without the indexes meanwhile.
    bool byIndex = true;
    EXPECT_EQ(firstRows(db, &byIndex), expected);
    EXPECT_FALSE(byIndex);

    gate.open();
    EXPECT_TRUE(build->wait());
    EXPECT_TRUE(build->ended());
    EXPECT_EQ(indexes(db), QStringList({"idx_ItemItemDate", "idx_ItemSaveDate"}));
    EXPECT_EQ(firstRows(db, &byIndex), expected);
    EXPECT_TRUE(byIndex);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 200);

    // Once made, a later opening has nothing to do.
    EXPECT_FALSE(ListIndexBuild::start(db));
}

TEST_F(ListIndexBuildTest, TheOpeningConnectionsWritesGoFirstAndOtherReadersGoOn)
{
    const QString file = archive();
    Database db;
    ASSERT_TRUE(db.open(file));
    // The build holds the write lock at the gate until it is asked to let
    // go; its later tries go through.
    Latch held;
    std::atomic<int> tries{0};
    ListIndexBuild::Options o;
    o.holding = held.holdingFirst(&tries);
    auto build = ListIndexBuild::start(db, o);
    ASSERT_TRUE(build);
    held.waitArrived();

    // Another connection reads while the build holds the lock.
    {
        Database reader;
        ASSERT_TRUE(reader.open(file, Database::Mode::ReadOnly));
        EXPECT_EQ(reader.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 200);
    }
    // A write in a transaction that reads first (which could not wait for
    // the lock), then a plain one: both go through at once.
    QString message;
    EXPECT_TRUE(Transaction::run(db, [&](QString *) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt() == 200
               && db.execute(QStringLiteral("UPDATE Item SET Name=? WHERE ID=1"), {QStringLiteral("first")});
    }, &message)) << qPrintable(message);
    EXPECT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Name=? WHERE ID=2"), {QStringLiteral("second")}))
        << qPrintable(db.errorMessage());

    EXPECT_TRUE(build->wait());
    EXPECT_GE(tries.load(), 2);
    EXPECT_EQ(indexes(db), QStringList({"idx_ItemItemDate", "idx_ItemSaveDate"}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT Name FROM Item WHERE ID IN (1, 2) ORDER BY ID")),
              QStringList({"first", "second"}));
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(ListIndexBuildTest, ClosingSwitchingOrQuittingDuringTheBuildEndsItCleanly)
{
    // Each way the opening connection or the build goes while the build
    // holds the lock: the build ends rolled back, the file is as it was,
    // and the next opening makes the indexes.
    enum class End { Close, Reopen, Move, Drop };
    for (const End end : {End::Close, End::Reopen, End::Move, End::Drop}) {
        SCOPED_TRACE(int(end));
        const QString file = archive();
        const QByteArray before = fileHash(file);
        {
            Database db;
            ASSERT_TRUE(db.open(file));
            Latch held;
            ListIndexBuild::Options o;
            o.holding = held.holding([](int) { return true; });
            auto build = ListIndexBuild::start(db, o);
            ASSERT_TRUE(build);
            held.waitArrived();
            switch (end) {
            case End::Close: db.close(); break;
            case End::Reopen: ASSERT_TRUE(db.open(home.file(QStringLiteral("other.vellumrydb")),
                                                  Database::Mode::ReadWriteCreate)); break;
            case End::Move: { Database moved(std::move(db)); } break;
            case End::Drop: build.reset(); break;
            }
            // Ended without waiting for anyone: the thread is gone.
            if (build) {
                EXPECT_TRUE(build->ended());
                EXPECT_FALSE(build->wait());
            }
            EXPECT_EQ(db.watcher(), nullptr);
        }
        EXPECT_EQ(fileHash(file), before);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        Database again;
        ASSERT_TRUE(again.open(file));
        auto build = ListIndexBuild::start(again);
        ASSERT_TRUE(build);
        EXPECT_TRUE(build->wait());
        EXPECT_EQ(indexes(again).size(), 2);
        again.close();
        QFile::remove(file);
        QFile::remove(home.file(QStringLiteral("other.vellumrydb")));
    }
}

TEST_F(ListIndexBuildTest, ReadOnlyArchivesGetNoBuild)
{
    const QString file = archive();
    const QByteArray before = fileHash(file);
    {
        Database db;
        ASSERT_TRUE(db.open(file, Database::Mode::ReadOnly));
        EXPECT_FALSE(ListIndexBuild::start(db));
        EXPECT_EQ(db.watcher(), nullptr);
        bool byIndex = true;
        EXPECT_EQ(firstRows(db, &byIndex), expectedRows(db));
        EXPECT_FALSE(byIndex);
    }
    // A file that may not be written opens for reading only, asked or not
    // (the superuser writes it all the same).
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
        {
            Database db;
            ASSERT_TRUE(db.open(file));
            EXPECT_FALSE(ListIndexBuild::start(db));
        }
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_EQ(fileHash(file), before);
}

TEST_F(ListIndexBuildTest, AFailedBuildLeavesTheArchiveAsItWasAndTheNextOpeningTriesAgain)
{
    const QString file = archive(ArchiveFixture::Layout::V540);
    const QByteArray before = fileHash(file);
    Database db;
    ASSERT_TRUE(db.open(file));
    // A full disk: the file may not grow by a page.
    ListIndexBuild::Options o;
    o.prepare = [](Database &own) {
        own.exec(QStringLiteral("PRAGMA max_page_count=") + own.scalar(QStringLiteral("PRAGMA page_count")).toString());
    };
    auto build = ListIndexBuild::start(db, o);
    ASSERT_TRUE(build);
    EXPECT_FALSE(build->wait());
    EXPECT_TRUE(indexes(db).isEmpty());
    EXPECT_EQ(fileHash(file), before);
    bool byIndex = true;
    EXPECT_EQ(firstRows(db, &byIndex), expectedRows(db));

    build = ListIndexBuild::start(db);
    ASSERT_TRUE(build);
    EXPECT_TRUE(build->wait());
    EXPECT_EQ(indexes(db).size(), 2);
}

TEST_F(ListIndexBuildTest, HeldBackTheBuildCommitsOnlyOnceAllowedAndLetsTheOpeningConnectionWriteMeanwhile)
{
    const QString file = archive();
    Database db;
    ASSERT_TRUE(db.open(file));
    ListIndexBuild::Options o;
    o.commitWhenAllowed = true;
    o.commitHoldMax = std::chrono::hours(1);
    o.quiet = std::chrono::milliseconds(10);
    auto build = ListIndexBuild::start(db, o);
    ASSERT_TRUE(build);
    ASSERT_TRUE(QTest::qWaitFor([&] { return build->waitingToCommit(); }, 30000));

    // With its index made it waits: nothing is committed, readers that may
    // not wait at all read on, and the opening connection's write goes
    // through at once (the build lets go and makes its index again).
    EXPECT_TRUE(indexes(db).isEmpty());
    {
        Database reader;
        ASSERT_TRUE(reader.open(file, Database::Mode::ReadOnly, 0));
        EXPECT_EQ(reader.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 200)
            << qPrintable(reader.errorMessage());
    }
    EXPECT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Name=? WHERE ID=3"), {QStringLiteral("meanwhile")}))
        << qPrintable(db.errorMessage());
    EXPECT_FALSE(build->ended());
    ASSERT_TRUE(QTest::qWaitFor([&] { return build->waitingToCommit(); }, 30000));
    EXPECT_TRUE(indexes(db).isEmpty());

    build->setCommitAllowed(true);
    EXPECT_TRUE(build->wait());
    EXPECT_EQ(indexes(db), QStringList({"idx_ItemItemDate", "idx_ItemSaveDate"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Item WHERE ID=3")).toString(), QStringLiteral("meanwhile"));
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
}

// Never allowed (a window whose loop does not turn): the build commits
// after its longest hold all the same, so writers of other connections
// never wait for it longer than that.
TEST_F(ListIndexBuildTest, HeldBackButNeverAllowedTheBuildCommitsAfterItsLongestHold)
{
    const QString file = archive();
    Database db;
    ASSERT_TRUE(db.open(file));
    ListIndexBuild::Options o;
    o.commitWhenAllowed = true;
    o.commitHoldMax = std::chrono::milliseconds(50);
    auto build = ListIndexBuild::start(db, o);
    ASSERT_TRUE(build);
    EXPECT_TRUE(build->wait());
    EXPECT_EQ(indexes(db), QStringList({"idx_ItemItemDate", "idx_ItemSaveDate"}));
}

TEST_F(ListIndexBuildTest, EachIndexIsCommittedOnItsOwnAndOneMadeStaysWhenTheBuildEndsEarly)
{
    const QString file = archive();
    {
        Database db;
        ASSERT_TRUE(db.open(file));
        // Held when it takes the lock for its second index, then closed.
        Latch held;
        ListIndexBuild::Options o;
        o.holding = held.holding([](int tries) { return tries >= 2; });
        auto build = ListIndexBuild::start(db, o);
        ASSERT_TRUE(build);
        held.waitArrived();
        EXPECT_EQ(indexes(db).size(), 1);
        db.close();
        EXPECT_FALSE(build->wait());
    }
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    // The next opening makes the other; the list reads along both.
    Database again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(indexes(again).size(), 1);
    auto build = ListIndexBuild::start(again);
    ASSERT_TRUE(build);
    EXPECT_TRUE(build->wait());
    EXPECT_EQ(indexes(again), QStringList({"idx_ItemItemDate", "idx_ItemSaveDate"}));
    bool byIndex = false;
    EXPECT_EQ(firstRows(again, &byIndex), expectedRows(again));
    EXPECT_TRUE(byIndex);
}

// A write the opening side runs through a connection of its own (a command
// and then the change stamp, each a transaction) holds the build back from
// its start to its end, however long it lasts: the build lets go of the
// lock at its start and takes it again only after its end, so that no
// transaction of the write waits for it. Closing meanwhile ends the build.
TEST_F(ListIndexBuildTest, AWriteAsideHoldsTheBuildBackUntilItHasEnded)
{
    for (const bool closeMeanwhile : {false, true}) {
        SCOPED_TRACE(closeMeanwhile ? "closed during the write" : "write ended");
        const QString file = archive();
        Database db;
        ASSERT_TRUE(db.open(file));
        // The build holds the lock when the write begins; it would try
        // again almost at once after any write of the opening connection.
        Latch held;
        std::atomic<int> tries{0};
        ListIndexBuild::Options o;
        o.quiet = std::chrono::milliseconds(1);
        o.holding = held.holdingFirst(&tries);
        auto build = ListIndexBuild::start(db, o);
        ASSERT_TRUE(build);
        held.waitArrived();

        build->beforeWriteAside();
        // The writer never waits for a lock: each of its transactions goes
        // through at once or fails.
        Database writer;
        ASSERT_TRUE(writer.open(file, Database::Mode::ReadWrite, 0));
        EXPECT_TRUE(writer.exec(QStringLiteral("BEGIN IMMEDIATE; UPDATE Item SET Name='command' WHERE ID=1; COMMIT")))
            << qPrintable(writer.errorMessage());
        // The build waits for the write's end, past its quiet time, holding
        // nothing: the write's next transaction goes through at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return build->waitingForWriteAside(); }, 30000));
        EXPECT_TRUE(writer.exec(QStringLiteral("BEGIN IMMEDIATE; UPDATE Item SET Name='stamp' WHERE ID=2; COMMIT")))
            << qPrintable(writer.errorMessage());
        EXPECT_EQ(tries.load(), 1);
        EXPECT_FALSE(build->ended());
        writer.close();

        if (closeMeanwhile) {
            db.close();
            EXPECT_TRUE(build->ended());
            EXPECT_FALSE(build->wait());
            ASSERT_TRUE(db.open(file));
            EXPECT_TRUE(indexes(db).isEmpty());
        } else {
            build->afterWriteAside();
            EXPECT_TRUE(build->wait());
            // The first index made again, then the two others.
            EXPECT_EQ(tries.load(), 4);
            EXPECT_EQ(indexes(db), QStringList({"idx_ItemItemDate", "idx_ItemSaveDate"}));
        }
        EXPECT_EQ(column(db, QStringLiteral("SELECT Name FROM Item WHERE ID IN (1, 2) ORDER BY ID")),
                  QStringList({"command", "stamp"}));
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        build.reset();
        db.close();
        QFile::remove(file);
    }
}
