// The whole program on a large archive, as a user meets it. The start-up is
// that of the shipped program (the vellumry executable, started as a user
// starts it), offscreen without a display and, under an X display
// (xvfb-run), on xcb: from
// its start to the first rows painted, and the longest freeze from its
// window's first show until it is at rest (the list whole, the web engine
// started and its PDF check loaded), which it reports itself
// (VELLUMRY_STARTUP_REPORT). Each start is next to the floor of a Qt
// program on the same platform in the same run: bench_qtfloor, a bare
// window showing the rows of the same first-rows statement.
//
// The list's other steps run in the shipped program too, on the X display
// (xvfb-run), as a user meets them: the program started on the archive
// reports its list (VELLUMRY_LIST_REPORT: its statements, its first rows
// painted, the list whole, the passes over the texts, the gaps of its event
// loop, each on the monotonic clock), and this benchmark sends it the
// user's keys and clicks by XTest (xdotool, one connection) at the user's
// pace, each timed from the moment it was sent: a search word typed key by
// key (each key waiting for its rows, then 200 ms), the extracted texts
// searched too (the program started with that choice of its search field)
// with a word typed at five keys a second, a click on a node of the source
// list and back, and the preferences opened by their shortcut and turned to
// their database page. Each is reported next to its floor: the SQL the
// step ran before its first rows (values written in), timed by the sqlite3
// shell on the same file; the node switch's floors do the user's work
// once: one SELECT of the rows it shows first, and one of all its rows,
// each in the list's order (printed with the figures). The longest gap of
// the program's event loop during each step (and while the list loads on
// after it) is the longest time the window could not answer; gaps under
// 5 ms are not reported and show as 5.
//
// Every figure is taken in at least five processes; the best, the median
// and the worst are printed. Goals of time are judged on the median,
// freezes on the worst: the start-up's (first rows within 0.5 s, no
// freeze over 100 ms) on each platform, without a display within 1.5
// times the Qt floor, on the display within 1.5 times the floor window
// carrying what the web engine needs (the bare window's ratio is shown
// there, not judged: it lacks the engine's context) and no freeze longer
// than that window's own first frame plus 50 ms, the search
// typed key by key (100 ms a key), the search of the extracted texts with a
// word in every text, in one and in none (the common word's last key's
// first rows within 100 ms, no gap over 100 ms, the word's rows, from the
// last key to the list whole, within 1.5 times the shell's time for the
// word's one statement, and no more passes over the texts, counted on every
// connection as they start, typed at five keys a second than typed waiting
// for each key's whole list) and the node switch (its first rows within 1.5 times the shell's SELECT of them; the
// list whole is shown beside its SELECT, not judged).
// A goal missed prints OVER; a run that fails, or figures that are
// missing, print WRONG; either way the exit status is not zero. Also
// printed, not judged: key_delivered, the time from a key sent to the key
// at the program's window (XTest's own share of each key's figure).
//
//   xvfb-run -s "-screen 0 1600x1000x24" bench_program [documents=100000] [folder] [processes=5] [startup]
//
// "startup" runs only the start-up (no display needed), and only its goals
// are judged; without it and without a display the list's steps are
// missing: WRONG. BENCH_PROGRAM_HOME=<folder> runs in
// that home and keeps it; the archive is built there only when it is not
// there yet (an archive found there is used whatever its number of
// documents), so that runs one after the other time the same file.

#include "ArchiveFixture.h"
#include "BenchArchive.h"
#include "BenchProcess.h"
#include "BenchSession.h"

#include "platform/AppFolders.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int Repeats = 5;   // warm repeats of a step inside one process
const QString Word = QStringLiteral("facture");
// Typed with the extracted texts searched too: a word of ten letters in
// every text; then one in a single document's text, and one in none.
const QString WordAll = QStringLiteral("abonnement");

using BenchProcess::monotonicNs;

using BenchProcess::loadAverage;
using BenchSession::onPlatform;
using BenchSession::Session;
using BenchSession::withoutLimit;
using BenchSession::firstRowsOnce;
using BenchSession::clearSearch;
using BenchSession::SourceRows;
using BenchSession::sourceRows;
using BenchSession::useHome;

// Milliseconds the sqlite3 shell takes for the statements, each timed to
// the microsecond (BenchProcess::shellRounds): they run six times in one
// session; the best of the last five. 0 for no statements; -1 when the
// shell cannot run them.
double shellMs(const QString &file, const QStringList &statements)
{
    if (statements.isEmpty())
        return 0;
    return BenchProcess::leastOf(BenchProcess::shellRounds(file, statements, Repeats));
}

