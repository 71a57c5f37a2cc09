// A stored PDF opened in the shipped program (the vellumry executable) on
// the X display as a user opens it: the program at rest on an archive whose
// first row is a scanned invoice of 36 pages (2.86 MB), a double click on
// that row sent by XTest (xdotool: a click, then the second 150 ms later,
// timed from that second click), and the screen read through the X server
// by threads of this benchmark (never the program's window thread) until it
// shows each moment:
//  - the document view with its sign: the middle of the pages' area changed
//    from what it showed before the click; floor: a bare Qt window whose
//    list's double click switches to a page of the viewer's colour with a
//    plate on it;
//  - the first page visible (the PDF worker's picture at first): the view's
//    area shows the PDF viewer's grey ground with a white page on it;
//  - the hand-over: the sign's plate gone from the middle of the view, the
//    PDF viewer's own page shown then; floor: a bare web view drawing in
//    software (its engine started, a blank page loaded first, the PDF
//    viewer switched on, as the program does) whose list's double click
//    loads the same PDF, to its page on the screen.
// Each program and floor reports its own events (the program by
// VELLUMRY_LIST_REPORT, the floors in the same lines): where to click,
// where its pages and its view lie, the clicks as they reach its window and
// the gaps of its event loop of 5 ms or more, the longest time its window
// could not answer (from the picture to the hand-over in the program; from
// the double click to the page in the bare web view).
//
//   bench_viewer [runs=5] [documents=10000] [file.pdf]
//   bench_viewer sign-floor | view-floor <file.pdf>    (internal: a floor)
//
// Each run is a process of its own of the program and of each floor, one
// after the other; printed are the best, the median and the worst of the
// runs, the goals judged on the median (freezes on the worst), the machine's
// load at the start and the end. A goal missed prints OVER. A result that is
// wrong (a page never shown, no sign, the sign gone before the viewer's page
// shows, a floor that fails) prints WRONG and the benchmark exits with 1.

#include "BenchArchive.h"
#include "BenchPdf.h"
#include "BenchProcess.h"
#include "BenchSession.h"

#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>

namespace {

using BenchProcess::loadAverage;
using BenchProcess::monotonicNs;
using BenchSession::Session;
using BenchSession::useHome;

constexpr int LimitMs = 60000;

// The PDF viewer's colours: its grey ground and its darker toolbar.
bool viewerGrey(const QColor &c)
{
    auto near = [&c](int r, int g, int b) {
        return std::abs(c.red() - r) <= 6 && std::abs(c.green() - g) <= 6 && std::abs(c.blue() - b) <= 6;
    };
    return near(82, 86, 89) || near(50, 54, 57);
}

// The PDF viewer's ground or toolbar and a white page on it, in a picture
// of the view's area. (The viewer paints its ground alone first; the page
// comes seconds later on a busy machine.)
bool showsPage(const QImage &shot)
{
    qint64 white = 0, ground = 0, all = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            const QColor c = shot.pixelColor(x, y);
            ++all;
            if (c.red() >= 250 && c.green() >= 250 && c.blue() >= 250)
                ++white;
            else if (viewerGrey(c))
                ++ground;
        }
    }
    return all > 0 && white * 10 >= all && ground * 50 >= all;
}

