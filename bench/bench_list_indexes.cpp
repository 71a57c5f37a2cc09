// The first opening for writing of a large archive made before the list's
// indexes existed: how long the opening thread, and the window, stall while
// they are made.
//
//   before  StoreSchema::ensureListIndexes on the opening thread
//   after   ListIndexBuild::start, then the opening thread goes on as the
//           window does: it reads the list's first rows again and again
//           (the usual statement, no index yet) and writes once, while the
//           indexes are made on their own thread; the longest of these
//           calls is its longest stall.
//   window  the shipped program (offscreen) started on a copy of the
//           archive without the indexes, in as many processes as asked (at
//           least five): the longest gap of its event loop while they were
//           made, and from its window's first show until it is at rest;
//           next to the same start on a copy that holds them (no build).
//           Its median and worst, with the machine's load.
//
// Each on its own copy of one archive. Exits non-zero when the indexes are
// not made, the write is lost, the file is not sound, a program run fails
// or reports nothing, or the opening thread stalls 100 ms or more because of
// the build. The window's gaps are judged against 100 ms (ok or OVER).
//
//   bench_list_indexes [documents=100000] [folder] [processes=5]

#include "BenchArchive.h"
#include "BenchProcess.h"

#include "doclist/ListQuery.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "store/ListIndexBuild.h"
#include "store/StoreSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

// What one start of the shipped program reported (-1: not reported).
struct Start
{
    double buildGap = -1;   // the longest gap while the indexes were made
    double restGap = -1;    // the longest gap from the first show to rest
    double rows = -1;       // the first rows painted
};

// The shipped program started offscreen on the archive of the settings
// (the environment's home), until it is at rest; it reports itself
// (VELLUMRY_STARTUP_REPORT).
Start startProgram(const QString &reportFile)
{
    QFile::remove(reportFile);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELLUMRY_STARTUP_REPORT"), reportFile);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELLUMRY_EXE), {});
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    Start s;
    QFile f(reportFile);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 3 && w[0] == "first_rows")
            s.rows = w[2].toDouble();
        else if (w.size() == 3 && w[0] == "index_build")
            s.buildGap = w[2].toDouble();
        else if (w.size() == 3 && w[0] == "at_rest")
            s.restGap = w[2].toDouble();
    }
    return s;
}

// The archive at file is sound, lists its documents and holds both indexes.
bool soundWithIndexes(const QString &file, int documents, QString *why)
{
    Database db;
    if (!db.open(file, Database::Mode::ReadOnly)) {
        *why = QStringLiteral("cannot be opened");
        return false;
    }
    if (!bothIndexes(db))
        *why = QStringLiteral("lacks the list's indexes");
    else if (db.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QStringLiteral("ok"))
        *why = QStringLiteral("is not sound");
    else if (db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt() != documents)
        *why = QStringLiteral("lost documents");
    else
        return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const int documents = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const int processes = std::max(5, argc > 3 ? QByteArray(argv[3]).toInt() : 5);
    QTemporaryDir tmp(folder + QStringLiteral("/bench-XXXXXX"));
    // BENCH_LIST_INDEXES_KEEP=1: the folder stays, with the archive without
    // the indexes (base.vellumrydb) and the program's home, for runs by hand.
    if (qEnvironmentVariableIsSet("BENCH_LIST_INDEXES_KEEP")) {
        tmp.setAutoRemove(false);
        std::printf("folder kept: %s\n", qPrintable(tmp.path()));
    }
    // The program's home: its settings and database folder.
    qputenv("HOME", tmp.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (tmp.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", tmp.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    std::printf("machine load (1, 5, 15 min): %s; %d cores\n", qPrintable(loadAverage()), QThread::idealThreadCount());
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
    std::fflush(stdout);
    QFile::remove(a);
    QFile::remove(b);

    // The whole program, with the build behind its window and without
    // (a copy that holds the indexes), in turns.
    if (!AppFolders::ensure() || !BenchArchive::writeSettings(QStringLiteral("Bench.vellumrydb"))) {
        std::fprintf(stderr, "FAIL: the program's home cannot be made\n");
        return 1;
    }
    const QString indexed = tmp.filePath(QStringLiteral("indexed.vellumrydb"));
    {
        Database db;
        if (!QFile::copy(base, indexed) || !db.open(indexed) || !StoreSchema::ensureListIndexes(db)) {
            std::fprintf(stderr, "FAIL: no copy with the indexes\n");
            return 1;
        }
    }
    const QString opened = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Bench.vellumrydb"));
    const QString reportFile = tmp.filePath(QStringLiteral("startup-report"));
    QList<double> buildGaps, restGaps, plainRestGaps;
    int failed = 0;
    for (int run = 0; run < processes; ++run) {
        for (const bool withBuild : {true, false}) {
            QFile::remove(opened);
            if (!QFile::copy(withBuild ? base : indexed, opened)) {
                std::fprintf(stderr, "FAIL: the archive cannot be copied\n");
                return 1;
            }
            Start s = startProgram(reportFile);
            // A build over between two turns of the loop (a small archive):
            // its gap is within the longest gap to rest.
            if (withBuild && s.buildGap < 0 && s.restGap >= 0) {
                std::printf("  (run %d: the build ended between two turns of the event loop)\n", run + 1);
                s.buildGap = s.restGap;
            }
            QString why;
            if (s.restGap < 0 || s.rows <= 0) {
                std::fprintf(stderr, "FAIL: run %d (%s) reported no %s\n", run + 1,
                             withBuild ? "with the build" : "without", s.rows <= 0 ? "rows" : "rest");
                ++failed;
            } else if (!soundWithIndexes(opened, documents, &why)) {
                std::fprintf(stderr, "FAIL: after run %d (%s) the archive %s\n", run + 1,
                             withBuild ? "with the build" : "without", qPrintable(why));
                ++failed;
            } else if (withBuild) {
                buildGaps << s.buildGap;
                restGaps << s.restGap;
            } else {
                plainRestGaps << s.restGap;
            }
            if (withBuild)
                std::printf("  run %d: longest gap while the indexes were made %7.1f ms, to rest %7.1f ms (load %s)\n",
                            run + 1, s.buildGap, s.restGap, qPrintable(loadAverage()));
            else
                std::printf("  run %d: the same start with the indexes made, longest gap to rest %7.1f ms\n", run + 1,
                            s.restGap);
            std::fflush(stdout);
        }
    }
    using BenchProcess::medianOf;
    using BenchProcess::mostOf;
    std::printf("the shipped program, %d processes each (median / worst):\n", processes);
    std::printf("  longest gap while the indexes were made      %7.1f / %7.1f ms   (goal 100 ms) %s\n",
                medianOf(buildGaps), mostOf(buildGaps),
                !buildGaps.isEmpty() && mostOf(buildGaps) <= kStallLimitMs ? "ok" : "OVER");
    std::printf("  longest gap from the first show to rest      %7.1f / %7.1f ms\n", medianOf(restGaps),
                mostOf(restGaps));
    std::printf("  the same with the indexes made (no build)    %7.1f / %7.1f ms\n", medianOf(plainRestGaps),
                mostOf(plainRestGaps));
    if (failed > 0) {
        std::printf("%d program runs failed: WRONG\n", failed);
        ok = false;
    }
    std::printf("machine load (1, 5, 15 min): %s\n", qPrintable(loadAverage()));
    return ok ? 0 : 1;
}