// The bare Qt window of the first rows (bench_qtfloor, beside this program)
// on a platform: milliseconds from its start to its first rows painted, and
// its first frame (from its show until its event loop turns after the first
// paint); -1 when it fails. With engine, the same window carrying what the
// web engine needs from a program's start (the OpenGL context it reads).
struct FloorStart {
    double firstRows = -1;
    double firstFrame = -1;
};

FloorStart qtFloor(const QString &file, const QString &statement, const QString &platform, bool engine = false)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).dir().filePath(QStringLiteral("bench_qtfloor"));
    QProcess p;
    p.setProcessEnvironment(onPlatform(platform));
    const qint64 started = monotonicNs();
    QStringList arguments = {file, statement};
    if (engine)
        arguments << QStringLiteral("engine");
    p.start(program, arguments);
    p.waitForFinished(60000);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || f.size() != 3 || f[1].toInt() <= 0) {
        std::fprintf(stderr, "bench_qtfloor failed: %s\n", p.readAllStandardError().left(300).constData());
        return {};
    }
    return {(f[0].toLongLong() - started) / 1e6, f[2].toDouble()};
}

// The shipped program (VELLUMRY_EXE) started on a platform, as a user starts
// it, on the archive of the settings: from its start to the first rows
// painted, and the longest freeze from its window's first show until it is
// at rest (the list whole, the web engine started and its PDF check
// loaded); it reports both itself (VELLUMRY_STARTUP_REPORT) and ends.
struct ShippedStart {
    double firstRows = -1;
    double freeze = -1;
    QStringList statements;   // the list's, up to its first rows, written for the shell
    // The web engine's start: how long it held the window's thread, and
    // when it ended from the window's first show (below 0: before it).
    double engineStart = -1;
    double engineAfterShow = 0;
    bool engineTimed = false;
};

ShippedStart shippedStart(const QString &platform)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("startup"));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = onPlatform(platform);
    env.insert(QStringLiteral("VELLUMRY_STARTUP_REPORT"), report);
    p.setProcessEnvironment(env);
    const qint64 started = monotonicNs();
    p.start(QStringLiteral(VELLUMRY_EXE), {});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    QFile f(report);
    ShippedStart result;
    if (!f.open(QIODevice::ReadOnly))
        return result;
    qint64 shown = 0, engineBegan = 0, engineEnded = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() > 2 && w[0] == "sql" && result.firstRows < 0) {
            const QJsonArray a = QJsonDocument::fromJson(line.mid(line.indexOf(' ', 4) + 1)).array();
            QVariantList values;
            for (qsizetype i = 1; i < a.size(); ++i)
                values << a[i].toVariant();
            result.statements << BenchProcess::forShell(a.at(0).toString(), values);
        }
        if (w.size() == 3 && w[0] == "first_rows" && w[2].toInt() > 0)
            result.firstRows = (w[1].toLongLong() - started) / 1e6;
        else if (w.size() == 3 && w[0] == "at_rest")
            result.freeze = w[2].toDouble();
        else if (w.size() == 2 && w[0] == "window_shown")
            shown = w[1].toLongLong();
        else if (w.size() == 3 && w[0] == "engine_started") {
            engineBegan = w[1].toLongLong();
            engineEnded = w[2].toLongLong();
        }
    }
    if (shown > 0 && engineBegan > 0 && engineEnded >= engineBegan) {
        result.engineTimed = true;
        result.engineStart = (engineEnded - engineBegan) / 1e6;
        result.engineAfterShow = (engineEnded - shown) / 1e6;
    }
    return result;
}

// What the processes measured: per step, each process's figure, its floor
// and the longest gap of the event loop during it.
struct Figures {
    QStringList order;
    QMap<QString, QList<double>> ms, stalled, floors;
    QMap<QString, QString> floorSql;   // a floor's statement, as the shell ran it
    void put(const QString &key, double value, double stall, double floor = -1)
    {
        if (!order.contains(key))
            order << key;
        if (value >= 0)
            ms[key] << value;
        if (stall >= 0)
            stalled[key] << stall;
        if (floor >= 0)
            floors[key] << floor;
    }
};

double sinceMs(qint64 from, qint64 to)
{
    return (to - from) / 1e6;
}