// Reads an area of the screen on a thread of its own, through a connection
// of its own to the X server, from the clock's start: until most of its
// pixels differ from what it showed at start (Change), until it shows a
// page (Page), or, for the sign's plate in its middle, until the plate's
// ring (between the spinner and the plate's edge) no longer shows the
// colour it had at start (PlateGone). The time of that from the clock's
// start is when the screen showed the answer.
class ScreenWatch
{
public:
    enum class Look { Change, Page, PlateGone };
    ScreenWatch(const QRect &area, Look look) : m_area(area), m_look(look) {}
    ~ScreenWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Takes the area as it is, then watches it from the clock's start on
    // (start that before, or right after). False when the screen cannot be
    // read, or the plate is not in the area's middle.
    bool start(const qint64 *clockNs)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (!m_connection || xcb_connection_has_error(m_connection))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_before = grab();
        if (m_before.size() != qsizetype(m_area.width()) * m_area.height() * 4)
            return false;
        if (m_look == Look::PlateGone && !learnPlate())
            return false;
        m_thread = std::thread([this, clockNs] {
            while (!m_stop) {
                const QByteArray now = grab();
                if (now.size() != m_before.size())
                    continue;
                const qint64 at = monotonicNs() - *clockNs;
                const bool seen = m_look == Look::Page     ? showsPage(asImage(now))
                                  : m_look == Look::Change ? changedMost(now)
                                                           : !plateShown(now);
                if (seen) {
                    m_seenAt = at;
                    break;
                }
                // A whole view read takes a while: the reads leave the
                // machine room between them.
                if (m_look == Look::Page)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        return true;
    }
    // Milliseconds from the clock's start to the moment seen; -1 before.
    double seenMs() const { return m_seenAt < 0 ? -1 : m_seenAt / 1e6; }
    // Waits until seen or until ms have passed; the moment, or -1.
    double wait(int ms) const
    {
        const qint64 end = monotonicNs() + qint64(ms) * 1000000;
        while (m_seenAt < 0 && monotonicNs() < end)
            QThread::usleep(500);
        return seenMs();
    }

private:
    QByteArray grab() const
    {
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(m_area.x()), int16_t(m_area.y()),
                          uint16_t(m_area.width()), uint16_t(m_area.height()), ~0u);
        xcb_get_image_reply_t *reply = xcb_get_image_reply(m_connection, cookie, nullptr);
        if (!reply)
            return QByteArray();
        const QByteArray data(reinterpret_cast<const char *>(xcb_get_image_data(reply)),
                              xcb_get_image_data_length(reply));
        std::free(reply);
        return data;
    }
    QImage asImage(const QByteArray &data) const
    {
        return QImage(reinterpret_cast<const uchar *>(data.constData()), m_area.width(), m_area.height(),
                      QImage::Format_RGB32);
    }
    bool changedMost(const QByteArray &now) const
    {
        const int pixels = int(now.size() / 4);
        int changed = 0;
        for (int i = 0; i < pixels; ++i)
            for (int b = 0; b < 3; ++b)
                if (std::abs(int(uchar(now[i * 4 + b])) - int(uchar(m_before[i * 4 + b]))) > 8) {
                    ++changed;
                    break;
                }
        return changed * 2 > pixels;
    }
    // The ring of the plate: pixels 20 to 26 from the area's middle (the
    // spinner turns within 16, the plate ends at 30).
    QList<QRgb> ring(const QByteArray &data) const
    {
        const QImage image = asImage(data);
        const QPoint c(m_area.width() / 2, m_area.height() / 2);
        QList<QRgb> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int d2 = (x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y());
                if (d2 >= 20 * 20 && d2 <= 26 * 26)
                    out << image.pixel(x, y);
            }
        return out;
    }
    static bool near(QRgb a, QRgb b)
    {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
               && std::abs(qBlue(a) - qBlue(b)) <= 8;
    }
    // The share of the ring in the plate's colour, in per cent.
    int plateShare(const QByteArray &data) const
    {
        const QList<QRgb> r = ring(data);
        if (r.isEmpty())
            return 0;
        qsizetype in = 0;
        for (QRgb p : r)
            in += near(p, m_plate) ? 1 : 0;
        return int(in * 100 / r.size());
    }
    // The plate's colour: the ring's middle colour, shown on most of it.
    bool learnPlate()
    {
        QList<QRgb> r = ring(m_before);
        if (r.isEmpty())
            return false;
        std::sort(r.begin(), r.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
        m_plate = r[r.size() / 2];
        return plateShare(m_before) >= 80;
    }
    bool plateShown(const QByteArray &now) const { return plateShare(now) >= 40; }

    QRect m_area;
    Look m_look;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    QByteArray m_before;
    QRgb m_plate = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_seenAt = -1;
};

// ---- the floors: bare windows writing the program's report lines

// The report of a floor (BENCH_FLOOR_REPORT): "place first_row", "place
// main_page", "place view", then "row_current 0" once it is ready for the
// double click; "click <ns>" as a button reaches its window, and "gap <ns>
// <ms>" for each time of 5 ms or more its event loop did not turn.
class FloorReport : public QObject
{
public:
    FloorReport() : m_out(qEnvironmentVariable("BENCH_FLOOR_REPORT"))
    {
        m_out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        qApp->installEventFilter(this);
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(2);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            const qint64 now = monotonicNs();
            if (now - m_last >= 5000000)
                write(QStringLiteral("gap %1 %2\n").arg(now).arg((now - m_last) / 1e6, 0, 'f', 1));
            m_last = now;
        });
    }
    void ready(QWidget *row, QPoint rowAt, QWidget *pages, QWidget *view)
    {
        const QPoint r = row->mapToGlobal(rowAt);
        write(QStringLiteral("place first_row %1 %2\n").arg(r.x()).arg(r.y()));
        const QPoint p = pages->mapToGlobal(QPoint(0, 0));
        write(QStringLiteral("place main_page %1 %2 %3 %4\n").arg(p.x()).arg(p.y()).arg(pages->width()).arg(pages->height()));
        const QPoint v = view->mapToGlobal(QPoint(0, 0));
        write(QStringLiteral("place view %1 %2 %3 %4\n").arg(v.x()).arg(v.y()).arg(view->width()).arg(view->height()));
        write(QStringLiteral("row_current 0\n"));
        m_last = monotonicNs();
        m_tick.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType())
            write(QStringLiteral("click %1\n").arg(monotonicNs()));
        return false;
    }

