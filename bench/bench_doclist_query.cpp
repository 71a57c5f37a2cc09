// The document list of the shipped program (the vellumry executable) on a
// large archive, on the X display, as a user meets it: the program reports
// its list (VELLUMRY_LIST_REPORT: its statements, the keys and clicks as
// they reach its window, its rows painted, the list whole, the passes over
// the extracted texts, the gaps of its event loop, each on the monotonic
// clock) while this benchmark sends it the user's clicks and keys by XTest
// (xdotool) at the user's pace, each step timed from the moment its input
// was sent:
//  - the whole list read again: a click on another node of the source list
//    and back, to the first rows painted and to the list whole;
//  - the list at rest: the program's resident memory with the whole list,
//    and what it gave back from the list whole to a second later (printed,
//    not judged);
//  - a one- and a two-word search typed at five keys a second, from the
//    last key to the first rows painted and to the list whole;
//  - with the extracted texts searched too (the program started with that
//    choice of its search field): a common word typed the same way, and a
//    word no document holds, typed at five keys a second: the texts read by
//    the keys after its first beginning that finds nothing.
// Each figure stands beside its floor, the user's work done once, timed in
// the same run: one SELECT of the same rows in the same order (the list's
// first-rows statement as it ran, without its window of the newest dates,
// its row columns alone, with its limit for the first rows and without it
// for the list whole) in `sqlite3 -readonly` on the same file, warm, its
// CPU time to the microsecond (BenchProcess::shellRounds), the faster of
// the order as written and with its first key kept off an index. The longest gap of the program's
// event loop during each step is the longest the window could not answer
// (gaps under 5 ms are not reported and show as 5).
//
// Every step runs Repeats times in each process, the median kept; at least
// five processes, one after the other, on one archive; printed are the
// best, the median and the worst of the processes. Goals of time are judged
// on the median, freezes and memory on the worst; a goal missed prints
// OVER, and does not change the exit status. A result that is wrong (the
// rows listed differ from the shell's count of the same statement, a step
// that never ends, a floor that cannot be measured) prints WRONG and the
// benchmark exits with 1.
//
//   bench_doclist_query [documents=100000] [folder] [processes=5]
//
// Needs an X display (xvfb-run -s "-screen 0 1600x1000x24" with a window
// manager, or a running one) and xdotool.

#include "BenchArchive.h"
#include "BenchProcess.h"
#include "BenchSession.h"

#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int Repeats = 3;   // runs of a step in one process
constexpr qint64 KeySpacingNs = 200000000;   // five keys a second
const QString Word = QStringLiteral("facture");
const QString TwoWords = QStringLiteral("facture chf");
// A word no document holds, in any field or text.
const QString Absent = BenchArchive::NoTextWord;

using BenchProcess::loadAverage;
using BenchProcess::monotonicNs;
using BenchSession::Session;
using BenchSession::SourceRows;
using BenchSession::sourceRows;
using BenchSession::useHome;

double sinceMs(qint64 from, qint64 to)
{
    return (to - from) / 1e6;
}

// Milliseconds of the statements in the sqlite3 shell, the best of five
// warm rounds (BenchProcess::shellRounds); -1 when it cannot run them.
double shellMs(const QString &file, const QStringList &statements)
{
    if (statements.isEmpty() || statements.contains(QString()))
        return -1;
    return BenchProcess::leastOf(BenchProcess::shellRounds(file, statements, 5));
}

// The bare query of a list's statement: the same rows in the same order,
// the row columns alone (the lengths the program reads with them are left
// to it), timed by the shell as written and with the order's first key kept
// off an index (a scan and a sort), the faster kept; -1 when it cannot.
double bareMs(const QString &file, const QString &statement)
{
    if (statement.isEmpty())
        return -1;
    static const QRegularExpression lengths(QStringLiteral(", LENGTH\\(Name\\).*? FROM Item WHERE "));
    QString bare = statement;
    bare.replace(lengths, QStringLiteral(" FROM Item WHERE "));
    QString scanned = bare;
    scanned.replace(QStringLiteral(" order by +"), QStringLiteral(" order by "));
    QString indexed = scanned;
    scanned.replace(QStringLiteral(" order by "), QStringLiteral(" order by +"));
    double best = -1;
    for (const QString &form : {indexed, scanned}) {
        const double ms = shellMs(file, {form});
        if (ms > 0 && (best < 0 || ms < best))
            best = ms;
    }
    return best;
}

