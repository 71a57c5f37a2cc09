// The floor of a Qt Widgets program for the start-up: a bare window that
// opens the archive read-only (SQLite's C API), reads the rows of one
// statement into a table and shows it. Nothing else: no settings, no
// source list, no web view. It prints, on one line, the monotonic clock
// (CLOCK_MONOTONIC, in nanoseconds) of the first paint of the table with
// its rows, then the rows shown, then its first frame in ms (from the
// window's show until its event loop turns again after that first paint:
// the time the window takes to answer at its show), and exits; the caller
// who noted the clock before starting it has the time from the start of the
// program to the first rows painted.
//
// With "engine", the same window as a Qt program that carries the web
// engine must start it: the attribute that makes the application object
// create the OpenGL context the engine reads at its start (it cannot be
// made later). The engine's views draw in software, so the window itself
// draws as any other. That is the least any program with the engine's view
// pays.
//
//   bench_qtfloor <archive file> <statement> [engine]

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

class FirstPaint : public QObject
{
public:
    int rows = 0;
    long long shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            const long long painted = monotonicNs();
            // Runs once the paint has ended and the event loop turns again.
            QTimer::singleShot(0, qApp, [this, painted] {
                std::printf("%lld %d %.3f\n", painted, rows, (monotonicNs() - shown) / 1e6);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const bool engine = argc > 3 && qstrcmp(argv[3], "engine") == 0;
    if (engine)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_qtfloor <archive file> <statement> [engine]\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, argv[2], -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    QTableWidget table;
    const int columns = sqlite3_column_count(st);
    table.setColumnCount(columns);
    int row = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        table.setRowCount(row + 1);
        for (int c = 0; c < columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            table.setItem(row, c, new QTableWidgetItem(QString::fromUtf8(text ? text : "")));
        }
        ++row;
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);

    FirstPaint watch;
    watch.rows = row;
    table.viewport()->installEventFilter(&watch);
    table.resize(1346, 900);
    watch.shown = monotonicNs();
    table.show();
    return app.exec();
}
