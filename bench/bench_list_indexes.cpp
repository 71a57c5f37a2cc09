// The first opening for writing of a large archive made before the list's
// indexes existed: how long the opening thread stalls while they are made.
//
//   before  StoreSchema::ensureListIndexes on the opening thread
//   after   ListIndexBuild::start, then the opening thread goes on as the
//           window does: it reads the list's first rows again and again
//           (the usual statement, no index yet) and writes once, while the
//           indexes are made on their own thread; the longest of these
//           calls is its longest stall.
//
// Each on its own copy of one archive. Exits non-zero when the indexes are
// not made, the write is lost, the file is not sound, or the opening thread
// stalls 100 ms or more because of the build.
//
//   bench_list_indexes [documents=100000] [folder]

#include "BenchArchive.h"

#include "mainwindow/ListQuery.h"
#include "platform/Database.h"
#include "store/ListIndexBuild.h"
#include "store/StoreSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kStallLimitMs = 100;

bool bothIndexes(Database &db)
{
    return StoreSchema::hasIndex(db, QStringLiteral("idx_ItemSaveDate"))
           && StoreSchema::hasIndex(db, QStringLiteral("idx_ItemItemDate"));
}

// The list's first rows in its default order, the usual way (the list
// checks for the index first, as the window does); ms, or -1 on failure.
qint64 readFirstRows(Database &db)
{
    QElapsedTimer t;
    t.start();
    ListQuery::Selection all;
    all.given = {QStringLiteral("NOT ToDel"), {}};
    const QString order = ListQuery::orderBy({}, 0, true);
    const auto has = ListQuery::orderIndexStatement(order);
    const bool indexed = db.scalar(has->text, has->values).toInt() == 1;
    const auto sql = indexed ? ListQuery::firstRowsByIndex(all, order, 60, 4000)
                             : ListQuery::firstRowsStatement(all, order, 60);
    Statement st = db.prepare(sql->text);
    st.bindAll(sql->values);
    int rows = 0;
    while (st.next())
        ++rows;
    if (st.hasError() || rows != 60)
        return -1;
    return t.elapsed();
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString base = tmp.filePath(QStringLiteral("base.vellumrydb"));
    const QString a = tmp.filePath(QStringLiteral("a.vellumrydb"));
    const QString b = tmp.filePath(QStringLiteral("b.vellumrydb"));
    if (!BenchArchive::build(base, documents, false) || !QFile::copy(base, a) || !QFile::copy(base, b)) {
        std::fprintf(stderr, "FAIL: archive not built\n");
        return 1;
    }
    bool ok = true;

    // Before: made on the opening thread.
    qint64 beforeNs = 0;
    qint64 baselineMs = 0;
    {
        Database db;
        if (!db.open(a) || bothIndexes(db)) {
            std::fprintf(stderr, "FAIL: copy a cannot be opened or holds the indexes already\n");
            return 1;
        }
        QElapsedTimer t;
        t.start();
        const bool made = StoreSchema::ensureListIndexes(db);
        beforeNs = t.nsecsElapsed();
        if (!made || !bothIndexes(db)) {
            std::fprintf(stderr, "FAIL: ensureListIndexes made no indexes\n");
            ok = false;
        }
    }

    // After: made on a thread of their own while the opening thread reads
    // and writes.
    qint64 startNs = 0, writeNs = 0, longestReadMs = 0, buildMs = 0;
    int reads = 0;
    {
        Database db;
        if (!db.open(b)) {
            std::fprintf(stderr, "FAIL: copy b cannot be opened\n");
            return 1;
        }
        // The reads' own time with no build running: the longest of a few.
        for (int i = 0; i < 5; ++i)
            baselineMs = std::max(baselineMs, readFirstRows(db));
        QElapsedTimer whole;
        whole.start();
        QElapsedTimer t;
        t.start();
        auto build = ListIndexBuild::start(db);
        startNs = t.nsecsElapsed();
        if (!build) {
            std::fprintf(stderr, "FAIL: no build started\n");
            return 1;
        }
        bool wrote = false;
        while (!build->ended()) {
            const qint64 read = readFirstRows(db);
            if (read < 0) {
                std::fprintf(stderr, "FAIL: the first rows could not be read during the build: %s\n",
                             qPrintable(db.errorMessage()));
                ok = false;
                break;
            }
            longestReadMs = std::max(longestReadMs, read);
            ++reads;
            // One write once the build is well under way.
            if (!wrote && whole.elapsed() > 300) {
                t.restart();
                wrote = StoreSchema::writeConfig(db, QStringLiteral("BenchWrite"), QStringLiteral("written"));
                writeNs = t.nsecsElapsed();
                if (!wrote) {
                    std::fprintf(stderr, "FAIL: the write during the build failed: %s\n",
                                 qPrintable(db.errorMessage()));
                    ok = false;
                    break;
                }
            }
        }
        const bool made = build->wait();
        buildMs = whole.elapsed();
        if (!made || !bothIndexes(db)) {
            std::fprintf(stderr, "FAIL: the build made no indexes\n");
            ok = false;
        }
        if (!wrote)
            std::printf("(the build ended before the write: no write during it)\n");
        if (wrote && db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='BenchWrite'")).toString()
                         != QStringLiteral("written")) {
            std::fprintf(stderr, "FAIL: the write during the build was lost\n");
            ok = false;
        }
        if (db.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QStringLiteral("ok")
            || db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt() != documents) {
            std::fprintf(stderr, "FAIL: the archive is not sound after the build\n");
            ok = false;
        }
        if (readFirstRows(db) < 0) {
            std::fprintf(stderr, "FAIL: the first rows along the index could not be read\n");
            ok = false;
        }
    }

    std::printf("%d documents, list indexes on the first opening:\n", documents);
    std::printf("  before: made on the opening thread            %9.1f ms stall\n", ms(beforeNs));
    std::printf("  after:  start of the build on its thread      %9.1f ms stall\n", ms(startNs));
    std::printf("          a write during the build              %9.1f ms\n", ms(writeNs));
    std::printf("          first rows read during the build      %9lld ms longest of %d (%lld ms with no build)\n",
                static_cast<long long>(longestReadMs), reads, static_cast<long long>(baselineMs));
    std::printf("          build ended after                     %9lld ms\n", static_cast<long long>(buildMs));
    // The build's own part of a stall: the start, the write, and what a
    // read waited beyond the read itself (the commit's lock).
    const qint64 readWait = std::max<qint64>(0, longestReadMs - baselineMs);
    const qint64 stall = std::max({startNs / 1000000, writeNs / 1000000, readWait});
    std::printf("  longest stall of the opening thread due to the build: %lld ms (limit %lld ms)\n",
                static_cast<long long>(stall), static_cast<long long>(kStallLimitMs));
    if (stall >= kStallLimitMs) {
        std::fprintf(stderr, "FAIL: the opening thread stalled %lld ms\n", static_cast<long long>(stall));
        ok = false;
    }
    return ok ? 0 : 1;
}