private:
    void write(const QString &line)
    {
        m_out.write(line.toLatin1());
        m_out.flush();
    }
    QFile m_out;
    QTimer m_tick;
    qint64 m_last = 0;
};

// Runs the event loop for a while (the window shown and drawn).
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QListWidget *documentList()
{
    auto *list = new QListWidget;
    for (int i = 0; i < 200; ++i)
        list->addItem(QStringLiteral("Document %1").arg(i));
    return list;
}

// A bare window whose list's double click shows a page of the viewer's
// grey with a plate in its middle.
int signFloor(int &argc, char **argv)
{
    QApplication app(argc, argv);
    FloorReport report;
    QWidget window;
    window.resize(1346, 900);
    window.move(20, 20);
    auto *pages = new QStackedWidget(&window);
    pages->setGeometry(260, 75, 1346 - 260, 900 - 75 - 24);
    QListWidget *list = documentList();
    pages->addWidget(list);
    class SignPage : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter g(this);
            g.fillRect(rect(), QColor(82, 86, 89));
            g.setRenderHint(QPainter::Antialiasing);
            g.setBrush(QColor(239, 239, 239));
            g.drawEllipse(rect().center(), 32, 32);
        }
    };
    pages->addWidget(new SignPage);
    QObject::connect(list, &QListWidget::itemDoubleClicked, pages, [pages] { pages->setCurrentIndex(1); });
    window.show();
    settle(1000);
    report.ready(list->viewport(), list->visualItemRect(list->item(0)).center(), pages, pages);
    return app.exec();
}

// A bare web view, started as Qt's documentation asks and drawing in
// software as the program's views do, beside a list whose double click
// loads the PDF into it.
int viewFloor(int &argc, char **argv, const QString &pdf)
{
    WebEngineStart::prepare({true, QString()});
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    FloorReport report;
    QWidget window;
    window.resize(1500, 900);
    window.move(20, 20);
    QListWidget *list = documentList();
    list->setParent(&window);
    list->setGeometry(0, 0, 300, 900);
    auto *view = new QWebEngineView(&window);
    view->setGeometry(320, 40, 1150, 820);
    // Debian's engine leaves plug-ins off: the PDF viewer needs them.
    view->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    view->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [&](bool) { loaded = true; });
    view->setHtml(QStringLiteral("<html><body></body></html>"));
    QObject::connect(list, &QListWidget::itemDoubleClicked, view, [view, pdf] { view->load(QUrl::fromLocalFile(pdf)); });
    window.show();
    QElapsedTimer limit;
    limit.start();
    while (!loaded && limit.elapsed() < LimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!loaded)
        return 1;
    settle(1000);
    report.ready(list->viewport(), list->visualItemRect(list->item(0)).center(), view, view);
    return app.exec();
}