// The rows a statement reads, counted by the shell; -1 when it fails.
int shellCount(const QString &file, const QString &statement)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-readonly"), file, QStringLiteral("SELECT COUNT(*) FROM (") + statement + QLatin1Char(')')});
    p.waitForFinished(-1);
    bool ok = false;
    const int n = p.readAllStandardOutput().trimmed().toInt(&ok);
    return p.exitCode() == 0 && ok ? n : -1;
}

// Each process's figures: per step its figure, its floor and its longest
// gap; the checks of the results.
struct Figures
{
    QStringList order;
    QMap<QString, QList<double>> ms, floors, gaps;
    QMap<QString, QString> floorSql;
    QStringList checks;
    bool wrong = false;
    void put(const QString &key, double value, double floor = -1, double gap = -1)
    {
        if (!order.contains(key))
            order << key;
        if (value >= 0)
            ms[key] << value;
        if (floor >= 0)
            floors[key] << floor;
        if (gap >= 0)
            gaps[key] << gap;
    }
    void check(const QString &text, bool ok)
    {
        if (!ok || !checks.contains(text + QStringLiteral("   ok")))
            checks << text + (ok ? QStringLiteral("   ok") : QStringLiteral("   WRONG"));
        wrong = wrong || !ok;
    }
};

// A step's figures within a process: their medians.
struct Runs
{
    QList<double> first, whole, gap;
    QString firstSql;   // the step's first-rows statement, for the shell
    int rows = -1;      // the rows of the list whole, the last run's
    long wholeKb = -1;  // the program's resident memory as it was whole, the last run's
    void into(Figures &f, const QString &key, const QString &file)
    {
        if (firstSql.isEmpty()) {
            f.check(key + QStringLiteral(": no first-rows statement traced"), false);
            return;
        }
        const QString once = BenchSession::firstRowsOnce(firstSql);
        const QString all = BenchSession::withoutLimit(firstSql);
        const double firstFloor = bareMs(file, once);
        const double wholeFloor = bareMs(file, all);
        f.put(key + QStringLiteral("_first_rows"), BenchProcess::medianOf(first), firstFloor,
              BenchProcess::medianOf(gap));
        f.put(key + QStringLiteral("_whole"), BenchProcess::medianOf(whole), wholeFloor);
        f.floorSql.insert(key + QStringLiteral("_first_rows"), once);
        f.floorSql.insert(key + QStringLiteral("_whole"), all);
        const int expected = shellCount(file, all);
        f.check(QStringLiteral("%1: %2 rows listed (the shell counts %3)").arg(key).arg(rows).arg(expected),
                expected >= 0 && rows == expected);
        if (firstFloor < 0 || wholeFloor < 0)
            f.check(key + QStringLiteral(": the shell could not time the floors"), false);
    }
};

// The first-rows statement the list ran between two times, written for the
// shell; "" when none.
QString firstRowsStatement(Session &s, qint64 from, qint64 to)
{
    QString found;
    for (const QString &sql : s.statements(from, to)) {
        if (sql.startsWith(QStringLiteral("SELECT Item.ID, Typ,")) && sql.contains(QStringLiteral(" LIMIT ")))
            found = sql;
    }
    return found;
}

// After a step's input sent at t: its first rows painted and its list whole
// (timed into runs); false when they never came.
// The rows painted are those after the input reached the window, not an
// earlier key's late ones.
bool rowsAndWhole(Session &s, Runs &runs, qint64 t, int timeoutMs, const char *input)
{
    const int arrived = s.after(input, t, 10000);
    const int rows = arrived < 0 ? -1 : s.after("rows", s.line(arrived).ns, timeoutMs);
    const int whole = rows < 0 ? -1 : s.after("whole", s.line(rows).ns - 1, 600000);
    if (whole < 0)
        return false;
    const qint64 rowsNs = s.line(rows).ns, wholeNs = s.line(whole).ns;
    runs.first << sinceMs(t, rowsNs);
    runs.whole << sinceMs(t, wholeNs);
    runs.gap << s.longestGap(t, wholeNs);
    runs.rows = s.line(whole).fields.value(1).toInt();
    runs.firstSql = firstRowsStatement(s, t, rowsNs);
    runs.wholeKb = s.residentKb();
    // The user looks at the list before going on.
    s.until(wholeNs + KeySpacingNs);
    return true;
}

