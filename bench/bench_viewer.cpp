// A stored PDF shown on the document view page: from the request (the
// document opened from the list, right after the list first shows its rows)
// to the first drawing of its page on the screen, next to its floor: the
// same PDF opened alone in a web view of its own whose engine has started
// (a blank page loaded first, the PDF viewer switched on and its drawing
// in software, as the program does), timed from its load call; beside it
// stands the program's viewer's own page (its sign gone), the worker's
// picture that comes first printed apart. The page counts as drawn once the screen shows, where the view
// lies, the PDF viewer's grey ground or toolbar with a white page on it:
// in the program, the page as the PDF worker draws it on the view's ground
// at first, then the PDF viewer's own, which takes its place as the sign
// goes. Also printed: the time from the engine's end of the load to the page
// drawn, and the request to the program's sign gone. The program's measure
// checks that the request shows its sign at once and that the sign stays
// until the page shows. The web engine draws only on a display: run it
// under one,
//
//   xvfb-run -s "-screen 0 1600x1000x24" bench_viewer [runs=3] [file.pdf]
//
// Without a file, the PDF is a scanned invoice of 36 pages (2.86 MB), as
// bench_commands puts in its archive.
//   bench_viewer program|floor <file.pdf>      (internal: one measure)
//
// Also measured: a double click on a document in the list, the program at
// rest, to three moments on the screen, each next to its floor:
//  - the document view with its sign (floor: a bare window whose list's
//    double click switches to a page with a sign on it);
//  - the first page visible: the page as the PDF worker draws it, where the
//    PDF viewer will put its own (floor: the bare web view above);
//  - the hand-over: the sign gone, the PDF viewer's own page shown (floor:
//    the bare web view above).
// Threads of their own read the screen (through the X server, not the
// window's thread, which may be busy): where the view comes, until it has
// changed from what it showed before the click, and the view's area, until
// it shows a page.
//
//   bench_viewer sign-program|sign-floor <file.pdf>   (internal: one measure)
//
// Every wait of a measure runs the window's event loop, as the program
// does: the web engine does much of its work on the window's thread, and
// waits that sleep between their passes over the events (QTest's) hold it
// back by seconds.
//
// Each measure runs in a process of its own, in a home of its own; the
// median of the runs is kept. Prints the figures, their ratios and the
// machine's load; exits non-zero when a page is never drawn, the request
// shows no sign of the load, the sign goes before the viewer's own page
// shows or never goes (no hand-over), or the hand-over comes later than
// HandOverBound times its floor.

#include "ArchiveFixture.h"
#include "BenchPdf.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/ToolbarPart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "platform/ModeTimer.h"
#include "store/StoreUi.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebEngineStart.h"
#include "viewer/WebView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWebEngineSettings>
#include <QListWidget>
#include <QPainter>
#include <QWebEngineView>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr int LimitMs = 60000;
// The double click's hand-over to the PDF viewer's own page, against a bare
// web view's page: past this ratio the view is taken for stuck.
constexpr double HandOverBound = 3.0;

// Runs the window's event loop until done() holds, looking every `every`
// milliseconds, or until ms have passed; whether it held. (It may hold no
// longer on return: the events handled after the last look, before the
// loop ends, may have changed it, such as the program's next load.)
template <typename Done>
bool waitUntil(Done done, int ms, int every = 5)
{
    if (done())
        return true;
    QEventLoop loop;
    bool held = false;
    QTimer look;
    look.setInterval(every);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!held && done()) {
            held = true;
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start();
    limit.start(ms);
    loop.exec();
    return held || done();
}

void pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    waitUntil([&clock, ms] { return clock.elapsed() >= ms; }, ms + 1000, 20);
}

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