// A word typed into the search field of the shipped program, Repeats times
// (the field emptied between). Without searchAll each key waits for its
// list's rows, then 200 ms; with it (the texts searched too) the keys go at
// five a second and only the last one waits. The figures of the key (or
// the last key), of the word's rows whole and the passes over the texts;
// with searchAll also the passes of the same word typed waiting after each
// key until its list is whole.
bool typeWord(Session &s, Figures &f, const QString &file, const QString &word, bool searchAll, const char *prefix,
              bool fieldEmpty)
{
    double bestKey = -1, bestLast = -1, bestRows = -1, keyStall = -1, loadStall = -1;
    QStringList wordSql;
    QString wordRowsSql;
    int passes = -1;
    for (int rep = 0; rep < Repeats; ++rep) {
        if ((rep > 0 || !fieldEmpty) && !clearSearch(s))
            return false;
        const qint64 first = monotonicNs();
        const int base = s.passesBefore(first);
        double slowest = 0, last = -1;
        qint64 lastRows = 0, lastKey = 0;
        for (int i = 0; i < word.size(); ++i) {
            const bool isLast = i == word.size() - 1;
            const qint64 t = s.key(word.mid(i, 1));
            if (!searchAll || isLast) {
                const int rows = s.after("rows", t, searchAll ? 60000 : 10000);
                if (rows < 0) {
                    std::fprintf(stderr, "%s: no rows after key %d\n", prefix, i + 1);
                    return false;
                }
                const double ms = sinceMs(t, s.line(rows).ns);
                slowest = std::max(slowest, ms);
                if (isLast) {
                    // XTest's own share: the key sent to the key at the window.
                    if (const int at = s.after("key", t, 1000); at >= 0 && rep == 0)
                        f.put(QStringLiteral("key_delivered"), sinceMs(t, s.line(at).ns), -1);
                    last = ms;
                    lastRows = s.line(rows).ns;
                    lastKey = t;
                } else {
                    s.until(s.line(rows).ns + 200000000);
                }
            } else {
                // A person types about five keys a second.
                s.until(t + 200000000);
            }
        }
        const int whole = s.after("whole", lastRows - 1, 120000);
        if (whole < 0) {
            std::fprintf(stderr, "%s: the list never came whole\n", prefix);
            return false;
        }
        const qint64 wholeNs = s.line(whole).ns;
        if (rep == 0) {
            wordSql = s.statements(lastKey, lastRows).filter(QStringLiteral(" LIMIT "));
            passes = s.line(whole).fields.value(2).toInt() - base;
            // The word's rows as the list reads them, all in the same order
            // in one statement: its latest read of a beginning of the word
            // (the last key may read nothing, its list known to be empty),
            // for the whole word, without the window of the newest dates and
            // the limit of a first-rows statement when it has only that.
            std::optional<std::pair<QString, QVariantList>> read;
            for (const auto &statement : s.raw(first, wholeNs)) {
                if (statement.first.startsWith(QStringLiteral("SELECT Item.ID, Typ,"))
                    && statement.first.contains(QStringLiteral("OCR LIKE"))
                    && (!read || !statement.first.contains(QStringLiteral(" LIMIT "))
                        || read->first.contains(QStringLiteral(" LIMIT "))))
                    read = statement;
            }
            if (read) {
                for (QVariant &v : read->second) {
                    const QString text = v.toString();
                    if (v.typeId() == QMetaType::QString && text.size() > 2 && text.startsWith(QLatin1Char('%'))
                        && text.endsWith(QLatin1Char('%')))
                        v = QStringLiteral("%") + word + QStringLiteral("%");
                }
                const QString sql = BenchProcess::forShell(read->first, read->second);
                wordRowsSql = sql.contains(QStringLiteral(" LIMIT ")) ? withoutLimit(sql) : sql;
            }
        }
        const double stall = s.longestGap(first, lastRows);
        const double after = s.longestGap(lastRows, wholeNs);
        const double rowsMs = sinceMs(lastKey, wholeNs);
        auto least = [](double &kept, double v) { kept = kept < 0 ? v : std::min(kept, v); };
        least(bestLast, last);
        least(bestKey, slowest);
        least(bestRows, rowsMs);
        least(keyStall, stall);
        least(loadStall, after);
    }
    int pausedPasses = -1;
    if (searchAll) {
        // A commit of another connection that changes no document: what the
        // list found empty before holds no more, as after any write.
        {
            Database other;
            const int version = other.open(file) ? other.scalar(QStringLiteral("PRAGMA user_version")).toInt() : -1;
            if (version < 0 || !other.exec(QStringLiteral("PRAGMA user_version=%1").arg(version)))
                std::fprintf(stderr, "the archive could not be written\n");
        }
        if (!clearSearch(s))
            return false;
        const int base = s.passesBefore(monotonicNs());
        int ended = base;
        for (int i = 0; i < word.size(); ++i) {
            const qint64 t = s.key(word.mid(i, 1));
            const int rows = s.after("rows", t, 120000);
            const int whole = rows < 0 ? -1 : s.after("whole", s.line(rows).ns - 1, 120000);
            if (whole < 0) {
                std::fprintf(stderr, "%s: key %d waited for never came whole\n", prefix, i + 1);
                return false;
            }
            ended = s.line(whole).fields.value(2).toInt();
        }
        pausedPasses = ended - base;
    }
    const QByteArray p(prefix);
    f.put(QString::fromLatin1(p + "_last_key"), bestLast, keyStall, shellMs(file, wordSql));
    f.put(QString::fromLatin1(p + "_slowest_key"), bestKey, -1);
    if (searchAll) {
        if (wordRowsSql.isEmpty())
            std::fprintf(stderr, "%s: no statement of the word's rows\n", prefix);
        f.put(QString::fromLatin1(p + "_word_rows"), bestRows, -1, wordRowsSql.isEmpty() ? -1 : shellMs(file, {wordRowsSql}));
        f.put(QString::fromLatin1(p + "_text_passes"), passes, -1, pausedPasses);
        if (!wordRowsSql.isEmpty() && !f.floorSql.contains(QString::fromLatin1(p + "_word_rows")))
            f.floorSql.insert(QString::fromLatin1(p + "_word_rows"), wordRowsSql);
    }
    f.put(QString::fromLatin1(p + "_load_stall"), -1, loadStall);
    return true;
}

