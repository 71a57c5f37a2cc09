// The list's reader on archive files: results come back on the
// caller's thread, work replaced or cancelled never reports (a running
// statement is interrupted), the connection is read-only and readied by the
// registered setups. And the two-step forms the window uses with it (the
// counts' plan and take, the IDs read apart and adopted) give what the
// one-step forms give.

#include "ListTestSupport.h"
#include "TempHome.h"

#include "doclist/ListCounts.h"
#include "doclist/ListLoader.h"
#include "doclist/ListQuery.h"
#include "doclist/ListReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <sqlite3.h>

#include <atomic>

namespace {

// Runs the event loop until the condition holds (at most 10 s).
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A statement that runs until it is interrupted.
const QString Endless = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                       "SELECT COUNT(*) FROM n");

} // namespace

class ListReaderTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("Reader.vellumrydb"));
        ASSERT_TRUE(db.open(path, Database::Mode::ReadWriteCreate));
        for (const QString &sql : StoreSchema::createStatements())
            ASSERT_TRUE(db.exec(sql)) << db.errorMessage().toStdString();
        const QList<QVariantList> docs = {
            {1, "IN", "Beta", "2021-05-01", 0}, {2, "RE", "alpha", "2019-01-01", 0}, {3, "IN", "Gamma", "2022-01-01", 1},
            {4, "IN", "Delta-Omega", "2021-05-01", 0}, {5, "WA", "e", "2020-02-02", 0}};
        for (const QVariantList &d : docs)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Typ, Name, ItemDate, ToDel, Search, Info, "
                                                  "Category, Amount) VALUES (?, ?, ?, ?, ?, '', '', '', 0)"),
                                   d));
    }

    QString path;
    Database db;
    QObject context;
};

