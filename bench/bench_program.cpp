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
// The list's other steps run in a process of this benchmark that builds the
// window as the program does (offscreen): a search word typed key by key to
// the updated list, a switch of the source-list node, and the preferences
// opened on their database page. Each is reported next to its floor: the
// SQL the step ran before its first rows (values written in), timed by the
// sqlite3 shell on the same file; the node switch's floors do the user's
// work once: one SELECT of the rows it shows first, and one of all its
// rows, each in the list's order (printed with the figures). A watch timer
// of the highest precision notes the longest gap of the event loop during
// each step (and while the list loads on after it): the longest time the
// window could not answer.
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
// A run that fails, or figures that are missing, print WRONG and the exit
// status is not zero.
//
//   bench_program [documents=100000] [folder] [processes=5] [startup]
//   bench_program run [startup]             (internal: one process's steps)
//
// "startup" runs only the start-up: the steps process stops after it, and
// only the start-up's goals are judged. BENCH_PROGRAM_HOME=<folder> runs in
// that home and keeps it; the archive is built there only when it is not
// there yet (an archive found there is used whatever its number of
// documents), so that runs one after the other time the same file.

#include "ArchiveFixture.h"
#include "BenchArchive.h"
#include "BenchProcess.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/ListBox.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/ListQuery.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/ListReader.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "prefs/WinPrefs.h"
#include "sourcelist/SourceListPart.h"
#include "store/SearchText.h"
#include "store/StoreUi.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebEngineStart.h"
#include "viewer/WebView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

constexpr int Repeats = 5;   // warm repeats of a step inside one process
const QString Word = QStringLiteral("facture");
// Typed with the extracted texts searched too: a word of ten letters in
// every text; then one in a single document's text, and one in none.
const QString WordAll = QStringLiteral("abonnement");

using BenchProcess::monotonicNs;

using BenchProcess::loadAverage;

// The statements that pass over the extracted texts of every selected
// document (all that look into them but the walk over the newest documents
// along the order's index), counted on every connection of the list as each
// starts: a read that a later key gives up counts as well.
std::atomic<int> textPassesStarted{0};

int countTextPass(unsigned, void *, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql && std::strstr(sql, "DocIndex.OCR LIKE") && !std::strstr(sql, " OFFSET "))
        ++textPassesStarted;
    return 0;
}

void countTextPasses(Database &db)
{
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &countTextPass, nullptr);
}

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