// The list's steps of one process without the texts searched: a word typed
// key by key, the source-list node switch and the preferences turned to
// their database page.
bool listSteps(Session &s, Figures &f, const QString &file)
{
    QPoint search;
    for (int i = 0; i < s.count(); ++i) {
        const Session::Line &l = s.line(i);
        if (l.kind == "place" && l.fields.value(0) == "search")
            search = QPoint(l.fields.value(1).toInt(), l.fields.value(2).toInt());
    }
    const SourceRows rows = sourceRows(s);
    const QMap<int, QPoint> &rowAt = rows.at;
    const int home = rows.home, other = rows.other;
    if (search.isNull() || other < 0 || !rowAt.contains(home)) {
        std::fprintf(stderr, "the program told no search field or source-list rows\n");
        return false;
    }
    s.click(search);
    if (!typeWord(s, f, file, Word, false, "search", true) || !clearSearch(s))
        return false;
    // The whole list of the archive, as the emptied field lists it.
    double listed = -1;
    for (int i = s.count() - 1; i >= 0 && listed < 0; --i) {
        if (s.line(i).kind == "whole")
            listed = s.line(i).fields.value(1).toDouble();
    }
    f.put(QStringLiteral("rows_listed"), listed, -1);

    // Per switch: the click to the first rows painted, and to the list
    // whole (its slices read on).
    double bestNode = -1, bestWhole = -1, bestBack = -1, nodeStall = -1, nodeLoadStall = -1;
    QStringList nodeSql;
    for (int rep = 0; rep < Repeats; ++rep) {
        double stalled = 0, after = 0;
        for (const int row : {other, home}) {
            const qint64 t = s.click(rowAt[row]);
            const int rows = s.after("rows", t, 10000);
            const int whole = rows < 0 ? -1 : s.after("whole", s.line(rows).ns - 1, 120000);
            if (whole < 0) {
                std::fprintf(stderr, "node switch: no rows or whole list after the click\n");
                return false;
            }
            const qint64 rowsNs = s.line(rows).ns, wholeNs = s.line(whole).ns;
            stalled = std::max(stalled, s.longestGap(t, rowsNs));
            after = std::max(after, s.longestGap(rowsNs, wholeNs));
            auto least = [](double &kept, double v) { kept = kept < 0 ? v : std::min(kept, v); };
            if (row == other) {
                least(bestNode, sinceMs(t, rowsNs));
                least(bestWhole, sinceMs(t, wholeNs));
                if (rep == 0)
                    nodeSql = s.statements(t, rowsNs);
            } else {
                least(bestBack, sinceMs(t, rowsNs));
            }
            // The user's next click comes after a look at the list.
            s.until(wholeNs + 200000000);
        }
        nodeStall = nodeStall < 0 ? stalled : std::min(nodeStall, stalled);
        nodeLoadStall = nodeLoadStall < 0 ? after : std::min(nodeLoadStall, after);
    }
    // The floors of the switch do the user's work once, whatever the list
    // ran to get there: its first rows, and all its rows, each one SELECT of
    // the same rows in the same order (the first rows' statement as the
    // list ran it, without its window of the newest dates; then without
    // its limit).
    const QStringList nodeFirst = nodeSql.filter(QStringLiteral(" LIMIT "));
    const QString nodeRows = nodeFirst.isEmpty() ? QString() : firstRowsOnce(nodeFirst.first());
    const QString nodeAll = nodeFirst.isEmpty() ? QString() : withoutLimit(nodeFirst.first());
    if (nodeRows.isEmpty() || nodeAll.isEmpty())
        std::fprintf(stderr, "node: no first-rows statement traced\n");
    if (!f.floorSql.contains(QStringLiteral("node_switch"))) {
        f.floorSql.insert(QStringLiteral("node_switch"), nodeRows);
        f.floorSql.insert(QStringLiteral("node_whole"), nodeAll);
    }
    f.put(QStringLiteral("node_switch"), bestNode, nodeStall, nodeRows.isEmpty() ? -1 : shellMs(file, {nodeRows}));
    f.put(QStringLiteral("node_whole"), bestWhole, -1, nodeAll.isEmpty() ? -1 : shellMs(file, {nodeAll}));
    f.put(QStringLiteral("node_back"), bestBack, -1);
    f.put(QStringLiteral("node_load_stall"), -1, nodeLoadStall);

    // The preferences opened by their shortcut, then turned to their
    // database page by a click on its button: the window shown, then the
    // page painted once its height has grown.
    const qint64 opened = s.key(QStringLiteral("ctrl+comma"));
    const int shown = s.after("prefs_shown", opened, 20000);
    const int button = shown < 0 ? -1 : s.waitFor(shown, 5000, [](const Session::Line &l) {
        return l.kind == "place" && l.fields.value(0) == "prefs_3";
    });
    if (button < 0) {
        std::fprintf(stderr, "the preferences never showed\n");
        return false;
    }
    const double prefsShown = sinceMs(opened, s.line(shown).ns);
    const qint64 clicked = s.click(QPoint(s.line(button).fields.value(1).toInt(), s.line(button).fields.value(2).toInt()));
    const int page = s.waitFor(0, 20000, [clicked](const Session::Line &l) {
        return l.kind == "prefs_page" && l.ns > clicked && l.fields.value(1) == "3";
    });
    if (page < 0) {
        std::fprintf(stderr, "the preferences' database page never showed\n");
        return false;
    }
    f.put(QStringLiteral("prefs_open"), prefsShown, -1,
          shellMs(file, {QStringLiteral("SELECT Value FROM Config where Name='DBVersion'"),
                         QStringLiteral("SELECT COUNT(*) FROM Item WHERE ID>0"),
                         QStringLiteral("SELECT COUNT(*) FROM Scan WHERE ItemID>0")}));
    f.put(QStringLiteral("prefs_database_page"), prefsShown + sinceMs(clicked, s.line(page).ns),
          std::max(s.longestGap(opened, s.line(shown).ns), s.longestGap(clicked, s.line(page).ns)));
    f.put(QStringLiteral("peak_kb"), s.peakKb(), -1);
    return true;
}