// The page in the view's area, as the screen shows it.
bool pageDrawn(QWidget *view)
{
    QScreen *screen = view->screen();
    if (!screen || !view->isVisible())
        return false;
    const QPoint at = view->mapToGlobal(QPoint(0, 0));
    const QImage shot = screen->grabWindow(0, at.x(), at.y(), view->width(), view->height()).toImage();
    if (shot.isNull())
        return false;
    // BENCH_VIEWER_SHOT=<file.png>: the last look kept, to see what showed.
    if (const QString keep = qEnvironmentVariable("BENCH_VIEWER_SHOT"); !keep.isEmpty())
    {
        shot.save(keep);
        view->grab().save(keep + QStringLiteral(".widget.png"));
        view->window()->grab().save(keep + QStringLiteral(".window.png"));
    }
    return showsPage(shot);
}

// Milliseconds from the clock's start until the page shows in view; -1 past
// the limit.
double waitDrawn(QWidget *view, const QElapsedTimer &clock)
{
    double at = -1;
    waitUntil(
        [&] {
            if (pageDrawn(view))
                at = clock.nsecsElapsed() / 1e6;
            return at >= 0;
        },
        LimitMs, 15);
    return at;
}

// A measure's figures: request to page drawn, request to the load's end.
void print(double drawn, double loadEnded)
{
    std::printf("%.1f %.1f\n", drawn, loadEnded);
}

// Reads an area of the screen on a thread of its own, through a
// connection of its own to the X server, until it differs from what it
// showed at start (most of its pixels changed) or, looking for a page,
// until it shows one (showsPage): the time of that, from the clock's start,
// is what the screen showed the answer at.
class ScreenWatch
{
public:
    enum class Look { Change, Page };
    explicit ScreenWatch(const QRect &area, Look look = Look::Change) : m_area(area), m_look(look) {}
    ~ScreenWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // Takes the area as it is, then watches it from clock's start on.
    bool start(const QElapsedTimer *clock)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (!m_connection || xcb_connection_has_error(m_connection))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_before = grab();
        if (m_before.isEmpty())
            return false;
        m_thread = std::thread([this, clock] {
            while (!m_stop) {
                const QByteArray now = grab();
                if (!clock->isValid() || now.size() != m_before.size()
                    || now.size() != qsizetype(m_area.width()) * m_area.height() * 4)
                    continue;
                const qint64 at = clock->nsecsElapsed();
                if (m_look == Look::Page ? showsPage(asImage(now)) : changedMost(now)) {
                    m_changedAt = at;
                    break;
                }
                // A whole view read takes a while: the reads leave the
                // machine room between them.
                if (m_look == Look::Page)
                    std::this_thread::sleep_for(std::chrono::milliseconds(15));
            }
            xcb_disconnect(m_connection);
        });
        return true;
    }
    // Milliseconds from the clock's start to the change; -1 before.
    double changedMs() const { return m_changedAt < 0 ? -1 : m_changedAt / 1e6; }

    // BENCH_VIEWER_FRAMES=<prefix>: the screen's area of the window read
    // every 20 ms for 6 s (or BENCH_VIEWER_FRAMES_MS) from the clock's
    // start, saved as
    // <prefix>-NNNN.png (the milliseconds at which it was read). Each read
    // is kept in memory and all are written on the thread pool once the
    // reading is over, so that writing neither spaces the reads out nor
    // loads the machine meanwhile; framesKept() is true once all are
    // written.
    static void keepFrames(const QRect &area, const QElapsedTimer *clock)
    {
        const QString prefix = qEnvironmentVariable("BENCH_VIEWER_FRAMES");
        if (prefix.isEmpty()) {
            keptFrames() = true;
            return;
        }
        std::thread([area, clock, prefix] {
            ScreenWatch reader(area);
            reader.m_connection = xcb_connect(nullptr, nullptr);
            if (!reader.m_connection || xcb_connection_has_error(reader.m_connection)) {
                keptFrames() = true;
                return;
            }
            reader.m_root = xcb_setup_roots_iterator(xcb_get_setup(reader.m_connection)).data->root;
            QList<std::pair<qint64, QByteArray>> frames;
            bool set = false;
            const int lasting = qEnvironmentVariableIntValue("BENCH_VIEWER_FRAMES_MS", &set);
            qint64 next = 0;
            while (next <= (set && lasting > 0 ? lasting : 6000)) {
                if (!clock->isValid() || clock->elapsed() < next) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                const qint64 at = clock->elapsed();
                frames.append({at, reader.grab()});
                // A read that took longer than the spacing is not caught up.
                next = std::max(next + 20, clock->elapsed());
            }
            xcb_disconnect(reader.m_connection);
            reader.m_connection = nullptr;
            QList<QFuture<void>> writes;
            for (const auto &[at, data] : std::as_const(frames))
                if (data.size() == area.width() * area.height() * 4)
                    writes << QtConcurrent::run([data = data, at = at, area, prefix] {
                        QImage(reinterpret_cast<const uchar *>(data.constData()), area.width(), area.height(),
                               QImage::Format_RGB32)
                            .save(QStringLiteral("%1-%2.png").arg(prefix).arg(at, 4, 10, QLatin1Char('0')));
                    });
            for (QFuture<void> &write : writes)
                write.waitForFinished();
            keptFrames() = true;
        }).detach();
    }
    static bool framesKept() { return keptFrames(); }