// The longest gap between two turns of the event loop since reset(): a
// precise timer asks for a turn every 2 ms.
class StallWatch : public QObject
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (report && now - m_last > 50000000)
                report(m_last / 1e6, now / 1e6);
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
    }
    // Told of each gap over 50 ms (its start and end on the watch's clock).
    std::function<void(double from, double to)> report;
    // The longest gap, the running one included.
    double longestMs() const { return std::max(m_longest, m_clock.nsecsElapsed() - m_last) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The first paint of a widget (or of its children) after arm(), optionally
// only one that shows rows.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget, std::function<bool()> ready = {}) : m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
        for (QWidget *w : widget->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    void arm()
    {
        painted = false;
        m_clock.start();
    }
    // Milliseconds from arm() to the paint, waiting for it; -1 when none came.
    double wait(int timeoutMs = 60000)
    {
        if (!painted) {
            QTimer::singleShot(timeoutMs, &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        return painted ? m_ms : -1;
    }
    bool painted = false;
    qint64 paintedAtNs = 0;   // monotonic clock of the paint

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted && (!m_ready || m_ready())) {
            painted = true;
            m_ms = m_clock.nsecsElapsed() / 1e6;
            paintedAtNs = monotonicNs();
            QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
        }
        return false;
    }

private:
    std::function<bool()> m_ready;
    QElapsedTimer m_clock;
    QEventLoop m_loop;
    double m_ms = -1;
};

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

// A list's statement of its first rows without its limit, nor the window
// of the newest dates it reads first: all its rows in the same order; ""
// when it has none.
QString withoutLimit(const QString &statement)
{
    const int at = statement.lastIndexOf(QStringLiteral(" LIMIT "));
    if (at < 0)
        return QString();
    static const QRegularExpression newest(QStringLiteral(
        R"(ItemDate>=COALESCE\(\(SELECT ItemDate FROM Item ORDER BY ItemDate DESC LIMIT 1 OFFSET \d+\), )"
        R"(\(SELECT MIN\(ItemDate\) FROM Item\)\) AND )"));
    return statement.left(at).remove(newest);
}

// The rows a list's statement of its first rows reads, in one plain
// statement: the same rows in the same order and as many of them, without
// the window of the newest dates it reads first; "" when it has no limit.
QString firstRowsOnce(const QString &statement)
{
    const QString whole = withoutLimit(statement);
    return whole.isEmpty() ? QString() : whole + statement.mid(statement.lastIndexOf(QStringLiteral(" LIMIT ")));
}

// A floor's statements, for the report to show what its shell ran: one
// "floor_sql" line each, with the step's key.
void printFloorSql(const QByteArray &key, const QStringList &statements)
{
    for (const QString &sql : statements)
        std::printf("floor_sql\t%s\t%s\n", key.constData(), qPrintable(QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

// The environment of a start on a platform. Offscreen is a machine without
// a display: no display is named, since with one named the offscreen
// platform still makes its OpenGL contexts on it.
QProcessEnvironment onPlatform(const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (platform == QLatin1String("offscreen")) {
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    return env;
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

// One process: every step, printed as "<key> <ms> <stall ms> <floor ms>"
// lines (the floor -1 when not measured here).
int runSteps(int &argc, char **argv, bool startupOnly)
{
    WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
    App app(argc, argv);
    KtMsgDialog::setUnattended(true);
    ListReader::registerSetup(QStringLiteral("bench.textPasses"), [](Database &db) {
        countTextPasses(db);
        return true;
    });
    const QString file = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Bench.vellumrydb"));
    StallWatch stall;
    auto out = [](const QByteArray &key, double ms, double stalled, double floor = -1) {
        std::printf("%s %.2f %.2f %.2f\n", key.constData(), ms, stalled, floor);
        std::fflush(stdout);
    };

    // Start-up as the program does it: the folders, the window built and
    // opened, then shown; its start-up tick opens the archive.
    QElapsedTimer clock;
    clock.start();
    if (!App::Event_Open())
        return 1;
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.databases()->setStoreUi(std::make_shared<StoreUi>());
    QStringList traced;
    bool tracing = true;
    bool startingUp = true;   // the start-up's floor: its statements up to the first rows
    const PaintWatch *startRows = nullptr;
    // BENCH_PROGRAM_TRACE=1: each statement of the list with the time it
    // started, on standard error.
    const bool trace = qEnvironmentVariableIsSet("BENCH_PROGRAM_TRACE");
    // (The watch's clock started just before the step clock.)
    if (trace)
        stall.report = [](double from, double to) {
            std::fprintf(stderr, "%9.1f ms  event loop stalled %.1f ms from %.1f ms\n", to, to - from, from);
        };
    window.listPage()->setListTrace([&](const QString &sql, const QVariantList &values) {
        if (tracing && !(startingUp && startRows && startRows->painted))
            traced << BenchProcess::forShell(sql, values);
        if (trace)
            std::fprintf(stderr, "%9.1f ms  %s\n", clock.nsecsElapsed() / 1e6, qPrintable(BenchProcess::forShell(sql, values).left(300)));
    });
    // The PDF check's last answer (its page's title) has come.
    bool checkAnswered = false;
    QObject::connect(window.viewer()->HTMLScan, &WebView::StatusChanged, &window, [&](const QString &status) {
        if (status.startsWith(QLatin1String("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive))
            checkAnswered = true;
    });
    PaintWatch firstRows(window.listPage()->KtListItems, [&] { return window.listPage()->KtListItems->ListCount() > 0; });
    firstRows.arm();
    const double armed = clock.nsecsElapsed() / 1e6;   // the paint watch's clock starts here
    startRows = &firstRows;
    window.Event_Open();
    const double opened = clock.nsecsElapsed() / 1e6;
    // The offscreen screen is smaller than the window's minimum, so the open
    // step zooms it: it is given its designed size instead.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1346, 900);
    window.show();
    const double shown = clock.nsecsElapsed() / 1e6;
    stall.reset();
    const double first = firstRows.wait();
    if (first < 0) {
        std::fprintf(stderr, "the list never painted rows\n");
        return 1;
    }
    const double startStall = stall.longestMs();
    tracing = false;
    startingUp = false;
    const QStringList startSql = traced;
    // The list loads on in slices: the longest gap until it is whole.
    auto settle = [&] {
        QElapsedTimer t;
        t.start();
        while ((window.listPage()->SearchOffset != 0 || window.listPage()->listCountsWaiting()) && t.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A few more turns: timers the load started.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    settle();
    const double loadStall = stall.longestMs();
    // The window at rest: the list whole, then the web engine started and
    // its PDF check answered (the check's page loaded and asked). The
    // longest gap from the window's first show to then.
    QElapsedTimer restClock;
    restClock.start();
    auto engineAtRest = [&] {
        WebView *web = window.viewer()->HTMLScan;
        return web && web->hasPage() && !web->isLoading()
               && web->loadedBase().fileName() == QLatin1String("getplugins.html") && checkAnswered;
    };
    while (!engineAtRest() && restClock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!engineAtRest()) {
        std::fprintf(stderr, "the web engine's start and PDF check never ended\n");
        return 1;
    }
    if (window.viewer()->AcrobatInstalled) {
        std::fprintf(stderr, "the PDF check found no PDF viewer\n");
        return 1;
    }
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double restStall = stall.longestMs();
    const double atRest = clock.nsecsElapsed() / 1e6 - shown;
    // Floor of the start-up: the shell opens the file and runs the same SQL.
    out("startup_first_rows", first, startStall, shellMs(file, startSql));
    // The first-rows statement, for the floor of the shipped program's
    // start-up (a bare Qt window that shows its rows).
    if (const QStringList limited = startSql.filter(QStringLiteral(" LIMIT ")); !limited.isEmpty())
        std::printf("sql_first_rows\t%s\n", qPrintable(limited.first()));
    out("startup_rows_after_shown", armed + first - shown, -1);
    out("startup_shown", shown, -1);
    out("startup_opened", opened, -1);
    out("startup_load_stall", -1, loadStall);
    out("startup_at_rest", atRest, restStall);
    out("rows_listed", window.listPage()->KtListItems->ListCount(), -1);
    if (startupOnly)
        return 0;

    // A word typed into the search field key by key; each key lists anew.
    // Per key: the time to the list's next paint with its rows; the step:
    // the last key. With searchAll the extracted texts are searched too:
    // their first rows come from the list's reader, so a key that is not
    // the last waits for nothing (the next key replaces its search); only
    // the window's gaps count.
    QLineEdit *field = window.listPage()->KtSearchField1->findChild<QLineEdit *>();
    PaintWatch listPaint(window.listPage()->KtListItems, [&] { return !window.listPage()->listFirstRowsWaiting(); });
    auto typeWord = [&](const QString &word, bool searchAll, const char *prefix) {
        window.state.SearchAll = searchAll;
        double bestKey = -1, bestWord = -1, keyStall = -1, wordLoadStall = -1, bestRows = -1;
        QStringList wordSql;
        int textPasses = -1;
        for (int rep = 0; rep < Repeats && field; ++rep) {
            window.listPage()->KtSearchField1->setText(QString());
            settle();
            field->setFocus();
            countTextPasses(window.state.db);
            textPassesStarted = 0;
            double slowestKey = 0, lastKey = -1, stalled = 0;
            for (int i = 0; i < word.size(); ++i) {
                const bool last = i == word.size() - 1;
                traced.clear();
                tracing = last;
                stall.reset();
                listPaint.arm();
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, word.mid(i, 1));
                QCoreApplication::sendEvent(field, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, word.mid(i, 1));
                QCoreApplication::sendEvent(field, &release);
                if (!searchAll || last) {
                    const double ms = listPaint.wait(searchAll ? 60000 : 10000);
                    slowestKey = std::max(slowestKey, ms);
                    if (last)
                        lastKey = ms;
                }
                // With the extracted texts searched, the word's rows: from
                // the key to the list whole, every statement traced.
                if (searchAll && last) {
                    QElapsedTimer whole;
                    whole.start();
                    while ((window.listPage()->listFirstRowsWaiting() || window.listPage()->SearchOffset != 0) && whole.elapsed() < 120000)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                    const double ms = lastKey + whole.nsecsElapsed() / 1e6;
                    bestRows = bestRows < 0 ? ms : std::min(bestRows, ms);
                }
                tracing = false;
                stalled = std::max(stalled, stall.longestMs());
                // A person types about five keys a second.
                if (!last) {
                    QElapsedTimer pause;
                    pause.start();
                    while (pause.elapsed() < 200)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    stalled = std::max(stalled, stall.longestMs());
                }
            }
            if (rep == 0) {
                wordSql = traced.filter(QStringLiteral(" LIMIT "));
                // Every key's, typed at the user's pace: one read given up
                // by the next key counts as well.
                textPasses = textPassesStarted;
            }
            stall.reset();
            settle();
            const double after = stall.longestMs();
            bestWord = bestWord < 0 ? lastKey : std::min(bestWord, lastKey);
            bestKey = bestKey < 0 ? slowestKey : std::min(bestKey, slowestKey);
            keyStall = keyStall < 0 ? stalled : std::min(keyStall, stalled);
            wordLoadStall = wordLoadStall < 0 ? after : std::min(wordLoadStall, after);
        }
        if (field && window.listPage()->KtSearchField1->Text() != word)
            std::fprintf(stderr, "the search field holds \"%s\"\n", qPrintable(window.listPage()->KtSearchField1->Text()));
        // The passes' floor: the same word typed waiting after each key
        // until its list is whole, so that each beginning's read ends.
        int pausedPasses = -1;
        if (searchAll && field) {
            // A commit of another connection that changes no document: what
            // the list found empty before holds no more, as after any write.
            {
                Database other;
                const int version = other.open(file) ? other.scalar(QStringLiteral("PRAGMA user_version")).toInt() : -1;
                if (version < 0 || !other.exec(QStringLiteral("PRAGMA user_version=%1").arg(version)))
                    std::fprintf(stderr, "the archive could not be written\n");
            }
            window.listPage()->KtSearchField1->setText(QString());
            settle();
            field->setFocus();
            textPassesStarted = 0;
            for (int i = 0; i < word.size(); ++i) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, word.mid(i, 1));
                QCoreApplication::sendEvent(field, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, word.mid(i, 1));
                QCoreApplication::sendEvent(field, &release);
                QElapsedTimer whole;
                whole.start();
                while ((window.listPage()->listFirstRowsWaiting() || window.listPage()->SearchOffset != 0)
                       && whole.elapsed() < 120000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
            pausedPasses = textPassesStarted;
        }
        const QByteArray p(prefix);
        out(p + "_last_key", bestWord, keyStall, shellMs(file, wordSql));
        out(p + "_slowest_key", bestKey, -1);
        // The floor of the word's rows: the same rows in the same order in
        // one statement, as the shell runs it (the list's statement of its
        // first rows for this search, without its limit), not every
        // statement the list ran nor the one it happened to run first.
        if (searchAll) {
            const auto statement = ListQuery::firstRowsStatement(
                ListQuery::fromSourceRows(window.sourceList()->ListDBRows->sourceRows(), word, true),
                ListQuery::orderBy(window.listPage()->UserItemsSort, window.state.DefaultSort, window.state.InverseSortDirection), 100);
            const QString whole =
                statement ? withoutLimit(BenchProcess::forShell(statement->text, statement->values)) : QString();
            if (whole.isEmpty())
                std::fprintf(stderr, "%s: no statement of the word's rows\n", prefix);
            printFloorSql(p + "_word_rows", {whole});
            out(p + "_word_rows", bestRows, -1, whole.isEmpty() ? -1 : shellMs(file, {whole}));
            out(p + "_text_passes", textPasses, -1, pausedPasses);
        }
        out(p + "_load_stall", -1, wordLoadStall);
        out(p + "_rows", window.listPage()->KtListItems->ListCount(), -1);
        window.listPage()->KtSearchField1->setText(QString());
        settle();
    };
    typeWord(Word, false, "search");
    typeWord(WordAll, true, "search_all");
    typeWord(BenchArchive::OneTextWord, true, "search_one");
    typeWord(BenchArchive::NoTextWord, true, "search_none");
    window.state.SearchAll = false;

    // A source-list node: the first book row beside the row that lists
    // every document, clicked, then the first row again.
    SourceListModel &rows = *window.sourceList()->ListDBRows;
    const int home = window.sourceList()->ListDB_ListIndex() < 0 ? 0 : window.sourceList()->ListDB_ListIndex();
    int other = -1;
    for (int i = 0; i < rows.ListCount() && other < 0; ++i) {
        if (i != home && !rows.Cell(i, SourceRow::FilterClause).isEmpty()
            && rows.Cell(i, SourceRow::NodeKind) != QLatin1String("TR"))
            other = i;
    }
    // Per switch: the click to the first rows painted, and to the list
    // whole (its slices read on).
    double bestNode = -1, bestNodeWhole = -1, bestBack = -1, nodeStall = -1, nodeLoadStall = -1;
    QStringList nodeSql;
    for (int rep = 0; rep < Repeats && other >= 0; ++rep) {
        double stalled = 0, after = 0;
        for (const int row : {other, home}) {
            settle();
            traced.clear();
            tracing = true;
            stall.reset();
            QElapsedTimer click;
            click.start();
            listPaint.arm();
            window.sourceList()->ListDB_CellClick(window.sourceList()->ListDB, row, 0, 0, 0);
            const double ms = listPaint.wait(10000);
            tracing = false;
            stalled = std::max(stalled, stall.longestMs());
            if (row == other) {
                bestNode = bestNode < 0 ? ms : std::min(bestNode, ms);
                if (rep == 0)
                    nodeSql = traced;
            } else {
                bestBack = bestBack < 0 ? ms : std::min(bestBack, ms);
            }
            stall.reset();
            settle();
            if (row == other) {
                const double whole = click.nsecsElapsed() / 1e6;
                bestNodeWhole = bestNodeWhole < 0 ? whole : std::min(bestNodeWhole, whole);
            }
            after = std::max(after, stall.longestMs());
        }
        nodeStall = nodeStall < 0 ? stalled : std::min(nodeStall, stalled);
        nodeLoadStall = nodeLoadStall < 0 ? after : std::min(nodeLoadStall, after);
    }
    if (other >= 0)
        std::fprintf(stderr, "node: \"%s\" (%s)\n", qPrintable(rows.Cell(other, SourceRow::Caption)),
                     qPrintable(rows.Cell(other, SourceRow::NodeKind)));
    // The floors of the switch do the user's work once, whatever the list
    // ran to get there: its first rows, and all its rows, each one SELECT of
    // the same rows in the same order (the first rows' statement as the
    // list ran it, without its window of the newest dates; then without
    // its limit).
    const QStringList nodeFirst = nodeSql.filter(QStringLiteral(" LIMIT "));
    const QString nodeRows = nodeFirst.isEmpty() ? QString() : firstRowsOnce(nodeFirst.first());
    const QString nodeAll = nodeFirst.isEmpty() ? QString() : withoutLimit(nodeFirst.first());
    if (other >= 0 && (nodeRows.isEmpty() || nodeAll.isEmpty()))
        std::fprintf(stderr, "node: no first-rows statement traced\n");
    printFloorSql("node_switch", {nodeRows});
    printFloorSql("node_whole", {nodeAll});
    out("node_switch", bestNode, nodeStall, nodeRows.isEmpty() ? -1 : shellMs(file, {nodeRows}));
    out("node_whole", bestNodeWhole, -1, nodeAll.isEmpty() ? -1 : shellMs(file, {nodeAll}));
    out("node_back", bestBack, -1);
    out("node_load_stall", -1, nodeLoadStall);
    // The statements the switch ran up to its first rows, for a look at
    // what the program did beyond the floor's work (BENCH_PROGRAM_TRACE).
    if (qEnvironmentVariableIsSet("BENCH_PROGRAM_TRACE"))
        std::fprintf(stderr, "node switch ran %d statements up to its first rows\n", int(nodeSql.size()));

    // The preferences opened and turned to their database page: the window
    // shown, then the page painted once its height has grown.
    QElapsedTimer t;
    stall.reset();
    t.start();
    WinPrefs::Show();
    WinPrefs *prefs = WinPrefs::instance();
    if (!prefs)
        return 1;
    const double prefsShown = t.nsecsElapsed() / 1e6;
    PaintWatch page(prefs->MainPage, [prefs] { return prefs->MainPage->currentIndex() == 3 && prefs->MainPage->isVisible(); });
    page.arm();
    prefs->MenuAction(3);
    const double painted = page.wait(10000);
    const double prefsStall = stall.longestMs();
    out("prefs_open", prefsShown, -1,
        shellMs(file, {QStringLiteral("SELECT Value FROM Config where Name='DBVersion'"),
                       QStringLiteral("SELECT COUNT(*) FROM Item WHERE ID>0"),
                       QStringLiteral("SELECT COUNT(*) FROM Scan WHERE ItemID>0")}));
    out("prefs_database_page", painted < 0 ? -1 : prefsShown + painted, prefsStall);
    out("peak_kb", statusKb("VmHWM:"), -1);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "run") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return runSteps(argc, argv, argc > 2 && QByteArray(argv[2]) == "startup");
    }
    const bool startupOnly = argc > 4 && QByteArray(argv[4]) == "startup";
    const int documents = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const int processes = std::max(5, argc > 3 ? QByteArray(argv[3]).toInt() : 5);
    QTemporaryDir tmp(base + QStringLiteral("/bench-program-XXXXXX"));
    // BENCH_PROGRAM_KEEP=1: the home with its archive stays, for runs of
    // "bench_program run" by hand with HOME and XDG_* set to it.
    if (qEnvironmentVariableIsSet("BENCH_PROGRAM_KEEP")) {
        tmp.setAutoRemove(false);
        std::printf("home kept: %s\n", qPrintable(tmp.path()));
    }
    const QString keptHome = qEnvironmentVariable("BENCH_PROGRAM_HOME");
    const QString home = keptHome.isEmpty() ? tmp.path() : keptHome;
    if (!keptHome.isEmpty() && !QDir().mkpath(home))
        return 1;
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());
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
    // Each process's figures; the best of each kept.
    int failed = 0;
    QStringList order;
    QMap<QString, QList<double>> ms, stalled, floors;
    // The start-up's second floor: the bare window with what the web engine
    // needs (bench_qtfloor ... engine).
    QMap<QString, QList<double>> engineFloors;
    // That window's first frame: the start-up's freeze is judged beside it.
    QMap<QString, QList<double>> engineFloorFrames;
    // The shipped program's engine start: its length, and its end from the
    // window's first show.
    QMap<QString, QList<double>> engineStarts, engineAfterShow;
    QString firstRowsSql;
    // Steps whose floor is a statement of their own: each statement the
    // shell ran for it, as it ran it.
    QList<std::pair<QString, QString>> floorSql;
    QStringList floorSqlSeen;
    for (int run = 0; run < processes; ++run) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments = {QStringLiteral("run")};
        if (startupOnly)
            arguments << QStringLiteral("startup");
        p.start(QCoreApplication::applicationFilePath(), arguments);
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            ++failed;
            continue;
        }
        for (const auto &[key, sql] : std::as_const(floorSql))
            floorSqlSeen << key;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            if (line.startsWith("sql_first_rows\t")) {
                firstRowsSql = QString::fromUtf8(line.mid(15).trimmed());
                continue;
            }
            if (line.startsWith("floor_sql\t")) {
                const QList<QByteArray> f = line.split('\t');
                const QString key = QString::fromLatin1(f.value(1));
                // The first process's statements (each runs the same).
                if (f.size() == 3 && !floorSqlSeen.contains(key))
                    floorSql.append({key, QString::fromUtf8(f[2].trimmed())});
                continue;
            }
            const QList<QByteArray> f = line.trimmed().split(' ');
            if (f.size() != 4)
                continue;
            const QString key = QString::fromLatin1(f[0]);
            if (!order.contains(key))
                order << key;
            auto keep = [&](QMap<QString, QList<double>> &m, const QByteArray &v) {
                if (v.toDouble() >= 0)
                    m[key] << v.toDouble();
            };
            keep(ms, f[1]);
            keep(stalled, f[2]);
            keep(floors, f[3]);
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
        for (int run = 0; run < processes && !firstRowsSql.isEmpty(); ++run) {
            const ShippedStart start = shippedStart(platform);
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
    if (!floorSql.isEmpty()) {
        std::printf("floors as the shell ran them (sqlite3 -readonly, timed by its own timer):\n");
        for (const auto &[key, sql] : std::as_const(floorSql))
            std::printf("  %s: %s\n", qPrintable(key), qPrintable(sql));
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
    bool wrong = failed > 0;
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
                        qPrintable(platform), program, floor, ratio, program <= 500 ? "ok" : "OVER");
        else
            std::printf("%s: start of the shipped program to the first rows painted (medians): program %.1f ms, Qt floor "
                        "%.1f ms, ratio %.2f   (goals 500 ms, 1.5x) %s\n",
                        qPrintable(platform), program, floor, ratio, program <= 500 && ratio <= 1.5 ? "ok" : "OVER");
        // What no program with the engine's view can go under: on the
        // display the closer goals are judged on it.
        const double engineFloor = median(engineFloors.value(key));
        const double engineFrame = median(engineFloorFrames.value(key));
        if (engineFloor > 0) {
            std::printf("%s: the same bare window carrying the web engine's OpenGL context (medians): %.1f ms "
                        "(%.2fx the bare window), program %.2fx it",
                        qPrintable(platform), engineFloor, engineFloor / floor, program / engineFloor);
            if (display)
                std::printf("   (goal 1.5x) %s", program <= 1.5 * engineFloor ? "ok" : "OVER");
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
                        freeze <= 100 && freeze <= engineFrame + 50 ? "ok" : "OVER");
        else
            std::printf("   (goal 100 ms) %s\n", freeze <= 100 ? "ok" : "OVER");
    }
    if (startupOnly) {
        if (failed > 0)
            std::printf("%d runs failed: WRONG\n", failed);
        std::printf("machine load at the end (1, 5, 15 min): %s; %d cores\n", qPrintable(loadAverage()),
                    QThread::idealThreadCount());
        return wrong ? 1 : 0;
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
                    !measurable || ours < 0 ? "WRONG" : ok ? "ok" : "OVER");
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
                    paused, passes < 0 || paused < 0 ? "WRONG" : passes <= paused ? "ok" : "OVER");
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
    return wrong ? 1 : 0;
}