// The search of the extracted texts (the search field's choice, as the
// program starts with it): a word in every text, one in a single text and
// one in none.
bool searchAllSteps(Session &s, Figures &f, const QString &file)
{
    QPoint search;
    for (int i = 0; i < s.count(); ++i) {
        if (s.line(i).kind == "place" && s.line(i).fields.value(0) == "search")
            search = QPoint(s.line(i).fields.value(1).toInt(), s.line(i).fields.value(2).toInt());
    }
    if (search.isNull())
        return false;
    s.click(search);
    return typeWord(s, f, file, WordAll, true, "search_all", true)
           && typeWord(s, f, file, BenchArchive::OneTextWord, true, "search_one", false)
           && typeWord(s, f, file, BenchArchive::NoTextWord, true, "search_none", false);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool startupOnly = argc > 4 && QByteArray(argv[4]) == "startup";
    const int documents = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const int processes = std::max(5, argc > 3 ? QByteArray(argv[3]).toInt() : 5);
    QTemporaryDir tmp(base + QStringLiteral("/bench-program-XXXXXX"));
    // BENCH_PROGRAM_KEEP=1: the home with its archive stays, for runs of
    // the program by hand with HOME and XDG_* set to it.
    if (qEnvironmentVariableIsSet("BENCH_PROGRAM_KEEP")) {
        tmp.setAutoRemove(false);
        std::printf("home kept: %s\n", qPrintable(tmp.path()));
    }
    const QString keptHome = qEnvironmentVariable("BENCH_PROGRAM_HOME");
    const QString home = keptHome.isEmpty() ? tmp.path() : keptHome;
    if (!keptHome.isEmpty() && !QDir().mkpath(home))
        return 1;
    useHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    if (!AppFolders::ensure())
        return 1;

    const QString file = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Bench.vellumrydb"));
    if (keptHome.isEmpty() || !QFileInfo::exists(file)) {
        if (!BenchArchive::build(file, documents))
            return 1;
    } else {
        std::printf("archive of %s used again\n", qPrintable(home));
    }
    if (!BenchArchive::writeSettings(QStringLiteral("Bench.vellumrydb")))
        return 1;

    std::printf("machine load (1, 5, 15 min): %s; %d cores\n", qPrintable(loadAverage()), QThread::idealThreadCount());
    // Each process's figures.
    int failed = 0;
    Figures figures;
    QStringList &order = figures.order;
    QMap<QString, QList<double>> &ms = figures.ms, &stalled = figures.stalled, &floors = figures.floors;
    // The start-up's second floor: the bare window with what the web engine
    // needs (bench_qtfloor ... engine).
    QMap<QString, QList<double>> engineFloors;
    // That window's first frame: the start-up's freeze is judged beside it.
    QMap<QString, QList<double>> engineFloorFrames;
    // The shipped program's engine start: its length, and its end from the
    // window's first show.
    QMap<QString, QList<double>> engineStarts, engineAfterShow;
    QString firstRowsSql;
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    bool stepsMissing = false;
    if (!startupOnly && !display) {
        std::printf("no X display: the list's steps are not measured (run under xvfb-run): WRONG\n");
        stepsMissing = true;
    }
    // The list's steps in the shipped program: in each run a process
    // without the texts searched, then one with them.
    for (int run = 0; run < processes && !startupOnly && display; ++run) {
        {
            Session s;
            if (!s.start(false) || !listSteps(s, figures, file)) {
                std::fprintf(stderr, "run %d: the list's steps failed\n", run + 1);
                ++failed;
            }
        }
        Session s;
        if (!s.start(true) || !searchAllSteps(s, figures, file)) {
            std::fprintf(stderr, "run %d: the search of the texts failed\n", run + 1);
            ++failed;
        }
    }
    // The shipped program's start-up on each platform, each start next to
    // the bare Qt window's on the same platform (turn about, so that both
    // meet the same load of the machine). The X display when there is one
    // (xvfb-run).
    QStringList platforms = {QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << QStringLiteral("xcb");
    else
        std::printf("no X display: the start-up on xcb is not measured (run under xvfb-run)\n");
    for (const QString &platform : platforms) {
        const QString key = QStringLiteral("shipped_first_rows_") + platform;
        order << key;
        for (int run = 0; run < processes; ++run) {
            // The settings as a user left them (a session's quit wrote its own).
            if (!BenchArchive::writeSettings(QStringLiteral("Bench.vellumrydb")))
                return 1;
            const ShippedStart start = shippedStart(platform);
            // The first-rows statement, for the floor: a bare Qt window that
            // shows its rows.
            if (firstRowsSql.isEmpty()) {
                if (const QStringList limited = start.statements.filter(QStringLiteral(" LIMIT ")); !limited.isEmpty())
                    firstRowsSql = limited.first();
            }
            if (firstRowsSql.isEmpty()) {
                std::fprintf(stderr, "the shipped program on %s told no first-rows statement\n", qPrintable(platform));
                ++failed;
                continue;
            }
            const double floor = qtFloor(file, firstRowsSql, platform).firstRows;
            const FloorStart engineFloor = qtFloor(file, firstRowsSql, platform, true);
            if (start.firstRows < 0 || start.freeze < 0) {
                std::fprintf(stderr, "the shipped program on %s gave no start-up figures\n", qPrintable(platform));
                ++failed;
                continue;
            }
            ms[key] << start.firstRows;
            stalled[key] << start.freeze;
            if (start.engineTimed) {
                engineStarts[key] << start.engineStart;
                engineAfterShow[key] << start.engineAfterShow;
            }
            if (floor > 0)
                floors[key] << floor;
            if (engineFloor.firstRows > 0) {
                engineFloors[key] << engineFloor.firstRows;
                engineFloorFrames[key] << engineFloor.firstFrame;
            }
        }
    }
    // Each step's figures over the processes: the best, the median and the
    // worst. Goals of time are judged on the median, freezes on the worst.
    auto best = [](const QList<double> &v) { return BenchProcess::leastOf(v); };
    auto median = [](const QList<double> &v) { return BenchProcess::medianOf(v); };
    auto worst = [](const QList<double> &v) { return BenchProcess::mostOf(v); };
    std::printf("%d processes (each step repeated %d times within a process where it can be): best / median / "
                "worst of the processes\n\n",
                processes, Repeats);
    std::printf("%-30s %26s %26s %26s\n", "step", "ms", "floor ms", "longest gap ms");
    for (const QString &key : order) {
        std::printf("%-30s", qPrintable(key));
        for (const auto *m : {&ms, &floors, &stalled}) {
            const QList<double> &v = m->value(key);
            if (v.isEmpty())
                std::printf(" %26s", "-");
            else
                std::printf(" %8.1f /%8.1f /%8.1f", best(v), median(v), worst(v));
        }
        std::printf("\n");
    }
    std::printf("\n(peak_kb: peak resident memory of a run in KB; rows: listed rows)\n\n");
    // What the floors of the steps with one of their own ran in the shell.
    if (!figures.floorSql.isEmpty()) {
        std::printf("floors as the shell ran them (sqlite3 -readonly, timed by its own timer):\n");
        for (auto it = figures.floorSql.cbegin(); it != figures.floorSql.cend(); ++it)
            std::printf("  %s: %s\n", qPrintable(it.key()), qPrintable(it.value()));
        std::printf("\n");
    }

    // The goals of the start-up: the first rows painted within 0.5 s of the
    // program's start; no gap of the event loop over 100 ms from the
    // window's first show until it is at rest (the list whole, the web
    // engine started, its check done). Without a display, within 1.5 times
    // the bare window; on the display, within 1.5 times the bare window
    // carrying what the engine needs, and no gap longer than that window's
    // own first frame plus 50 ms.
    const double rows = best(ms.value(QStringLiteral("rows_listed")));
    bool wrong = failed > 0 || stepsMissing;
    // A goal missed: printed OVER, and the exit status is not zero either.
    bool over = false;
    auto judged = [&over](bool ok) {
        over = over || !ok;
        return ok ? "ok" : "OVER";
    };
    for (const QString &platform : platforms) {
        const QString key = QStringLiteral("shipped_first_rows_") + platform;
        const bool display = platform != QLatin1String("offscreen");
        const double program = median(ms.value(key));
        const double floor = median(floors.value(key));
        const double freeze = worst(stalled.value(key));
        if (program < 0 || floor < 0 || freeze < 0) {
            std::printf("start-up figures on %s missing: WRONG\n", qPrintable(platform));
            wrong = true;
            continue;
        }
        const double ratio = program / floor;
        // On the display the program carries the web engine's OpenGL
        // context and the bare window does not: the ratio goal in force
        // there is the one beside the window that carries it (below); the
        // ratio to the bare window is shown, not judged.
        if (display)
            std::printf("%s: start of the shipped program to the first rows painted (medians): program %.1f ms, bare Qt "
                        "window %.1f ms, ratio %.2f (not judged: see the window carrying the engine's context)   "
                        "(goal 500 ms) %s\n",
                        qPrintable(platform), program, floor, ratio, judged(program <= 500));
        else
            std::printf("%s: start of the shipped program to the first rows painted (medians): program %.1f ms, Qt floor "
                        "%.1f ms, ratio %.2f   (goals 500 ms, 1.5x) %s\n",
                        qPrintable(platform), program, floor, ratio, judged(program <= 500 && ratio <= 1.5));
        // What no program with the engine's view can go under: on the
        // display the closer goals are judged on it.
        const double engineFloor = median(engineFloors.value(key));
        const double engineFrame = median(engineFloorFrames.value(key));
        if (engineFloor > 0) {
            std::printf("%s: the same bare window carrying the web engine's OpenGL context (medians): %.1f ms "
                        "(%.2fx the bare window), program %.2fx it",
                        qPrintable(platform), engineFloor, engineFloor / floor, program / engineFloor);
            if (display)
                std::printf("   (goal 1.5x) %s", judged(program <= 1.5 * engineFloor));
            std::printf("\n");
        } else if (display) {
            std::printf("%s: the bare window carrying the web engine's OpenGL context gave no figures: WRONG\n",
                        qPrintable(platform));
            wrong = true;
        }
        // The engine's start holds the window's thread: where it ran beside
        // the first show tells whether a shown window waited on it.
        if (const QList<double> &length = engineStarts.value(key); !length.isEmpty())
            std::printf("%s: the web engine's start held the window's thread %.1f / %.1f / %.1f ms (best / median / "
                        "worst), ending %.1f ms after the window's first show (median; below 0: before it)\n",
                        qPrintable(platform), best(length), median(length), worst(length),
                        median(engineAfterShow.value(key)));
        std::printf("%s: longest freeze from the first show to the window at rest (worst process): %.1f ms; "
                    "that engine window's own first frame %.1f ms (median)",
                    qPrintable(platform), freeze, engineFrame);
        if (display && engineFloor > 0)
            std::printf("   (goals 100 ms, its first frame + 50 ms = %.1f ms) %s\n", engineFrame + 50,
                        judged(freeze <= 100 && freeze <= engineFrame + 50));
        else
            std::printf("   (goal 100 ms) %s\n", judged(freeze <= 100));
    }
    if (startupOnly) {
        if (failed > 0)
            std::printf("%d runs failed: WRONG\n", failed);
        std::printf("machine load at the end (1, 5, 15 min): %s; %d cores\n", qPrintable(loadAverage()),
                    QThread::idealThreadCount());
        return wrong || over ? 1 : 0;
    }
    // The goals of the list's other steps: each key of a search answered
    // within 100 ms; with the extracted texts searched, the last key's first
    // rows within 100 ms, no key holding the window over 100 ms, and the
    // word's rows (from its last key to the list whole) within 1.5 times
    // the shell's time for the same statements; a node switch within 1.5
    // times the shell. A ratio whose floor could not be measured is not judged: WRONG.
    // (The longest gap of a search's keys is noted with its last key.)
    auto goal = [&](const char *what, const QString &key, double ratioGoal, double msGoal, double gapGoal,
                    const QString &gapKey = QString()) {
        const double ours = median(ms.value(key));
        const double stepFloor = median(floors.value(key));
        const double gap = worst(stalled.value(gapKey.isEmpty() ? key : gapKey));
        const bool measurable = ratioGoal <= 0 || stepFloor > 0;
        const bool ok = ours >= 0 && measurable && (ratioGoal <= 0 || ours / stepFloor <= ratioGoal)
                        && (msGoal <= 0 || ours <= msGoal) && (gapGoal <= 0 || (gap >= 0 && gap <= gapGoal));
        std::printf("%-36s program %7.1f ms, floor %7.2f ms, ratio %5s, longest gap %6.1f ms   %s\n", what, ours,
                    stepFloor, BenchProcess::ratioText(ours, stepFloor).constData(), gap,
                    !measurable || ours < 0 ? "WRONG" : judged(ok));
        wrong = wrong || !measurable || ours < 0;
    };
    goal("search: slowest key (goal 100 ms)", QStringLiteral("search_slowest_key"), 0, 100, 0,
         QStringLiteral("search_last_key"));
    goal("search all: last key (goals 100 ms, gap)", QStringLiteral("search_all_last_key"), 0, 100, 100);
    goal("search all: the word's rows (goal 1.5x)", QStringLiteral("search_all_word_rows"), 1.5, 0, 0);
    // A rare word's first answer needs a pass over every text: only the
    // window's gaps are judged on its last key.
    goal("search one text: last key (goal gap)", QStringLiteral("search_one_last_key"), 0, 0, 100);
    goal("search one text: its rows (goal 1.5x)", QStringLiteral("search_one_word_rows"), 1.5, 0, 0);
    goal("search no text: last key (goal gap)", QStringLiteral("search_none_last_key"), 0, 0, 100);
    goal("search no text: its rows (goal 1.5x)", QStringLiteral("search_none_word_rows"), 1.5, 0, 0);
    // The passes over the texts of a word typed at five keys a second,
    // beside the same word typed waiting for each key's whole list: typed
    // fast, no beginning is read more often (a key after a beginning that
    // found nothing reads no text).
    for (const char *prefix : {"search_all", "search_one", "search_none"}) {
        const QString key = QLatin1String(prefix) + QStringLiteral("_text_passes");
        const double passes = worst(ms.value(key));
        const double paused = worst(floors.value(key));
        std::printf("%-36s typed %.0f, each key waited for %.0f   (goal: no more) %s\n", qPrintable(key), passes,
                    paused, passes < 0 || paused < 0 ? "WRONG" : judged(passes <= paused));
        wrong = wrong || passes < 0 || paused < 0;
    }
    goal("node switch (goal 1.5x)", QStringLiteral("node_switch"), 1.5, 0, 0);
    {
        const double whole = median(ms.value(QStringLiteral("node_whole")));
        const double wholeFloor = median(floors.value(QStringLiteral("node_whole")));
        std::printf("%-36s program %7.1f ms, floor %7.2f ms, ratio %5s   (not judged)\n", "node switch: the list whole",
                    whole, wholeFloor, BenchProcess::ratioText(whole, wholeFloor).constData());
    }
    if (rows < 100 && rows < documents) {
        std::printf("the list holds %.0f rows: WRONG\n", rows);
        wrong = true;
    }
    if (failed > 0)
        std::printf("%d of %d runs failed: WRONG\n", failed, processes);
    std::printf("machine load at the end (1, 5, 15 min): %s; %d cores\n", qPrintable(loadAverage()),
                    QThread::idealThreadCount());
    return wrong || over ? 1 : 0;
}