TEST_F(ListReaderTest, WorkRunsElsewhereReadOnlyAndReportsHere)
{
    ListReader reader;
    ListReader::registerSetup(QStringLiteral("test-twice"), [](Database &c) {
        return sqlite3_create_function_v2(
                   c.handle(), "twice", 1, SQLITE_UTF8, nullptr,
                   [](sqlite3_context *ctx, int, sqlite3_value **v) {
                       sqlite3_result_int64(ctx, 2 * sqlite3_value_int64(v[0]));
                   },
                   nullptr, nullptr, nullptr)
               == SQLITE_OK;
    });
    qint64 sum = 0;
    bool wrote = true;
    Qt::HANDLE workThread = nullptr, doneThread = nullptr;
    bool done = false, result = false;
    reader.run(ListReader::Counts, path, [&](Database &c) {
        workThread = QThread::currentThreadId();
        sum = c.scalar(QStringLiteral("SELECT SUM(twice(ID)) FROM Item")).toLongLong();
        wrote = c.execute(QStringLiteral("DELETE FROM Item"));
        return true;
    }, &context, [&](bool ok) {
        doneThread = QThread::currentThreadId();
        done = true;
        result = ok;
    });
    EXPECT_TRUE(reader.isWaiting(ListReader::Counts));
    EXPECT_FALSE(reader.isWaiting(ListReader::Ids));
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(result);
    EXPECT_FALSE(reader.isWaiting(ListReader::Counts));
    EXPECT_EQ(sum, 30);
    EXPECT_FALSE(wrote);                       // read-only
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item")).toInt(), 5);
    EXPECT_NE(workThread, QThread::currentThreadId());
    EXPECT_EQ(doneThread, QThread::currentThreadId());

    // No archive there, or the work fails: done(false).
    done = false;
    reader.run(ListReader::Ids, home.file(QStringLiteral("None.vellumrydb")), [](Database &) { return true; },
               &context, [&](bool ok) { done = true; result = ok; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(result);
    ListReader::registerSetup(QStringLiteral("test-twice"), [](Database &) { return true; });
}

TEST_F(ListReaderTest, ReplacedOrCancelledWorkNeverReports)
{
    ListReader reader;
    std::atomic<int> interrupted{0};
    std::atomic<int> entered{0};
    QStringList reports;
    // Once entered, the work is stopped by its statement's own check.
    auto endless = [&](Database &c) {
        ++entered;
        Statement st = c.prepare(Endless);
        const bool ok = st.next();
        if (!ok && st.hasError())
            ++interrupted;
        return ok;
    };
    // The first runs (endless) when the second replaces it: interrupted.
    reader.run(ListReader::Ids, path, endless, &context, [&](bool) { reports << "first"; });
    ASSERT_TRUE(waitFor([&] { return entered.load() == 1; }));
    reader.run(ListReader::Ids, path, [](Database &) { return true; }, &context, [&](bool) { reports << "second"; });
    // Another channel is not touched by either.
    reader.run(ListReader::Counts, path, [](Database &) { return true; }, &context, [&](bool) { reports << "counts"; });
    ASSERT_TRUE(waitFor([&] { return reports.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(interrupted.load(), 1);
    reports.sort();
    EXPECT_EQ(reports, QStringList({"counts", "second"}));

    // Cancelled while it runs, and cancelled before its done call is taken.
    reports.clear();
    reader.run(ListReader::Ids, path, endless, &context, [&](bool) { reports << "endless"; });
    ASSERT_TRUE(waitFor([&] { return entered.load() == 2; }));
    reader.cancel(ListReader::Ids);
    EXPECT_FALSE(reader.isWaiting(ListReader::Ids));
    ASSERT_TRUE(waitFor([&] { return interrupted.load() == 2; }));
    reader.run(ListReader::Counts, path, [](Database &) { return true; }, &context, [&](bool) { reports << "late"; });
    QThread::msleep(200);          // the work has ended; its done call is queued
    reader.cancel(ListReader::Counts);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(reports.isEmpty());

    // Destroyed while work runs: it is interrupted and waited for.
    auto gone = std::make_unique<ListReader>();
    gone->run(ListReader::Ids, path, endless, &context, [&](bool) { reports << "gone"; });
    ASSERT_TRUE(waitFor([&] { return entered.load() == 3; }));
    gone.reset();
    EXPECT_EQ(interrupted.load(), 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.isEmpty());
}

// Answers held (while a write of another connection commits) are kept, the
// channels still waiting, and come in their order once let go; work
// cancelled meanwhile still never reports, and an answer let go but held
// again before it came is kept again.
TEST_F(ListReaderTest, HeldAnswersComeInTheirOrderOnceLetGo)
{
    ListReader reader;
    QStringList reports;
    std::atomic<bool> lastRan{false};
    reader.holdAnswers(true);
    reader.run(ListReader::Counts, path, [](Database &) { return true; }, &context, [&](bool) { reports << "counts"; });
    reader.run(ListReader::Tags, path, [](Database &) { return true; }, &context, [&](bool) { reports << "tags"; });
    reader.run(ListReader::Mend, path, [](Database &) { return true; }, &context, [&](bool) { reports << "mend"; });
    // The pieces run in turn on one thread: once the last has run, the
    // others' done calls have been sent, and are taken now.
    reader.run(
        ListReader::Ids, path,
        [&](Database &) {
            lastRan = true;
            return true;
        },
        &context, [&](bool) { reports << "ids"; });
    ASSERT_TRUE(waitFor([&] { return lastRan.load(); }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(reader.isWaiting(ListReader::Counts));
    EXPECT_TRUE(reader.isWaiting(ListReader::Ids));
    reader.cancel(ListReader::Tags);

    // Let go, then held again before the queued answers are taken.
    reader.holdAnswers(false);
    reader.holdAnswers(true);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(reports.isEmpty());

    reader.holdAnswers(false);
    ASSERT_TRUE(waitFor([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports, QStringList({"counts", "mend", "ids"}));
    EXPECT_FALSE(reader.isWaiting(ListReader::Counts));
}

// The connection is kept from piece to piece (its temporary table is still
// there; the first rows have a connection of their own), and opened anew when another file lies at the path, when a setup
// was registered since, after release(), and after a piece that left a
// transaction open (whose lock would keep writers out).
TEST_F(ListReaderTest, ConnectionKeptBetweenPiecesUntilItsFileOrSetupsChange)
{
    ListReader reader;
    // Runs one piece; answers what it read (-1: it failed).
    auto piece = [&](const std::function<qint64(Database &)> &read, ListReader::Channel channel = ListReader::Counts) {
        qint64 value = -1;
        bool done = false;
        reader.run(channel, path, [&](Database &c) { value = read(c); return value >= 0; }, &context,
                   [&](bool) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return value;
    };
    auto mark = [&] {
        return piece([](Database &c) { return c.execute(QStringLiteral("CREATE TEMP TABLE Kept (x)")) ? 1 : -1; });
    };
    auto kept = [&](ListReader::Channel channel = ListReader::Counts) {
        return piece([](Database &c) {
            return c.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE name='Kept'")).toLongLong();
        }, channel);
    };
    auto items = [&] {
        return piece([](Database &c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Item")).toLongLong(); });
    };

    ASSERT_EQ(mark(), 1);
    EXPECT_EQ(kept(), 1);
    EXPECT_EQ(kept(ListReader::Ids), 1);
    EXPECT_EQ(kept(ListReader::First), 0);
    // Written by the window's connection meanwhile: seen.
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Item WHERE ID=5")));
    EXPECT_EQ(items(), 4);
    EXPECT_EQ(kept(), 1);

    // Another archive put in the file's place (renamed over it).
    const QString other = home.file(QStringLiteral("Other.vellumrydb"));
    {
        Database o;
        ASSERT_TRUE(o.open(other, Database::Mode::ReadWriteCreate));
        for (const QString &sql : StoreSchema::createStatements())
            ASSERT_TRUE(o.exec(sql));
        ASSERT_TRUE(o.execute(QStringLiteral("INSERT INTO Item (ID, Typ, ToDel, Search) VALUES (9, 'IN', 0, '')")));
    }
    db.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(kept(), 0);

    // A setup registered since: the next piece has it.
    ASSERT_EQ(mark(), 1);
    ListReader::registerSetup(QStringLiteral("test-seven"), [](Database &c) {
        return sqlite3_create_function_v2(
                   c.handle(), "seven", 0, SQLITE_UTF8, nullptr,
                   [](sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_int64(ctx, 7); }, nullptr,
                   nullptr, nullptr)
               == SQLITE_OK;
    });
    EXPECT_EQ(piece([](Database &c) { return c.scalar(QStringLiteral("SELECT seven()")).toLongLong(); }), 7);
    EXPECT_EQ(kept(), 0);
    ListReader::registerSetup(QStringLiteral("test-seven"), [](Database &) { return true; });

    // Released: opened anew.
    ASSERT_EQ(mark(), 1);
    reader.release();
    EXPECT_EQ(kept(), 0);

    // A piece that leaves its transaction open: a writer gets in at once.
    ASSERT_EQ(piece([](Database &c) {
                  return c.exec(QStringLiteral("BEGIN")) ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM Item")).toLongLong()
                                                         : -1;
              }),
              1);
    Database writer;
    ASSERT_TRUE(writer.open(path, Database::Mode::ReadWrite, 0));
    EXPECT_TRUE(writer.execute(QStringLiteral("DELETE FROM Item"))) << writer.errorMessage().toStdString();
    EXPECT_EQ(items(), 0);
}

TEST_F(ListReaderTest, CountsPlannedHereAndCountedElsewhereMatchTheCountsInPlace)
{
    const QList<std::optional<SqlFilter>> conditions = {
        std::nullopt,
        SqlFilter{QStringLiteral("Not ToDel"), {}},
        SqlFilter{QStringLiteral("ToDel"), {}},
        SqlFilter{QStringLiteral("Not ToDel AND Typ=?"), {QStringLiteral("IN")}},
        SqlFilter{QStringLiteral("NoSuchColumn=?"), {1}},
    };
    const auto search = ListQuery::countSearch(QString(), false, 0);
    ListCounts::Cache inPlace;
    const auto expected = inPlace.count(db, conditions, search);
    ASSERT_EQ(expected, (QList<std::optional<QString>>{std::nullopt, "4", "1", "2", ""}));

    ListCounts::Cache cache;
    ListReader reader;
    auto counted = std::make_shared<QList<std::optional<QString>>>();
    auto countElsewhere = [&](const ListCounts::Cache::Plan &plan) {
        bool done = false;
        reader.run(ListReader::Counts, path, [&plan, counted, search](Database &c) {
            *counted = ListCounts::count(c, plan.missing, search);
            return true;
        }, &context, [&](bool) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
    };
    ListCounts::Cache::Plan plan = cache.plan(db, conditions, search);
    EXPECT_TRUE(plan.any);
    countElsewhere(plan);
    EXPECT_EQ(cache.take(db, plan, *counted, search), expected);
    // Kept: nothing to count the next time.
    plan = cache.plan(db, conditions, search);
    EXPECT_FALSE(plan.any);
    EXPECT_EQ(plan.known, expected);

    // Written meanwhile by another connection: the counts are given, not kept.
    plan = cache.plan(db, {conditions[2]}, std::nullopt);
    EXPECT_FALSE(plan.any);
    plan = cache.plan(db, {SqlFilter{QStringLiteral("Typ=?"), {QStringLiteral("WA")}}}, search);
    countElsewhere(plan);
    Database other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.execute(QStringLiteral("UPDATE Item SET Typ='WA' WHERE ID=1")));
    EXPECT_EQ(cache.take(db, plan, *counted, search), (QList<std::optional<QString>>{"1"}));
    EXPECT_TRUE(cache.plan(db, {SqlFilter{QStringLiteral("Typ=?"), {QStringLiteral("WA")}}}, search).any);
}

TEST_F(ListReaderTest, FirstRowsAndIdsReadApartAndAdoptedAreThoseOfFirstAndStart)
{
    const ListQuery::Selection selection =
        ListQuery::fromSourceRows({sourceRow("DB", "1", "Not ToDel")}, QString(), false);
    const QString order = ListQuery::orderBy({}, 1, true);
    const auto ids = ListQuery::idsStatement(selection, order);
    const auto first = ListQuery::firstRowsStatement(selection, order, 2);
    ASSERT_TRUE(ids && first);
    QString error;
    ListLoader inPlace, apart;
    QStringList firstInPlace, firstApart;
    ASSERT_TRUE(inPlace.first(db, *first, [&](const ListRecord &r) { firstInPlace << r.id; }, &error));
    ListLoader::First firstRead;
    ASSERT_TRUE(ListLoader::readFirst(db, *first, &firstRead, &error));
    apart.adoptFirst(firstRead, [&](const ListRecord &r) { firstApart << r.id; });
    EXPECT_EQ(firstApart, firstInPlace);
    EXPECT_EQ(firstApart, QStringList({"4", "1"}));
    EXPECT_EQ(apart.lengths(), inPlace.lengths());
    ASSERT_TRUE(inPlace.start(db, *ids, &error));

    ListLoader::Ids read;
    ASSERT_TRUE(ListLoader::readIds(db, *ids, &read, &error));
    EXPECT_FALSE(apart.isStarted());
    apart.adopt(std::move(read));
    EXPECT_TRUE(apart.isStarted());
    EXPECT_EQ(apart.count(), 2);                 // 4 listed, the first 2 left out
    EXPECT_EQ(apart.lengths(), inPlace.lengths());
    EXPECT_EQ(apart.lengths()[ListQuery::LenName], 11);   // "Delta-Omega"
    auto rest = [&](ListLoader &l) {
        QStringList out;
        EXPECT_TRUE(l.read(db, 0, 10, [&](const ListRecord &r) { out << r.id; }, &error));
        return out;
    };
    EXPECT_EQ(rest(apart), rest(inPlace));
    EXPECT_EQ(rest(apart), QStringList({"5", "2"}));

    EXPECT_FALSE(ListLoader::readIds(db, {QStringLiteral("SELECT nothing FROM nowhere"), {}}, &read, &error));
    EXPECT_TRUE(read.ids.empty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(ListLoader::readFirst(db, {QStringLiteral("SELECT nothing FROM nowhere"), {}}, &firstRead, &error));
    EXPECT_TRUE(firstRead.rows.empty());
    EXPECT_FALSE(error.isEmpty());
}

// The reads of a slice take the rows that fit the slice's time at the cost
// per row of the reads before: at least a few rows first, then none when
// the time is spent; a read that grew slower counts at once.
TEST_F(ListReaderTest, SlicesTakeTheRowsThatFitTheirTime)
{
    constexpr qint64 ms = 1000000;
    struct Step
    {
        int rows;     // read before (0: none)
        qint64 took;  // ns they took
        qint64 spent; // ns the slice has spent
        int reads;    // reads of the slice so far
        int next;     // rows of the next read
    };
    struct Case
    {
        const char *name;
        qint64 time;
        QList<Step> steps;
    };
    const QList<Case> cases = {
        {"no time: one read of the largest size", 0,
         {{0, 0, 0, 0, ListSlices::MaxRows}, {0, 0, 50 * ms, 1, 0}}},
        {"cost unknown: the first guess, then the slice ends", 10 * ms,
         {{0, 0, 0, 0, ListSlices::FirstRows}, {0, 0, 1 * ms, 1, 0}}},
        {"10 us a row: a quarter of 10 ms a read, then what is left", 10 * ms,
         {{100, 1 * ms, 0, 0, 250}, {100, 1 * ms, 4 * ms, 1, 250}, {100, 1 * ms, 8 * ms, 2, 200},
          {100, 1 * ms, 9900000, 3, 0}}},
        {"cheap rows: no more than the largest read", 10 * ms, {{1000, 100000, 0, 1, ListSlices::MaxRows}}},
        {"time spent: the first read still takes the least", 10 * ms,
         {{100, 1 * ms, 12 * ms, 0, ListSlices::MinRows}, {100, 1 * ms, 12 * ms, 1, 0}}},
        {"slower rows count at once, faster ones by half", 10 * ms,
         {{100, 1 * ms, 0, 0, 250}, {100, 4 * ms, 0, 0, 62}, {100, 1 * ms, 0, 0, 100}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListSlices slices(c.time);
        for (const Step &s : c.steps) {
            slices.took(s.rows, s.took);
            EXPECT_EQ(slices.next(s.spent, s.reads), s.next) << s.spent << " " << s.reads;
        }
    }
}

// The rest of a list read behind the window is the list in the order its
// statement gives, whatever the order: keys that are NULL, empty, repeated,
// of mixed kinds (a date kept as a number, whole and decimal amounts) or
// beyond ASCII, in either direction, compared as written or in a
// collation's order; the documents already listed are left out, the rows
// cross the chunks they are made in, and the texts' lengths are the whole
// list's. A statement that fails fails the rest with the database's
// message.
TEST_F(ListReaderTest, TheRestIsTheListInItsStatementsOrder)
{
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Item")));
    const QStringList names = {"Beta", "alpha", "", "Émile", "zürich", "Alpha", "beta"};
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
    for (int id = 1; id <= 1300; ++id) {
        const QVariant name = id % 29 == 0 ? QVariant() : QVariant(names[id % names.size()] + QString::number(id % 5));
        const QString date = QStringLiteral("2020-%1-01").arg(id % 12 + 1, 2, 10, QLatin1Char('0'));
        const QVariant itemDate = id % 31 == 0   ? QVariant()
                                  : id % 37 == 0 ? QVariant(2024)
                                  : id % 41 == 0 ? QVariant(QString())
                                                 : QVariant(date);
        const QVariant amount = id % 43 == 0  ? QVariant()
                                : id % 3 == 0 ? QVariant(id % 50)
                                              : QVariant((id % 70) * 1.25);
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Typ, Name, Info, Category, ItemDate, SaveDate, "
                                              "Amount, ToDel, Search) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                               {id, id % 4 ? QStringLiteral("IN") : QStringLiteral("RE"), name,
                                QStringLiteral("ref %1").arg(id % 17), id % 7 ? QStringLiteral("Maison") : QString(),
                                itemDate, QStringLiteral("2021-01-%1").arg(id % 9 + 1, 2, 10, QLatin1Char('0')), amount,
                                id % 11 == 0, id % 6 == 0 ? QStringLiteral("foo") : QStringLiteral("bar")}));
    }
    ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));

    struct Read
    {
        QStringList ids;
        ListRest::Lengths lengths{};
        bool ok = false;
        QString error;
    };
    auto readRest = [&](Database &from, const ListQuery::Sql &sql, const QSet<qint64> &skip) {
        ListRest rest;
        Read r;
        r.ok = ListRest::read(from, sql, skip, ListRest::Making{QDateTime::currentDateTime(), false}, rest, &r.error);
        std::vector<ListRowMaker::MadeRow> rows;
        for (;;) {
            const ListRest::Take t = rest.take(97, &rows, &r.lengths, &r.error);
            for (const ListRowMaker::MadeRow &row : rows)
                r.ids << row.id;
            if (t != ListRest::Take::Rows) {
                EXPECT_EQ(t, ListRest::Take::End);
                EXPECT_TRUE(rest.finished());
                break;
            }
        }
        return r;
    };
    const QSet<qint64> skip = {5, 600, 1299};
    const QList<ListQuery::Selection> selections = {
        ListQuery::fromSourceRows({sourceRow("DB", "1", "Not ToDel")}, QString(), false),
        ListQuery::fromSourceRows({sourceRow("DB", "1", "Not ToDel")}, QStringLiteral("foo"), false),
        ListQuery::fromSourceRows({sourceRow("TR", "1", "ToDel")}, QString(), false)};
    int orders = 0;
    for (const ListQuery::Selection &selection : selections) {
        QList<QString> all;
        for (int column = 0; column < 9; ++column)
            for (bool down : {false, true})
                all << ListQuery::orderBy({column, down}, 1, false);
        for (int key = -1; key < 6; ++key)
            for (bool down : {false, true})
                all << ListQuery::orderBy({}, key, down);
        all << QStringLiteral(" order by Name COLLATE NOCASE, Item.ID")
            << QStringLiteral(" order by Name COLLATE NOCASE DESC, Item.ID DESC");
        const auto lengths = ListQuery::lengthsStatement(selection);
        ASSERT_TRUE(lengths);
        Statement longest = db.prepare(lengths->text);
        ASSERT_TRUE(longest.bindAll(lengths->values) && longest.next());
        ListRest::Lengths expectedLengths{};
        for (int k = 0; k < ListQuery::RowLengthCount; ++k)
            expectedLengths[size_t(k)] = longest.integer(k);
        for (const QString &order : all) {
            SCOPED_TRACE((order + QStringLiteral(" / ") + selection.searchText).toStdString());
            ++orders;
            const auto whole = ListQuery::rowsStatement(selection, order);
            ASSERT_TRUE(whole);
            const Read one = readRest(db, *whole, skip);
            ASSERT_TRUE(one.ok);
            QStringList expected = firstColumn(db, whole->text, whole->values);
            for (const qint64 id : skip)
                expected.removeAll(QString::number(id));
            ASSERT_GT(expected.size(), 90);
            EXPECT_EQ(one.ids, expected);
            EXPECT_EQ(one.lengths, expectedLengths);
        }
    }
    EXPECT_EQ(orders, 3 * (18 + 14 + 2));

    // The same statement on a file that is no archive: the rest fails with
    // the database's message.
    const QString foreign = home.file(QStringLiteral("Foreign.db"));
    Database f;
    ASSERT_TRUE(f.open(foreign, Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(f.exec(QStringLiteral("CREATE TABLE Other (x)")));
    const Read failed = readRest(f, *ListQuery::rowsStatement(selections.first(), ListQuery::orderBy({}, 1, false)), {});
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.ids.isEmpty());
    EXPECT_TRUE(failed.error.contains(QStringLiteral("no such"))) << failed.error.toStdString();
}