private:
    static std::atomic<bool> &keptFrames()
    {
        static std::atomic<bool> kept = false;
        return kept;
    }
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

    QRect m_area;
    Look m_look = Look::Change;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    QByteArray m_before;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_changedAt = -1;
};

// The area in the middle of a page where the view comes with its sign.
QRect middleOf(QWidget *page)
{
    const QPoint centre = page->mapToGlobal(page->rect().center());
    return QRect(centre - QPoint(20, 20), QSize(41, 41));
}

// A double click on a list as the window system sends it: a click, then
// the second press (reported as a double click) and its release; the
// screen's answer in milliseconds from the second press, -1 past the limit.
// clicked is called with the clock as it starts, right before the second
// press.
double doubleClickToScreen(QWidget *list, const QPoint &at, QWidget *page,
                           const std::function<void(const QElapsedTimer &clock)> &clicked = {})
{
    QTest::mouseClick(list, Qt::LeftButton, {}, at);
    // The click's own answer has been drawn.
    pause(500);
    static QElapsedTimer clock;
    ScreenWatch watch(middleOf(page));
    if (!watch.start(&clock))
        return -1;
    QWidget *window = page->window();
    ScreenWatch::keepFrames(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()), &clock);
    clock.start();
    if (clicked)
        clicked(clock);
    QTest::mouseDClick(list, Qt::LeftButton, {}, at);
    QTest::mouseRelease(list, Qt::LeftButton, {}, at);
    if (!waitUntil([&watch] { return watch.changedMs() >= 0; }, 10000))
        return -1;
    return watch.changedMs();
}

// The web view's sign watched from the window's thread every 5 ms: when it
// goes, from the clock's start, and whether the screen then shows the page
// (looked for from 40 ms after, when the screen shows the window's next
// frame, which no longer holds what stood under the sign, to 300 ms
// after).
class SignWatch
{
public:
    SignWatch(WebView *view, const QElapsedTimer &clock) : m_view(view), m_clock(clock)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { look(); });
    }
    void start() { m_timer.start(); }
    bool done() const { return m_goneMs >= 0 && !m_timer.isActive(); }
    double goneMs() const { return m_goneMs; }
    bool pageShownAsItWent() const { return m_pageShown; }
    // BENCH_VIEWER_PICTURES=<prefix>: the screen kept as the sign goes
    // (<prefix>-sign-gone.png).
    static void keepScreen(QWidget *window, const char *what)
    {
        if (const QString pictures = qEnvironmentVariable("BENCH_VIEWER_PICTURES"); !pictures.isEmpty())
            window->screen()->grabWindow(0).save(pictures + QLatin1Char('-') + QLatin1String(what) + ".png");
    }

