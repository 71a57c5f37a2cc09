// The source list on a large archive, driven through the main window as the
// program drives it (offscreen): the rebuild from the books, every folder
// opened, the count of every row, and the largest opening. The archive has
// about 300 companies, 500 references, 40 categories, 200 tags and 12 years
// of dates. Each figure is the best of five warm runs (the machine is
// shared: the best run is the one least disturbed). The counting is compared
// with every row's own COUNT query (values written in, the tag test written
// as a delimited instr()), timed by the sqlite3 shell on the same file and
// run straight on the window's connection in this process, both warm and
// best of five, and its counts with the shell's, row by row. (The same
// SQLite library has been seen to run the same statements up to 1.7 times
// slower in this program than in the shell: the second floor tells the
// counting's own cost.) On a large archive the counts come from the list's
// reader thread: every figure runs up to their arrival, and the counts
// compared are those that came. A count unlike the shell's prints WRONG and
// the benchmark exits with 1.
//
//   bench_sourcelist [documents=100000] [folder]    runs everything
//   bench_sourcelist build <file> <documents>       (internal steps)
//   bench_sourcelist run <name> <workdir>

#include "ArchiveFixture.h"
#include "BenchProcess.h"

#include "app/KtMsgDialog.h"
#include "controls/ListBox.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/ListCounts.h"
#include "doclist/ListQuery.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "sourcelist/SourceListPart.h"
#include "store/StoreSchema.h"
#include "store/StoreUi.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 5;

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double best(const QList<double> &v)
{
    return BenchProcess::leastOf(v);
}

// Milliseconds of the statements in the sqlite3 shell, each timed to the
// microsecond (BenchProcess::shellRounds): the script runs six times in one
// session; the best of the last five. -1 when the shell cannot run them.
double shellMs(const QString &file, const QStringList &statements)
{
    return best(BenchProcess::shellRounds(file, statements, Runs));
}

int build(const QString &file, int documents)
{
    QElapsedTimer t;
    t.start();
    ArchiveFixture::Options o;
    o.documents = documents;
    o.textChars = 40;
    QString error;
    if (!ArchiveFixture::build(file, o, &error)) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
        return 1;
    }
    Database db;
    if (!db.open(file))
        return 1;
    // The shape of a long-used archive: companies, references, categories,
    // tags (one in four documents has none) and twelve years of dates.
    const bool ok = db.exec(QStringLiteral(
        "UPDATE Item SET Name='Company '||((ID*7919)%300), Info='Ref '||((ID*11)%500), "
        "Category=CASE WHEN ID%10=0 THEN '' ELSE 'Category '||((ID*13)%40) END, "
        "Tags=CASE ID%4 WHEN 0 THEN '' WHEN 1 THEN 'Tag '||((ID*31)%200) "
        "ELSE 'Tag '||((ID*31)%200)||'</tags>Tag '||((ID*17+7)%200) END, "
        "ItemDate=date('2013-01-01', '+'||((ID*97)%4380)||' days'); "
        "UPDATE Book SET Option=1 WHERE Typ IN ('IN','DO'); UPDATE Book SET Option=2 WHERE Typ='RE'; "
        "UPDATE Book SET Option=3 WHERE Typ='WA'"));
    if (!ok) {
        std::fprintf(stderr, "reshape failed: %s\n", qPrintable(db.errorMessage()));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(t.elapsed()));
    return 0;
}