// ---- the measures, in the driver

// A place a report told: "place <name> <x> <y> [<width> <height>]", the
// latest; empty when none.
QRect place(Session &s, const char *name)
{
    QRect r;
    for (int i = 0; i < s.count(); ++i) {
        const Session::Line &l = s.line(i);
        if (l.kind == "place" && l.fields.value(0) == name)
            r = QRect(l.fields.value(1).toInt(), l.fields.value(2).toInt(), l.fields.value(3, "1").toInt(),
                      l.fields.value(4, "1").toInt());
    }
    return r;
}

struct Measure
{
    double sign = -1;       // the double click to the view (with its sign) on the screen
    double page = -1;       // to the first page visible
    double handOver = -1;   // to the sign gone, the viewer's own page shown (the program)
    double gap = -1;        // the longest gap of the event loop (see the top)
    bool wrong = false;
};

// The double click on the first row of a program or floor at rest, and the
// screen's answers. program: the view's place comes with its first paint,
// and the sign's going is watched.
Measure doubleClick(Session &s, bool program, bool signOnly)
{
    Measure m;
    const QRect row = place(s, "first_row");
    const QRect pages = place(s, "main_page");
    if (row.isEmpty() || pages.isEmpty()) {
        std::fprintf(stderr, "no place of the first row or the pages told\n");
        m.wrong = true;
        return m;
    }
    // At rest a moment, as a user looks before clicking.
    s.until(monotonicNs() + 1000000000);
    static qint64 clickNs = 0;
    clickNs = std::numeric_limits<qint64>::max();
    ScreenWatch sign(QRect(pages.center() - QPoint(20, 20), QSize(41, 41)), ScreenWatch::Look::Change);
    s.click(row.topLeft());
    s.until(monotonicNs() + 150000000);
    if (!sign.start(&clickNs)) {
        m.wrong = true;
        return m;
    }
    clickNs = s.send(QStringLiteral("click 1"));
    m.sign = sign.wait(10000);
    if (m.sign < 0 || signOnly) {
        m.wrong = m.sign < 0;
        return m;
    }
    // The view's place: the program tells it as the view is first painted.
    const int placed = s.waitFor(0, 10000, [](const Session::Line &l) {
        return l.kind == "place" && l.fields.value(0) == "view";
    });
    const QRect view = placed < 0 ? QRect() : place(s, "view");
    if (view.width() < 100 || view.height() < 100) {
        std::fprintf(stderr, "no place of the view told\n");
        m.wrong = true;
        return m;
    }
    ScreenWatch page(view, ScreenWatch::Look::Page);
    if (!page.start(&clickNs)) {
        m.wrong = true;
        return m;
    }
    // The sign's plate, in the view's middle, until it goes.
    std::unique_ptr<ScreenWatch> plate;
    if (program) {
        const QRect middle(view.center() - QPoint(32, 32), QSize(65, 65));
        // The plate may be drawn a frame after the view's first paint.
        for (int tries = 0; tries < 50 && !plate; ++tries) {
            auto watch = std::make_unique<ScreenWatch>(middle, ScreenWatch::Look::PlateGone);
            if (watch->start(&clickNs))
                plate = std::move(watch);
            else
                QThread::msleep(10);
        }
        if (!plate) {
            std::fprintf(stderr, "no sign seen in the view's middle\n");
            m.wrong = true;
        }
    }
    m.page = page.wait(LimitMs);
    if (m.page < 0) {
        std::fprintf(stderr, "the first page never showed\n");
        m.wrong = true;
        return m;
    }
    if (!program) {
        m.gap = s.longestGap(clickNs, clickNs + qint64(m.page * 1e6));
        return m;
    }
    if (!plate)
        return m;
    m.handOver = plate->wait(LimitMs);
    if (m.handOver < 0) {
        std::fprintf(stderr, "the sign never went\n");
        m.wrong = true;
        return m;
    }
    // The page shows as the sign goes (looked for from a frame later, when
    // the screen no longer holds what stood under the sign).
    s.until(clickNs + qint64(m.handOver * 1e6) + 40000000);
    const qint64 lookNs = monotonicNs();
    ScreenWatch after(view, ScreenWatch::Look::Page);
    if (!after.start(&lookNs) || after.wait(300) < 0) {
        std::fprintf(stderr, "the sign went at %.0f ms before the viewer's page showed\n", m.handOver);
        m.wrong = true;
    }
    m.gap = s.longestGap(clickNs + qint64(m.page * 1e6), clickNs + qint64(m.handOver * 1e6));
    return m;
}