private:
    void look()
    {
        if (!m_clock.isValid())
            return;
        if (m_goneMs < 0) {
            if (m_view->busyShown())
                return;
            m_goneMs = m_clock.nsecsElapsed() / 1e6;
            keepScreen(m_view->window(), "sign-gone");
        }
        const double since = m_clock.nsecsElapsed() / 1e6 - m_goneMs;
        if (since < 40)
            return;
        m_pageShown = pageDrawn(m_view);
        if (m_pageShown || since > 300)
            m_timer.stop();
    }

    WebView *m_view;
    const QElapsedTimer &m_clock;
    QTimer m_timer;
    double m_goneMs = -1;
    bool m_pageShown = false;
};

// The floor: a bare window whose list's double click shows a page with a
// sign on a grey ground.
int signFloorRun(int &argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1346, 900);
    window.move(20, 20);
    auto *pages = new QStackedWidget(&window);
    pages->setGeometry(260, 75, 1346 - 260, 900 - 75 - 24);
    auto *list = new QListWidget;
    for (int i = 0; i < 200; ++i)
        list->addItem(QStringLiteral("Document %1").arg(i));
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
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    pause(500);
    const QRect first = list->visualItemRect(list->item(0));
    const double ms = doubleClickToScreen(list->viewport(), first.center(), pages);
    std::printf("%.1f\n", ms);
    return ms < 0 || pages->currentIndex() != 1 ? 1 : 0;
}

int floorRun(int &argc, char **argv, const QString &pdf)
{
    // A bare web view, started as Qt's documentation asks, drawing in
    // software as the program's views do (WebEngineFrame.cpp).
    WebEngineStart::prepare({true, QString()});
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QWebEngineView view;
    // Debian's engine leaves plug-ins off: the PDF viewer needs them.
    view.settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    view.settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    view.resize(1150, 760);
    view.move(50, 50);
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) { loaded = true; });
    view.setHtml(QStringLiteral("<html><body></body></html>"));
    if (!waitUntil([&] { return loaded; }, LimitMs))
        return 1;
    QElapsedTimer clock;
    double loadEnded = -1;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) {
        if (loadEnded < 0)
            loadEnded = clock.nsecsElapsed() / 1e6;
    });
    clock.start();
    view.load(QUrl::fromLocalFile(pdf));
    const double ms = waitDrawn(&view, clock);
    print(ms, loadEnded);
    return ms < 0 ? 1 : 0;
}