// A key as xdotool names it.
QString keyName(QChar c)
{
    return c == QLatin1Char(' ') ? QStringLiteral("space") : QString(c);
}

// The word typed into the (emptied) search field at five keys a second;
// the time each key was sent, none when the field never emptied.
QList<qint64> typeFast(Session &s, const QString &word)
{
    // Emptying an empty field changes no list.
    if (s.searchTyped && !BenchSession::clearSearch(s))
        return {};
    s.searchTyped = true;
    QList<qint64> sent;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (i > 0)
            s.until(sent.last() + KeySpacingNs);
        sent << s.key(keyName(word[i]));
    }
    return sent;
}

// The whole list read again: a click on another node of the source list,
// then back on the node the program started on, timed from that click.
bool wholeList(Session &s, Figures &f, const QString &file)
{
    const SourceRows rows = sourceRows(s);
    const QMap<int, QPoint> &rowAt = rows.at;
    const int home = rows.home, other = rows.other;
    if (other < 0 || !rowAt.contains(home)) {
        std::fprintf(stderr, "the program told no source-list rows\n");
        return false;
    }
    Runs runs;
    for (int rep = 0; rep < Repeats; ++rep) {
        Runs away;
        if (!rowsAndWhole(s, away, s.click(rowAt[other]), 60000, "click")
            || !rowsAndWhole(s, runs, s.click(rowAt[home]), 60000, "click")) {
            std::fprintf(stderr, "node switch: no rows or whole list after the click\n");
            return false;
        }
    }
    runs.into(f, QStringLiteral("list"), file);
    // The list at rest, whole: the program's memory, what it gave back
    // since the list was whole, and the longest gap of its event loop
    // during a second of it.
    const qint64 from = monotonicNs();
    s.until(from + 1000000000);
    const long atRest = s.residentKb();
    f.put(QStringLiteral("at_rest_rss_mb"), atRest / 1024.0, -1, s.longestGap(from, monotonicNs()));
    if (runs.wholeKb > 0 && atRest > 0)
        f.put(QStringLiteral("at_rest_given_back_mb"), std::max(0L, runs.wholeKb - atRest) / 1024.0);
    return true;
}

// The search field clicked, as a user starts a search; false when the
// program told no place for it.
bool clickSearchField(Session &s)
{
    for (int i = 0; i < s.count(); ++i) {
        const Session::Line &l = s.line(i);
        if (l.kind == "place" && l.fields.value(0) == "search") {
            s.click(QPoint(l.fields.value(1).toInt(), l.fields.value(2).toInt()));
            return true;
        }
    }
    std::fprintf(stderr, "the program told no place of its search field\n");
    return false;
}

// A word typed at five keys a second, Repeats times: from its last key to
// the first rows painted and to the list whole.
bool search(Session &s, Figures &f, const QString &file, const QString &word, const QString &key)
{
    if (!clickSearchField(s))
        return false;
    Runs runs;
    for (int rep = 0; rep < Repeats; ++rep) {
        const QList<qint64> sent = typeFast(s, word);
        if (sent.isEmpty() || !rowsAndWhole(s, runs, sent.last(), 60000, "key")) {
            std::fprintf(stderr, "%s: the search never listed its rows\n", qPrintable(key));
            return false;
        }
    }
    runs.into(f, key, file);
    return true;
}