int runAll(const QString &name)
{
    AppFolders::ensure();
    KtMsgDialog::setUnattended(true);
    const QString file = QDir(AppFolders::dbPath()).filePath(name);
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    main.databases()->setStoreUi(std::make_shared<StoreUi>());
    main.sourceList()->Today = [] { return QDate(2024, 6, 15); };
    main.sourceList()->ListDB->resize(279, 800);
    QElapsedTimer t;
    t.start();
    main.databases()->SubDBOpen(name);
    if (!main.db.isOpen())
        return 1;
    while (main.listPage()->listCountsWaiting())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double opened = t.nsecsElapsed() / 1e6;
    SourceListModel &rows = *main.sourceList()->ListDBRows;
    // The list's indexes are made in the background after the archive's
    // first opening (seconds on 100,000 documents). Their commit locks the
    // file against the shell's floors for a moment, and the writes below
    // would make the build start over: the figures below are taken once
    // they are made, as every later opening finds them.
    QElapsedTimer indexClock;
    indexClock.start();
    auto indexesMade = [&] {
        return StoreSchema::hasIndex(main.db, QStringLiteral("idx_ItemSaveDate"))
               && StoreSchema::hasIndex(main.db, QStringLiteral("idx_ItemItemDate"));
    };
    while (!indexesMade() && indexClock.elapsed() < 300000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!indexesMade()) {
        std::printf("the list's indexes were never made   WRONG\n");
        return 1;
    }

    QStringList counts;
    bool recording = false;
    bool wrong = false;
    main.listPage()->setListTrace([&](const QString &sql, const QVariantList &values) {
        if (recording && !sql.contains(QLatin1String(" LIMIT ")))
            counts << BenchProcess::forShell(sql, values);
    });
    // On a large archive the reader counts: an action ends when its counts
    // have come (the statements' trace comes with them).
    auto countsCome = [&] {
        while (main.listPage()->listCountsWaiting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    // One measured action, runs times after a warm-up, up to the counts it
    // asked for; the count statements of the last run are kept.
    auto measure = [&](const std::function<void()> &prepare, const std::function<void()> &action, int runs = Runs) {
        QList<double> ms;
        for (int i = 0; i <= runs; ++i) {
            if (prepare)
                prepare();
            countsCome();
            recording = i == runs;
            counts.clear();
            t.start();
            action();
            countsCome();
            const double e = t.nsecsElapsed() / 1e6;
            recording = false;
            if (i > 0)
                ms << e;
        }
        return best(ms);
    };
    // A write through the window's connection: the counts are taken afresh.
    auto changed = [&] { main.db.exec(QStringLiteral("UPDATE Config SET Value=Value WHERE Name='DBVersion'")); };
    // A figure, next to its floor when one is given (0: none); a floor that
    // could not be measured (-1: the shell failed) cannot judge it: WRONG.
    auto line = [&](const char *what, double ours, double floor, const char *floorName = "shell") {
        if (floor < 0) {
            wrong = true;
            std::printf("%-40s %9.1f ms   %-10s no floor   WRONG\n", what, ours, floorName);
        } else if (floor > 0)
            std::printf("%-40s %9.1f ms   %-10s %9.1f ms   ratio %5.2f   %s\n", what, ours, floorName, floor,
                        ours / floor, ours <= 1.5 * floor ? "ok" : "OVER");
        else
            std::printf("%-40s %9.1f ms\n", what, ours);
    };

    std::printf("%-40s %9.1f ms   (%d rows)\n", "open: rebuild, first rows and counts", opened, rows.ListCount());
    line("rebuild (SubDBReadBook), counts kept", measure({}, [&] { main.sourceList()->SubDBReadBook(); }), 0);
    line("rebuild after a change", measure(changed, [&] { main.sourceList()->SubDBReadBook(); }), 0);

    // Every folder opened, top to bottom; each opening recounts the list.
    auto openAll = [&] {
        for (int i = 0; i < rows.ListCount(); ++i) {
            if (rows.isFolder(rows.indexOfRow(i)) && !main.sourceList()->ListDB_Expanded(i))
                main.sourceList()->ListDB_SetExpanded(i, true);
        }
    };
    // Every row counted afresh (the archive changed); long on a large archive:
    // one run after the warm-up.
    const double all = measure(
        [&] {
            main.sourceList()->SubDBReadBook();
            changed();
        },
        openAll, 1);
    line("every folder opened", all, 0);
    std::printf("%-40s %9d rows\n", "  rows then", rows.ListCount());

    const double recount = measure(changed, [&] { main.listPage()->SubListTotalItems(); });
    // The floor: every row's own COUNT query (a hundred to a statement, as
    // one pass each), values written in, tags as a delimited instr().
    QStringList perRow;
    QStringList ours;
    {
        QList<SqlFilter> chunk;
        auto flush = [&] {
            if (chunk.isEmpty())
                return;
            const ListQuery::Sql sql = ListQuery::countsStatement(chunk, std::nullopt);
            perRow << BenchProcess::forShell(sql.text, sql.values);
            chunk.clear();
        };
        for (int i = 0; i < rows.ListCount(); ++i) {
            SourceRow r = rows.row(rows.indexOfRow(i));
            r.groupColumn.clear();
            if (const auto c = ListQuery::countCondition(r)) {
                chunk << *c;
                ours << rows.Cell(i, SourceRow::NodeCount);
                if (chunk.size() == ListCounts::PerStatement)
                    flush();
            }
        }
        flush();
    }
    line("count of every row (SubListTotalItems)", recount, shellMs(file, perRow));
    {
        // The same statements straight on the connection, in this process.
        QList<double> ms;
        for (int i = 0; i <= Runs; ++i) {
            t.start();
            for (const QString &sql : perRow) {
                Statement st = main.db.prepare(sql);
                while (st.next()) {
                }
            }
            if (i > 0)
                ms << t.nsecsElapsed() / 1e6;
        }
        line("  against the same run here", recount, best(ms), "in process");
    }
    std::printf("%-40s %9d statements, of them grouped %d\n", "  the window's counting", int(counts.size()),
                int(counts.filter(QStringLiteral("GROUP BY")).size() + counts.filter(QStringLiteral("by key")).size()));
    // The counts against the shell's, row by row.
    {
        QStringList one;
        for (const QString &sql : perRow)
            one << sql + QLatin1Char(';');
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), QStringLiteral("-list"),
                                            QStringLiteral("-separator"), QStringLiteral("\n"), file,
                                            one.join(QLatin1Char('\n'))});
        p.waitForFinished(-1);
        const QStringList shell = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int equal = 0;
        for (qsizetype i = 0; i < std::min(ours.size(), shell.size()); ++i)
            equal += ours[i] == shell[i] ? 1 : 0;
        const bool ok = ours == shell && !ours.isEmpty();
        wrong = wrong || !ok;
        std::printf("%-40s %9d rows counted, %d equal to the shell's   %s\n", "  counts", int(ours.size()), equal,
                    ok ? "ok" : "WRONG");
    }

    // The largest opening: the book with the most sub-folders, closed and
    // opened again (its children read, then the whole list recounted).
    int largest = -1;
    int most = 0;
    for (int i = 0; i < rows.ListCount(); ++i) {
        const QModelIndex index = rows.indexOfRow(i);
        if (rows.rowCount(index) > most) {
            most = rows.rowCount(index);
            largest = i;
        }
    }
    if (largest != -1) {
        const QString kind = rows.Cell(largest, SourceRow::NodeKind);
        // Its sub-folders read and counted, the rest of the list counted before.
        const double open = measure(
            [&] {
                main.sourceList()->ListDB_SetExpanded(largest, false);
                changed();
                main.listPage()->SubListTotalItems();
            },
            [&] { main.sourceList()->ListDB_SetExpanded(largest, true); }, 3);
        std::printf("%-40s %9.1f ms   (%s: %d sub-folders read and counted)\n", "largest opening", open,
                    qPrintable(kind), most);
        const double again = measure([&] { main.sourceList()->ListDB_SetExpanded(largest, false); },
                                     [&] { main.sourceList()->ListDB_SetExpanded(largest, true); }, 3);
        std::printf("%-40s %9.1f ms   (nothing changed: the counts are kept)\n", "  opened again", again);
        const double whole = measure(
            [&] {
                main.sourceList()->ListDB_SetExpanded(largest, false);
                changed();
            },
            [&] { main.sourceList()->ListDB_SetExpanded(largest, true); }, 3);
        std::printf("%-40s %9.1f ms   (the whole list recounted)\n", "  opened after a change", whole);
    }
    std::printf("%-40s %9ld MB\n", "peak memory (VmHWM)", statusKb("VmHWM:") / 1024);
    return wrong ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "build") {
        QCoreApplication app(argc, argv);
        return build(app.arguments().value(2), app.arguments().value(3).toInt());
    }
    if (argc > 1 && QByteArray(argv[1]) == "run") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
        QApplication app(argc, argv);
        return runAll(app.arguments().value(2));
    }

    QCoreApplication app(argc, argv);
    return BenchProcess::buildThenRun(app.arguments(), QStringLiteral("bench-sources"));
}