// The user's last archive: a few documents, each page the PDF.
bool buildArchive(const QString &pdf)
{
    if (!AppFolders::ensure())
        return false;
    const QString path = QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.vellumrydb"));
    ArchiveFixture::Options options;
    options.documents = 12;
    options.textChars = 100;
    QString error;
    if (!ArchiveFixture::build(path, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QFile in(pdf);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    Database db;
    if (!db.open(path))
        return false;
    if (!db.execute(QStringLiteral("UPDATE Scan SET Image=?, Typ='application/pdf', FileName='Document.pdf'"),
                    {in.readAll()}))
        return false;
    db.close();
    QFile settings(QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist")));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                   "<key>LastOpenDB</key>\n<string>VellumryDB.vellumrydb</string>\n"
                   "<key>LastIndexUpdate</key>\n<string>2024-01-01</string>\n</dict>\n</plist>\n");
    return true;
}

// The program's window on the archive, shown at the size a person has it:
// the size it opens at on a 1600 x 1000 screen, wider than its design, where
// the PDF viewer shows a page at 100 % in the middle of its view rather than
// fitted to its width.
std::unique_ptr<MainWindow> shownWindow()
{
    std::unique_ptr<MainWindow> window = MainWindow::make();
    window->databases()->setStoreUi(std::make_shared<StoreUi>());
    window->Event_Open();
    window->setWindowState(Qt::WindowNoState);
    window->resize(1500, 900);
    window->move(20, 20);
    window->show();
    return window;
}

int programRun(int &argc, char **argv, const QString &pdf)
{
    WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
    App app(argc, argv);
    KtMsgDialog::setUnattended(true);
    if (!buildArchive(pdf) || !App::Event_Open())
        return 1;
    const std::unique_ptr<MainWindow> windowMade = shownWindow();
    MainWindow &window = *windowMade;
    // The list shows its rows: a person opens the first document at once.
    if (!waitUntil([&] { return window.listPage()->KtListItems->ListCount() > 0 && !window.TimerOpen->isActive(); },
                   LimitMs))
        return 1;
    window.listPage()->KtListItems->ListIndex(0);
    QElapsedTimer clock;
    double loadEnded = -1;
    QObject::connect(window.viewer()->HTMLScan, &WebView::LoadingChanged, window.viewer()->HTMLScan, [&](bool loading) {
        if (!loading && loadEnded < 0 && clock.isValid())
            loadEnded = clock.nsecsElapsed() / 1e6;
    });
    // BENCH_VIEWER_PICTURES=<prefix>: the screen kept as the load ends
    // (<prefix>-load-ended.png) and as the sign goes (<prefix>-sign-gone.png).
    QObject::connect(window.viewer()->HTMLScan, &WebView::LoadingChanged, window.viewer()->HTMLScan, [&](bool loading) {
        if (!loading)
            SignWatch::keepScreen(&window, "load-ended");
    });
    // The sign goes: when, and whether the page showed by then.
    SignWatch sign(window.viewer()->HTMLScan, clock);
    clock.start();
    window.toolbar()->_FichierDisplay_Action();
    // The request shows at once that a page is on its way.
    const bool busy = window.viewer()->HTMLScan->busyShown() || loadEnded >= 0;
    sign.start();
    const double ms = waitDrawn(window.viewer()->HTMLScan, clock);
    if (!waitUntil([&] { return sign.done(); }, LimitMs))
        std::fprintf(stderr, "the sign never went\n");
    const double signGone = sign.goneMs();
    const bool drawnWhenSignWent = sign.pageShownAsItWent();
    std::printf("%.1f %.1f %.1f\n", ms, loadEnded, signGone);
    if (!busy)
        std::fprintf(stderr, "no sign of the load after the request\n");
    // The sign stays until the page shows, and goes with it.
    if (signGone < 0 || !drawnWhenSignWent) {
        std::fprintf(stderr, "the sign went at %.0f ms, the page %s\n", signGone,
                     drawnWhenSignWent ? "shown" : "not shown yet");
        return 1;
    }
    if (window.MainPage->currentIndex() != 1 || window.viewer()->HTMLScan->url().isEmpty())
        std::fprintf(stderr, "the document view page does not show the document\n");
    return ms < 0 || !busy ? 1 : 0;
}

// The program's window at rest after its start (the list shown, the web
// engine started and its PDF check's page loaded): a double click on the
// first document, to the document view with its sign on the screen.
int signProgramRun(int &argc, char **argv, const QString &pdf)
{
    WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
    App app(argc, argv);
    KtMsgDialog::setUnattended(true);
    if (!buildArchive(pdf) || !App::Event_Open()) {
        std::fprintf(stderr, "the archive could not be made or opened\n");
        return 1;
    }
    const std::unique_ptr<MainWindow> windowMade = shownWindow();
    MainWindow &window = *windowMade;
    WebView *view = window.viewer()->HTMLScan;
    if (!waitUntil(
            [&] {
                return window.listPage()->KtListItems->ListCount() > 0 && !window.TimerOpen->isActive()
                       && WebView::engineStarted() && view->hasPage() && !view->isLoading()
                       && view->loadedBase().fileName() == QLatin1String("getplugins.html");
            },
            LimitMs)) {
        std::fprintf(stderr, "the window never came to rest\n");
        return 1;
    }
    pause(1000);
    KtListBox *list = window.listPage()->KtListItems;
    // From the double click: the first page on the screen (the PDF worker's
    // picture of it at first), and the sign's going with the viewer's own
    // page shown, the view's hand-over.
    std::unique_ptr<SignWatch> sign;
    const QElapsedTimer *clicked = nullptr;
    const double ms = doubleClickToScreen(list->CanvasList, QPoint(40, list->RowHeight / 2), window.MainPage,
                                          [&](const QElapsedTimer &clock) {
                                              clicked = &clock;
                                              sign = std::make_unique<SignWatch>(view, clock);
                                              sign->start();
                                          });
    const bool shown = waitUntil([&] { return window.MainPage->currentIndex() == 1; }, LimitMs);
    if (!shown)
        std::fprintf(stderr, "the double click did not show the document view\n");
    // The view has its place once the sign shows (a page that was never
    // shown has none before); the page comes later, and is timed from the
    // click whenever the screen first shows it.
    ScreenWatch page(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()), ScreenWatch::Look::Page);
    const bool pageSeen = clicked && page.start(clicked)
                          && waitUntil([&] { return page.changedMs() >= 0; }, LimitMs);
    if (!pageSeen)
        std::fprintf(stderr, "the first page never showed\n");
    const bool handedOver = sign && waitUntil([&] { return sign->done(); }, LimitMs) && sign->pageShownAsItWent();
    if (!handedOver)
        std::fprintf(stderr, "no hand-over: the sign went at %.0f ms, the viewer's page %s\n",
                     sign ? sign->goneMs() : -1.0, sign && sign->pageShownAsItWent() ? "shown" : "not shown");
    std::printf("%.1f %.1f %.1f\n", ms, page.changedMs(), sign ? sign->goneMs() : -1.0);
    // The frames kept are read meanwhile.
    if (!waitUntil([] { return ScreenWatch::framesKept(); }, LimitMs))
        std::fprintf(stderr, "the frames kept were never written\n");
    return ms < 0 || !shown || !pageSeen || !handedOver ? 1 : 0;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

struct Measure
{
    double drawn = -1;       // request to the page drawn
    double loadEnded = -1;   // request to the engine's end of the load
    double signGone = -1;    // request to the sign gone (the program)
};

// One measure in a process of its own, in a fresh home; drawn -1 when it
// failed.
Measure measure(const QString &self, const QString &mode, const QString &pdf)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // A display without a graphics card: the engine draws in software.
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(self, {mode, pdf});
    if (!p.waitForFinished(LimitMs * 2) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(mode), p.readAllStandardError().right(500).constData());
        return {};
    }
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    return {f.value(0).toDouble(), f.value(1, "-1").toDouble(), f.value(2, "-1").toDouble()};
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && (QByteArray(argv[1]) == "program" || QByteArray(argv[1]) == "floor")) {
        const QString pdf = QString::fromLocal8Bit(argv[2]);
        return QByteArray(argv[1]) == "program" ? programRun(argc, argv, pdf) : floorRun(argc, argv, pdf);
    }
    if (argc > 2 && QByteArray(argv[1]) == "sign-program")
        return signProgramRun(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc > 2 && QByteArray(argv[1]) == "sign-floor")
        return signFloorRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_viewer needs a display: run it under xvfb-run\n");
        return 2;
    }
    // Fonts, for the PDF's text.
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    // By default the scanned invoice of 36 pages (2.86 MB) users open.
    QTemporaryDir made;
    QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : made.filePath(QStringLiteral("Facture.pdf"));
    if (argc <= 2) {
        QFile out(pdf);
        const QByteArray bytes = BenchPdf::manyPages(36);
        if (!made.isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
            std::fprintf(stderr, "the PDF could not be written: %s\n", qPrintable(pdf));
            return 2;
        }
    }
    if (!QFile::exists(pdf)) {
        std::fprintf(stderr, "no such PDF: %s\n", qPrintable(pdf));
        return 2;
    }
    const QString loadBefore = loadAverage();
    QList<double> program, floor, programGap, floorGap, signGone;
    for (int i = 0; i < runs; ++i) {
        const Measure f = measure(QCoreApplication::applicationFilePath(), QStringLiteral("floor"), pdf);
        const Measure p = measure(QCoreApplication::applicationFilePath(), QStringLiteral("program"), pdf);
        if (f.drawn <= 0 || p.drawn <= 0) {
            std::printf("run %d: a page was never drawn: WRONG\n", i + 1);
            return 1;
        }
        floor << f.drawn;
        program << p.drawn;
        floorGap << f.drawn - f.loadEnded;
        // The program's page drawn first is the worker's picture, before
        // the load ends: the gap is to the viewer's own page.
        programGap << p.signGone - p.loadEnded;
        signGone << p.signGone;
        std::printf("run %d: program %.0f ms (load ended at %.0f ms, sign gone at %.0f ms), floor %.0f ms (load ended "
                    "at %.0f ms)\n",
                    i + 1, p.drawn, p.loadEnded, p.signGone, f.drawn, f.loadEnded);
    }
    // The double click, the program at rest: its sign, its first page (the
    // worker's picture), its hand-over to the viewer's own page.
    QList<double> signProgram, signFloor, pictureProgram, handOver;
    for (int i = 0; i < runs; ++i) {
        const Measure f = measure(QCoreApplication::applicationFilePath(), QStringLiteral("sign-floor"), pdf);
        const Measure p = measure(QCoreApplication::applicationFilePath(), QStringLiteral("sign-program"), pdf);
        if (f.drawn < 0 || p.drawn < 0 || p.loadEnded < 0 || p.signGone < 0) {
            std::printf("run %d: the double click's sign, first page or hand-over never showed: WRONG\n", i + 1);
            return 1;
        }
        signFloor << f.drawn;
        signProgram << p.drawn;
        pictureProgram << p.loadEnded;
        handOver << p.signGone;
        std::printf("run %d: double click to the view with its sign on the screen: program %.0f ms, floor %.0f ms; "
                    "to the first page visible %.0f ms; to the viewer's own page (hand-over) %.0f ms\n",
                    i + 1, p.drawn, f.drawn, p.loadEnded, p.signGone);
    }
    const double p = median(program), f = median(floor);
    const auto ratio = [f](double v) { return f > 0 ? v / f : 0.0; };
    // The floor is the viewer's own page, timed from the view's load call:
    // the program's figure beside it is its viewer's own page too (the sign
    // gone). The worker's picture, shown before it, is printed apart.
    std::printf("request to the viewer's own page shown, the sign gone (median of %d): program %.0f ms, floor (a bare "
                "web view drawing in software, from its load call) %.0f ms, ratio %.2f\n",
                runs, median(signGone), f, ratio(median(signGone)));
    std::printf("request to the worker's picture of the first page (median): program %.0f ms\n", p);
    // The engine ends the load before the PDF viewer has drawn the page.
    std::printf("load ended to the viewer's own page drawn (median): program %.0f ms, floor %.0f ms\n",
                median(programGap),
                median(floorGap));
    const double signP = median(signProgram), signF = median(signFloor);
    std::printf("double click to the view with its sign on the screen (median of %d): program %.0f ms, floor %.0f ms, "
                "ratio %.2f\n",
                runs, signP, signF, signF > 0 ? signP / signF : 0.0);
    std::printf("double click to the worker's picture of the first page (median of %d): program %.0f ms\n", runs,
                median(pictureProgram));
    std::printf("double click to the viewer's own page, the hand-over (median of %d): program %.0f ms, floor (the "
                "bare web view from its load call) %.0f ms, ratio %.2f   (goal 1.2x) %s\n",
                runs, median(handOver), f, ratio(median(handOver)), ratio(median(handOver)) <= 1.2 ? "ok" : "OVER");
    std::printf("machine load (1, 5, 15 min): before %s, after %s, %d cores\n", qPrintable(loadBefore),
                qPrintable(loadAverage()), QThread::idealThreadCount());
    if (ratio(median(handOver)) > HandOverBound) {
        std::printf("the hand-over to the viewer's own page takes over %.1f times its floor: WRONG\n", HandOverBound);
        return 1;
    }
    return 0;
}