// A word no document holds typed at five keys a second, with the texts
// searched: once its first beginning that finds nothing has been read, no
// later key reads a text. The figure is the passes over the texts that
// started after the key following that beginning reached the window (each
// key's report line carries the passes started so far).
bool absentTyped(Session &s, Figures &f, const QString &file)
{
    const qint64 first = monotonicNs();
    const QList<qint64> sent = typeFast(s, Absent);
    const qint64 last = sent.isEmpty() ? 0 : sent.last();
    const int arrived = last == 0 ? -1 : s.after("key", last, 10000);
    const int rows = arrived < 0 ? -1 : s.after("rows", s.line(arrived).ns, 60000);
    const int whole = rows < 0 ? -1 : s.after("whole", s.line(rows).ns - 1, 600000);
    if (whole < 0) {
        std::fprintf(stderr, "search all of an absent word: the list never came whole\n");
        return false;
    }
    const qint64 wholeNs = s.line(whole).ns;
    f.check(QStringLiteral("search all of \"%1\": %2 rows listed (none holds it)")
                .arg(Absent)
                .arg(s.line(whole).fields.value(1).toInt()),
            s.line(whole).fields.value(1).toInt() == 0);
    // The statement that read the texts for the latest beginning, written
    // again for each beginning of the word: the first that counts no row in
    // the shell is the one that found nothing.
    QString reading;
    for (const QString &sql : s.statements(first, wholeNs)) {
        if (sql.contains(QStringLiteral("OCR LIKE")))
            reading = sql;
    }
    int found = -1;   // letters of the first beginning that finds nothing
    for (qsizetype n = 1; n <= Absent.size() && found < 0 && !reading.isEmpty(); ++n) {
        QString sql = reading;
        for (qsizetype m = Absent.size(); m >= 1; --m)
            sql.replace(QStringLiteral("'%") + Absent.left(m) + QStringLiteral("%'"),
                        QStringLiteral("'%") + Absent.left(n) + QStringLiteral("%'"));
        if (shellCount(file, sql) == 0)
            found = int(n);
    }
    if (found < 0) {
        f.check(QStringLiteral("search all of \"%1\": no beginning found nothing in the shell").arg(Absent), false);
        return true;
    }
    // The key after that beginning, as it reached the window.
    if (found >= sent.size()) {
        f.put(QStringLiteral("search_all_absent_later_texts"), 0);
        return true;
    }
    const int next = s.after("key", sent[found], 10000);
    if (next < 0) {
        f.check(QStringLiteral("search all of \"%1\": a key never reached the window").arg(Absent), false);
        return true;
    }
    const int before = s.line(next).fields.value(1).toInt();
    const int ended = s.line(whole).fields.value(2).toInt();
    f.put(QStringLiteral("search_all_absent_later_texts"), ended - before, -1, s.longestGap(last, wholeNs));
    f.floorSql.insert(QStringLiteral("search_all_absent_later_texts"),
                      QStringLiteral("(the first beginning that finds nothing: \"%1\")").arg(Absent.left(found)));
    return true;
}

struct Goal
{
    const char *key;
    const char *what;
    double ms = 0;      // the median at most this (0: none)
    double ratio = 0;   // the median's ratio to its floor at most this (0: none)
    double gap = 0;     // the worst longest gap at most this (0: none)
    double worst = 0;   // the worst figure at most this (0: none)
    bool none = false;  // the worst figure 0
};

} // namespace