// The archive of the settings: its first row (the newest document) is the
// PDF on each of its pages.
bool buildArchive(const QString &file, int documents, const QString &pdf)
{
    if (!BenchArchive::build(file, documents) || !BenchArchive::writeSettings(QStringLiteral("Bench.vellumrydb")))
        return false;
    QFile in(pdf);
    Database db;
    return in.open(QIODevice::ReadOnly) && db.open(file)
           && db.execute(QStringLiteral("UPDATE Scan SET Image=?, Typ='application/pdf', FileName='Facture.pdf' "
                                        "WHERE ItemID=(SELECT ID FROM Item WHERE NOT COALESCE(ToDel,0) "
                                        "ORDER BY ItemDate DESC, ID DESC LIMIT 1)"),
                         {in.readAll()});
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "sign-floor")
        return signFloor(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "view-floor")
        return viewFloor(argc, argv, QString::fromLocal8Bit(argv[2]));
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    const int documents = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 10000;
    QTemporaryDir home;
    useHome(home.path());
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    // Fonts, for the PDF's text; the windows are the program's and the
    // floors' (on the display).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!display) {
        std::printf("bench_viewer needs an X display (xvfb-run with a window manager): WRONG\n");
        return 1;
    }
    // By default the scanned invoice of 36 pages (2.86 MB) users open.
    QString pdf = argc > 3 ? QString::fromLocal8Bit(argv[3]) : home.filePath(QStringLiteral("Facture.pdf"));
    if (argc <= 3) {
        QFile out(pdf);
        const QByteArray bytes = BenchPdf::manyPages(36);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            return 1;
    }
    if (!home.isValid() || !AppFolders::ensure()
        || !buildArchive(QDir(AppFolders::dbPath()).filePath(QStringLiteral("Bench.vellumrydb")), documents, pdf)) {
        std::printf("the archive could not be made: WRONG\n");
        return 1;
    }
    std::printf("machine load (1, 5, 15 min) at the start: %s; %d cores\n", qPrintable(loadAverage()),
                QThread::idealThreadCount());
    std::fflush(stdout);

    QList<double> sign, signFloor, picture, handOver, handOverGap, page, pageGap;
    bool wrong = false;
    const QProcessEnvironment env = BenchSession::onPlatform(QStringLiteral("xcb"));
    for (int run = 0; run < runs; ++run) {
        Measure p, fs, fv;
        {
            Session s;
            if (s.start(false))
                p = doubleClick(s, true, false);
            else
                p.wrong = true;
            if (p.wrong)
                std::fprintf(stderr, "run %d: the program: %s\n", run + 1, s.errors().right(300).constData());
        }
        for (const bool signOnly : {true, false}) {
            Session s;
            Measure &m = signOnly ? fs : fv;
            const QStringList arguments = signOnly ? QStringList{QStringLiteral("sign-floor")}
                                                   : QStringList{QStringLiteral("view-floor"), pdf};
            if (!s.launch(QCoreApplication::applicationFilePath(), arguments, env, "BENCH_FLOOR_REPORT")
                || s.waitFor(0, LimitMs, [](const Session::Line &l) { return l.kind == "row_current"; }) < 0)
                m.wrong = true;
            else
                m = doubleClick(s, false, signOnly);
            if (m.wrong)
                std::fprintf(stderr, "run %d: the %s: %s\n", run + 1, signOnly ? "sign floor" : "web view floor",
                             s.errors().right(300).constData());
        }
        if (p.wrong || fs.wrong || fv.wrong) {
            std::printf("run %d: a result never showed or was wrong (see above): WRONG\n", run + 1);
            wrong = true;
            continue;
        }
        sign << p.sign;
        picture << p.page;
        handOver << p.handOver;
        handOverGap << p.gap;
        signFloor << fs.sign;
        page << fv.page;
        pageGap << fv.gap;
        std::printf("run %d: double click to the sign %.1f ms (floor %.1f), to the first page %.1f ms, to the "
                    "viewer's own page %.1f ms (floor: the bare web view's page %.1f ms); longest gap from the "
                    "picture to the hand-over %.1f ms (the bare web view's during its load %.1f ms)\n",
                    run + 1, p.sign, fs.sign, p.page, p.handOver, fv.page, p.gap, fv.gap);
        std::fflush(stdout);
    }
    auto median = [](const QList<double> &v) { return BenchProcess::medianOf(v); };
    auto triple = [&](const QList<double> &v) {
        return QStringLiteral("%1 / %2 / %3")
            .arg(BenchProcess::leastOf(v), 6, 'f', 1)
            .arg(median(v), 6, 'f', 1)
            .arg(BenchProcess::mostOf(v), 6, 'f', 1);
    };
    const bool measured = !sign.isEmpty();
    std::printf("\n%lld runs measured of %d (best / median / worst), from the second click of the double click\n",
                static_cast<long long>(sign.size()), runs);
    // A goal missed is printed; it leaves the exit status alone.
    auto judged = [](bool ok) { return ok ? "ok" : "OVER"; };
    if (measured) {
        std::printf("the view with its sign on the screen:   program %s ms, floor (a bare window's page switch) %s ms, "
                    "ratio %s   (goal 17 ms) %s\n",
                    qPrintable(triple(sign)), qPrintable(triple(signFloor)),
                    BenchProcess::ratioText(median(sign), median(signFloor)).constData(), judged(median(sign) <= 17));
        std::printf("the first page visible (the worker's picture): program %s ms, floor (a bare web view drawing in "
                    "software) %s ms, ratio %s\n",
                    qPrintable(triple(picture)), qPrintable(triple(page)),
                    BenchProcess::ratioText(median(picture), median(page)).constData());
        const double ratio = median(page) > 0 ? median(handOver) / median(page) : -1;
        std::printf("the viewer's own page, the sign gone:   program %s ms, floor (a bare web view drawing in "
                    "software) %s ms, ratio %s   (goal 1.2x) %s\n",
                    qPrintable(triple(handOver)), qPrintable(triple(page)),
                    BenchProcess::ratioText(median(handOver), median(page)).constData(),
                    judged(ratio > 0 && ratio <= 1.2));
        // The hand-over leaves the window's thread free: no longer stop than
        // the bare web view's own during its load, and a frame.
        const double gapFloor = BenchProcess::mostOf(pageGap);
        std::printf("longest gap of the window's thread from the picture to the hand-over: program %s ms, floor (the "
                    "bare web view's during its load) %s ms   (goal: the floor's worst + 17 ms = %.1f ms) %s\n",
                    qPrintable(triple(handOverGap)), qPrintable(triple(pageGap)), gapFloor + 17,
                    judged(BenchProcess::mostOf(handOverGap) <= gapFloor + 17));
    } else {
        std::printf("no run measured: WRONG\n");
        wrong = true;
    }
    std::printf("machine load (1, 5, 15 min) at the end: %s; %d cores\n", qPrintable(loadAverage()),
                QThread::idealThreadCount());
    return wrong ? 1 : 0;
}