int main(int argc, char *argv[])
{
    const int documents = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const int processes = std::max(5, argc > 3 ? QByteArray(argv[3]).toInt() : 5);
    QTemporaryDir home(base + QStringLiteral("/bench-list-XXXXXX"));
    useHome(home.path());
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    if (!display) {
        std::printf("no X display: the list is timed on one (run under xvfb-run): WRONG\n");
        return 1;
    }
    if (!home.isValid() || !AppFolders::ensure())
        return 1;
    const QString file = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Bench.vellumrydb"));
    if (!BenchArchive::build(file, documents))
        return 1;
    std::printf("machine load (1, 5, 15 min) at the start: %s; %d cores\n", qPrintable(loadAverage()),
                QThread::idealThreadCount());
    std::fflush(stdout);

    Figures f;
    int failed = 0;
    for (int run = 0; run < processes; ++run) {
        {
            Session s;
            if (!s.start(false) || !wholeList(s, f, file) || !search(s, f, file, Word, QStringLiteral("search"))
                || !search(s, f, file, TwoWords, QStringLiteral("search_two_words"))) {
                std::fprintf(stderr, "process %d: the list's steps failed: %s\n", run + 1, s.errors().constData());
                ++failed;
            }
        }
        Session s;
        if (!s.start(true) || !search(s, f, file, Word, QStringLiteral("search_all")) || !absentTyped(s, f, file)) {
            std::fprintf(stderr, "process %d: the search of the texts failed: %s\n", run + 1, s.errors().constData());
            ++failed;
        }
    }

    auto best = [](const QList<double> &v) { return BenchProcess::leastOf(v); };
    auto median = [](const QList<double> &v) { return BenchProcess::medianOf(v); };
    auto worst = [](const QList<double> &v) { return BenchProcess::mostOf(v); };
    std::printf("\n%d processes, each the median of %d runs of a step: best / median / worst of the processes\n\n",
                processes, Repeats);
    std::printf("%-32s %26s %26s %26s\n", "step", "program ms", "floor ms (one SELECT)", "longest gap ms");
    for (const QString &key : std::as_const(f.order)) {
        std::printf("%-32s", qPrintable(key));
        for (const auto *m : {&f.ms, &f.floors, &f.gaps}) {
            const QList<double> &v = m->value(key);
            if (v.isEmpty())
                std::printf(" %26s", "-");
            else
                std::printf(" %8.1f /%8.1f /%8.1f", best(v), median(v), worst(v));
        }
        std::printf("\n");
    }
    std::printf("\nfloors as the list ran them (the shell ran their row columns alone, the order as written and "
                "with its first key off an index; sqlite3 -readonly, its CPU time):\n");
    for (auto it = f.floorSql.cbegin(); it != f.floorSql.cend(); ++it)
        std::printf("  %s: %s\n", qPrintable(it.key()), qPrintable(it.value()));
    std::printf("\n");
    for (const QString &c : std::as_const(f.checks))
        std::printf("%s\n", qPrintable(c));
    std::printf("\n");

    const QList<Goal> goals = {
        {"list_first_rows", "list read again: first rows (goal 100 ms)", 100},
        {"list_whole", "list read again: whole (goal 1.5x one SELECT)", 0, 1.5},
        {"list_first_rows", "list read again: longest gap (goal 100 ms)", 0, 0, 100},
        {"at_rest_rss_mb", "memory with the whole list, MB (goal 300)", 0, 0, 0, 300},
        {"search_first_rows", "search, last key: first rows (goal 100 ms)", 100, 0, 100},
        {"search_whole", "search, last key: whole (goal 1.5x)", 0, 1.5},
        {"search_two_words_first_rows", "two words, last key: first rows (goal 100 ms)", 100, 0, 100},
        {"search_two_words_whole", "two words, last key: whole (goal 1.5x)", 0, 1.5},
        {"search_all_first_rows", "search all, last key: first rows (goal 100 ms)", 100, 0, 100},
        {"search_all_whole", "search all, last key: whole (goal 1.5x)", 0, 1.5},
        {"search_all_absent_later_texts", "search all, typed on after nothing found: texts read (goal none)", 0, 0, 0,
         0, true},
    };
    bool wrong = f.wrong || failed > 0;
    for (const Goal &g : goals) {
        const QString key = QString::fromLatin1(g.key);
        const double m = median(f.ms.value(key));
        const double floor = median(f.floors.value(key));
        const double w = worst(f.ms.value(key));
        const double gap = worst(f.gaps.value(key));
        const bool measurable = m >= 0 && (g.ratio <= 0 || floor > 0) && (g.gap <= 0 || gap >= 0);
        const bool ok = measurable && (g.ms <= 0 || m <= g.ms) && (g.ratio <= 0 || m / floor <= g.ratio)
                        && (g.gap <= 0 || gap <= g.gap) && (g.worst <= 0 || w <= g.worst) && (!g.none || w == 0);
        wrong = wrong || !measurable;
        std::printf("%-66s median %8.1f, floor %8s, ratio %5s, worst %8.1f, longest gap %6s   %s\n", g.what, m,
                    floor > 0 ? QByteArray::number(floor, 'f', 2).constData() : "-",
                    BenchProcess::ratioText(m, floor).constData(), w,
                    gap >= 0 ? QByteArray::number(gap, 'f', 1).constData() : "-",
                    !measurable ? "WRONG" : ok ? "ok" : "OVER");
    }
    if (failed > 0)
        std::printf("%d of %d processes failed: WRONG\n", failed, processes);
    std::printf("machine load (1, 5, 15 min) at the end: %s; %d cores\n", qPrintable(loadAverage()),
                QThread::idealThreadCount());
    return wrong ? 1 : 0;
}
