#include "viewer/WebView.h"

#include "app/App.h"
#include "app/InputHold.h"
#include "app/KtMsgDialog.h"
#include "controls/BusySign.h"
#include "controls/KeyCodes.h"
#include "platform/Behind.h"
#include "platform/PdfWorker.h"
#include "texts/Languages.h"
#include "viewer/PdfViewerLayout.h"
#include "viewer/WebEngineFrame.h"
#include "viewer/WebEngineStart.h"
#include "viewer/WebNavigation.h"
#include "viewer/WebPictures.h"

#include <QApplication>
#include <QChildEvent>
#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLibrary>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <pthread.h>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <vector>

#ifdef VELLUMRY_XCB
#include <xcb/xcb.h>
#endif

// Between the mapping of the window that holds the view and its first
// frame, the screen shows what lies under it, black on a bare display. On X
// the native window is given the window's background colour just before it
// is mapped, so that moment shows an empty window.
class FirstFrameGround : public QObject
{
public:
    explicit FirstFrameGround(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            paintGround(window->windowHandle(), window->palette().color(QPalette::Window));
            deleteLater();
        }
        return false;
    }

private:
    static void paintGround(QWindow *window, const QColor &colour)
    {
#ifdef VELLUMRY_XCB
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!window || !x11 || !x11->connection())
            return;
        const uint32_t pixel = 0xff000000u | (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8)
                               | uint32_t(colour.blue());
        xcb_change_window_attributes(x11->connection(), xcb_window_t(window->winId()), XCB_CW_BACK_PIXEL, &pixel);
        xcb_flush(x11->connection());
#else
        Q_UNUSED(window)
        Q_UNUSED(colour)
#endif
    }
};

// Watches the whole application for a drag leaving the view's widgets.
class LeaveWatch : public QObject
{
public:
    explicit LeaveWatch(WebView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DragLeave && watched->isWidgetType()
            && m_view->isAncestorOf(static_cast<QWidget *>(watched)))
            emit m_view->DragExit(nullptr, 0);
        return false;
    }

private:
    WebView *m_view;
};

namespace {

// A call waiting for the module's libraries to load on their thread.
struct ModuleWaiter {
    QPointer<QObject> context;
    std::function<void()> then;
};

// The engine's module, loaded once for the whole program.
struct EngineModule {
    QString file; // set by a test; empty: looked for
    QFuture<void> background; // loading the libraries behind the window
    bool backgroundAsked = false; // that load was started and not handed over yet
    // Those waiting for it, answered on the main thread by the load's own
    // hand-over, which runs after the load's work whenever they came.
    std::vector<ModuleWaiter> waiters;
    std::atomic<bool> loading = false; // the thread's work runs
    bool tried = false;
    bool loaded = false;
    bool told = false;
    bool started = false;
    qint64 startBegan = 0; // CLOCK_MONOTONIC ns
    qint64 startEnded = 0;
    QString error;
    WebEngineVersionFn version = nullptr;
    WebStartEngineFn start = nullptr;
    WebMakeFrameFn make = nullptr;
};

EngineModule &engineModule()
{
    static EngineModule module;
    return module;
}

// Where the module may lie: in the library folder of the program (the
// installed one, which a build tree mirrors beside its program), or the
// one the start-up named (tests and benchmarks of a build tree).
// (The names come from the build: src/CMakeLists.txt.)
QStringList moduleCandidates()
{
    const QString name = QStringLiteral(VELLUMRY_WEB_MODULE_NAME);
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList candidates = {
        QDir::cleanPath(QDir(programDir.filePath(QStringLiteral(VELLUMRY_WEB_MODULE_INSTALLED))).filePath(name))};
    if (const QString named = WebEngineStart::moduleFile(); !named.isEmpty())
        candidates << named;
    candidates.removeDuplicates();
    return candidates;
}

// The engine's libraries are bound at once, on the thread that loads them:
// the calls that follow do not bind them one by one.
constexpr QLibrary::LoadHints LoadHints = QLibrary::ResolveAllSymbolsHint;

// Loads the module from file; "" when loaded, else why not.
QString loadFrom(const QString &file, EngineModule &module)
{
    QLibrary library(file);
    library.setLoadHints(LoadHints);
    if (!library.load())
        return library.errorString();
    const auto revision = reinterpret_cast<WebEngineRevisionFn>(library.resolve("vellumryWebRevision"));
    module.version = reinterpret_cast<WebEngineVersionFn>(library.resolve("vellumryWebEngineVersion"));
    module.start = reinterpret_cast<WebStartEngineFn>(library.resolve("vellumryWebStartEngine"));
    module.make = reinterpret_cast<WebMakeFrameFn>(library.resolve("vellumryWebMakeFrame"));
    if (!revision || !module.version || !module.start || !module.make || revision() != WebEngineFrame::Revision) {
        module.version = nullptr;
        module.start = nullptr;
        module.make = nullptr;
        return QStringLiteral("%1: not a web engine module of this version of Vellumry").arg(file);
    }
    // The module stays loaded until the program ends (the QLibrary object
    // going does not unload it).
    return QString();
}

} // namespace

static QStringList moduleFiles()
{
    const EngineModule &module = engineModule();
    return module.file.isEmpty() ? moduleCandidates() : QStringList{module.file};
}

void WebView::loadEngineModuleInBackground(QObject *context, std::function<void()> then)
{
    EngineModule &module = engineModule();
    if (module.loaded || module.tried || !QCoreApplication::instance()) {
        QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
            context,
            [guard, then = std::move(then)]() {
                if (!guard)
                    return;
                loadEngineModule();
                if (then)
                    then();
            },
            Qt::QueuedConnection);
        return;
    }
    module.waiters.push_back({context, std::move(then)});
    if (module.backgroundAsked)
        return;
    // The first file that exists is loaded there; what fails is told by
    // loadEngineModule() afterwards.
    const QStringList files = moduleFiles();
    module.loading = true;
    module.backgroundAsked = true;
    module.background = Behind::run([files] {
        // The pool's thread carries the load's name meanwhile, as the
        // system's tools show it.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        pthread_setname_np(pthread_self(), "WebEngineModule");
        for (const QString &file : files) {
            if (!QFileInfo::exists(file))
                continue;
            QLibrary library(file);
            library.setLoadHints(LoadHints);
            library.load();
            break;
        }
        pthread_setname_np(pthread_self(), name);
        engineModule().loading = false;
    });
    // Handed over on the main thread once the load has ended: whoever asked
    // before that runs is among the waiters, whoever asks later finds the
    // load done.
    Behind::ended(module.background, QCoreApplication::instance(),
                  [](const QFuture<void> &) { WebView::moduleLoadEnded(); });
    // A load cannot be stopped: the application object waits for it before
    // it goes, so that nothing the libraries start finds it gone.
    static const bool waitAtEnd = [] {
        qAddPostRoutine([] {
            if (engineModule().backgroundAsked) {
                engineModule().background.waitForFinished();
                engineModule().backgroundAsked = false;
            }
        });
        return true;
    }();
    Q_UNUSED(waitAtEnd)
}

bool WebView::engineModuleLoading()
{
    return engineModule().loading;
}

void WebView::moduleLoadEnded()
{
    EngineModule &module = engineModule();
    if (!module.backgroundAsked)
        return;
    module.background.waitForFinished();
    module.backgroundAsked = false;
    loadEngineModule();
    const std::vector<ModuleWaiter> waiters = std::move(module.waiters);
    module.waiters.clear();
    for (const ModuleWaiter &waiter : waiters) {
        if (waiter.context && waiter.then)
            waiter.then();
    }
}

bool WebView::loadEngineModule()
{
    EngineModule &module = engineModule();
    if (module.loaded || module.tried)
        return module.loaded;
    // Loaded meanwhile behind the window: that load ends first (its waiters
    // are answered when its hand-over runs).
    if (module.backgroundAsked)
        module.background.waitForFinished();
    module.tried = true;
    const QStringList candidates = moduleFiles();
    QStringList errors;
    for (const QString &file : candidates) {
        if (!QFileInfo::exists(file))
            continue;
        const QString error = loadFrom(file, module);
        if (error.isEmpty()) {
            module.loaded = true;
            module.error.clear();
            return true;
        }
        errors << error;
    }
    if (errors.isEmpty())
        errors << QStringLiteral("%1 not found (%2)")
                      .arg(QStringLiteral(VELLUMRY_WEB_MODULE_NAME),
                           QDir::toNativeSeparators(candidates.join(QStringLiteral(", "))));
    module.error = errors.join(QLatin1Char('\n'));
    std::fprintf(stderr, "The web view's engine could not be loaded: %s\n", qPrintable(module.error));
    if (!module.told) {
        module.told = true;
        // The user must be able to read and answer it: while the window
        // waits with the input held (an archive's upgrade), it comes once
        // the wait has ended.
        InputHold::whenFree(QCoreApplication::instance(), [error = module.error] {
            KtMsgDialog::Warning(
                Languages::lookup(QStringLiteral("WebView.Cons_EngineMissing"),
                                  QStringLiteral("Les documents ne peuvent pas être affichés dans la fenêtre.")),
                Languages::replaceFirst(
                    Languages::lookup(QStringLiteral("WebView.Cons_EngineMissingInfo"),
                                      QStringLiteral("Le moteur web de Vellumry n’a pas pu être chargé ; vos "
                                                     "documents ne sont pas touchés et s’ouvrent toujours dans "
                                                     "leur application. Réinstallez Vellumry pour les revoir "
                                                     "ici.\n\n$$")),
                    QStringLiteral("$$"), error));
        });
    }
    return false;
}

QString WebView::engineModuleError()
{
    return engineModule().error;
}

void WebView::setEngineModuleFile(const QString &file)
{
    EngineModule &module = engineModule();
    module.file = file;
    if (!module.loaded) {
        module.tried = false;
        module.told = false;
        module.error.clear();
    }
}

QString WebView::engineVersion()
{
    const EngineModule &module = engineModule();
    return module.loaded ? QString::fromLatin1(module.version()) : QString();
}

namespace {

// The worker leaves what a page does not paint see-through: the viewer
// shows it white, as paper.
QImage onPaper(const QImage &page)
{
    if (page.isNull() || !page.hasAlphaChannel())
        return page;
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, page);
    return paper;
}

} // namespace

// The plain ground under the sign and, once the PDF worker has drawn it,
// the document's first page on it where the PDF viewer puts its own.
class PdfGround : public QWidget
{
public:
    using QWidget::QWidget;
    void setPicture(const QImage &picture, int pages, const QSizeF &points)
    {
        if (picture.isNull() && m_picture.isNull())
            return;
        m_picture = onPaper(picture);
        m_pages = pages;
        m_points = points;
        update();
    }
    bool hasPicture() const { return !m_picture.isNull(); }
    // What a frame is compared with, on any thread: the picture (shared,
    // never changed in place), the ground's size, the page's and the
    // document's.
    struct Look
    {
        QImage picture;
        QSize view;
        QSizeF points;
        int pages = 0;
        bool shownIn(const QImage &frame) const
        {
            return WebView::showsPagePicture(frame, view, picture, points, pages);
        }
    };
    Look look() const { return {m_picture, size(), m_points, m_pages}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), WebView::pdfGround());
        const QRect place = PdfViewerLayout::firstPage(size(), m_points, m_pages);
        if (place.isEmpty())
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, m_picture);
    }

private:
    QImage m_picture;
    int m_pages = 0;
    QSizeF m_points; // the page's own size
};

WebView::WebView(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    m_ground = new PdfGround(this);
    m_ground->setObjectName(QStringLiteral("WebViewGround"));
    m_ground->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ground->setAttribute(Qt::WA_OpaquePaintEvent);
    m_ground->setFocusPolicy(Qt::NoFocus);
    m_ground->hide();
    m_busy = new BusySign(this);
    m_busy->setObjectName(QStringLiteral("WebViewBusy"));
    m_busy->hide();
    m_heldLoadLimit.setSingleShot(true);
    m_heldLoadLimit.setInterval(kHeldLoadMs);
    connect(&m_heldLoadLimit, &QTimer::timeout, this, &WebView::startHeldLoad);
    m_keyWatch.setInterval(kKeyLookMs);
    connect(&m_keyWatch, &QTimer::timeout, this, &WebView::watchViewerKey);
    // The viewer's page drawn while the view holds the keyboard focus: the
    // page keys go on to the viewer from now on.
    connect(this, &WebView::FirstPageShown, this, [this] {
        const QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == this || isAncestorOf(focus)))
            giveViewerKeyboard();
    });
}

int WebView::pdfPages() const
{
    return !m_countedFor.isEmpty() && m_countedFor == url() ? m_pdfPages : 0;
}

bool WebView::giveViewerKeyboard()
{
    if (!m_frame || pdfPages() <= 0 || m_pdfPoints.isEmpty())
        return false;
    QWindow *shown = window()->windowHandle();
    const QRect page = PdfViewerLayout::firstPage(size(), m_pdfPoints, m_pdfPages);
    if (page.isEmpty() || !shown || !m_frame->widget()->isVisible())
        return false;
    // On the ground just left of the first page, below its top: nothing of
    // the document (a link, a form's field, its text) lies there.
    const QPoint at(page.left() - PdfViewerLayout::kSide / 2,
                    std::min(page.top() + 20, height() - PdfViewerLayout::kScrollBar - 1));
    if (!rect().contains(at) || childAt(at) == m_busy)
        return false;
    // Through the window, as the window system's click comes: the window
    // hands it to the engine's widget under it.
    const QPointF inWindow = mapTo(window(), at);
    const QPointF global = mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, inWindow, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shown, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inWindow, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shown, &release);
    // The engine moves its focus into the viewer once its page has had
    // the click: until then keys go to the page around the viewer, which
    // hands them back unused.
    m_takingKeyboard = true;
    m_keyboardWait.start();
    return true;
}

void WebView::sendViewerKey(int key, Qt::KeyboardModifiers modifiers)
{
    m_viewerKeys.append({key, modifiers});
    if (!m_keyInFlight)
        sendNextViewerKey();
}

bool WebView::sentByItself(const QKeyEvent *event) const
{
    return m_keyInFlight && !event->spontaneous() && !m_viewerKeys.isEmpty()
           && event->key() == m_viewerKeys.constFirst().key;
}

void WebView::sendNextViewerKey()
{
    QWidget *target = QApplication::focusWidget();
    if (m_viewerKeys.isEmpty() || !m_frame || !target || !isAncestorOf(target)) {
        const bool sent = !m_viewerKeys.isEmpty() || m_keyInFlight;
        m_viewerKeys.clear();
        m_keyInFlight = false;
        m_keyWatch.stop();
        if (sent)
            emit ViewerKeysSent();
        return;
    }
    m_keyInFlight = true;
    m_keyBack = false;
    m_keyMoved = false;
    m_keySteady = 0;
    m_keyDrawing = m_frame->widget()->grab().toImage();
    const ViewerKey key = m_viewerKeys.constFirst();
    // Pressed and released, as typed, in the order of the window's events.
    auto *press = new QKeyEvent(QEvent::KeyPress, key.key, key.modifiers);
    // The last few sent, for their return.
    m_keysSent.append(key.key);
    if (m_keysSent.size() > 8)
        m_keysSent.removeFirst();
    QCoreApplication::postEvent(target, press);
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key.key, key.modifiers));
    m_keySent.start();
    m_keyWatch.start();
}

void WebView::watchViewerKey()
{
    if (!m_keyInFlight || !m_frame) {
        m_keyWatch.stop();
        return;
    }
    if (m_keyBack) {
        // The page around the viewer handed the key back: the viewer has
        // not taken the keyboard yet. Sent again on the next look, until
        // the limit.
        if (viewerTakingKeyboard()) {
            m_keyInFlight = false;
            m_keyWatch.stop();
            QTimer::singleShot(kKeyLookMs, this, [this] {
                if (!m_keyInFlight)
                    sendNextViewerKey();
            });
            return;
        }
        m_keyBack = false;
    }
    // The key has done its work once the viewer's drawing has moved and
    // then held still (a move of the viewer is animated, and the next key
    // would start from a place on its way); one that moves nothing (Home
    // on the first page) is done after a while.
    const QImage drawing = m_frame->widget()->grab().toImage();
    if (drawing != m_keyDrawing) {
        m_keyMoved = true;
        m_keySteady = 0;
        m_keyDrawing = drawing;
    } else {
        ++m_keySteady;
    }
    const bool done = (m_keyMoved && m_keySteady >= kKeySteadyLooks) || m_keySent.elapsed() >= kKeyStillMs;
    if (!done)
        return;
    m_keyInFlight = false;
    m_keyWatch.stop();
    if (!m_viewerKeys.isEmpty())
        m_viewerKeys.removeFirst();
    if (m_viewerKeys.isEmpty())
        emit ViewerKeysSent();
    else
        sendNextViewerKey();
}

void WebView::dropViewerKeys()
{
    m_takingKeyboard = false;
    const bool pending = viewerKeysPending();
    m_viewerKeys.clear();
    m_keysSent.clear();
    m_keyInFlight = false;
    m_keyWatch.stop();
    if (pending)
        emit ViewerKeysSent();
}

QColor WebView::pdfGround()
{
    return QColor(82, 86, 89);
}

bool WebView::groundShown() const
{
    return m_ground && m_ground->isVisible();
}

void WebView::showGround(bool on)
{
    if (!on) {
        m_ground->hide();
        return;
    }
    m_ground->setGeometry(rect());
    m_ground->show();
    raiseSign();
}

bool WebView::pagePictureShown() const
{
    return groundShown() && m_ground->hasPicture();
}

void WebView::dropPagePicture()
{
    m_heldLoad = QUrl();
    m_heldPage.reset();
    m_heldLoadLimit.stop();
    ++m_pictureAsks;
    m_pictureFor = QUrl();
    m_ground->setPicture(QImage(), 0, QSizeF());
}

void WebView::askPagePicture(const QUrl &url)
{
    dropPagePicture();
    if (!m_pdfGround || !url.isLocalFile())
        return;
    const QSize box = PdfViewerLayout::pictureBox(size()) * devicePixelRatioF();
    if (box.isEmpty())
        return;
    PdfJob::Request request;
    // The number of pages tells whether the viewer shows its scroll bar.
    request.want = PdfJob::Request::Picture | PdfJob::Request::Pages;
    request.path = url.toLocalFile();
    request.box = box;
    m_pictureFor = url;
    const int ask = m_pictureAsks;
    PdfWorker::shared().ask(std::move(request), this, [this, ask, url](const PdfJob::Answer &answer) {
        // The count stays with its document, also once the viewer has drawn
        // its page.
        if (answer.outcome == PdfJob::Answer::Outcome::Read) {
            m_countedFor = url;
            m_pdfPages = answer.pages;
            m_pdfPoints = answer.pagePoints;
        }
        // An answer for a document shown before comes too late; so does a
        // picture once the viewer has drawn its page.
        if (ask != m_pictureAsks)
            return;
        if (!m_ground->isHidden()) {
            m_ground->setPicture(WebPictures::pdfPicture(answer), answer.pages, answer.pagePoints);
            // On the screen now, before the engine's load takes the thread.
            if (m_ground->isVisible())
                m_ground->repaint();
        }
        startHeldLoad();
    });
}

void WebView::startHeldLoad()
{
    // The engine is on its way: the load waits for it too (engineReady).
    if (m_engineSteps && !m_frame)
        return;
    m_heldLoadLimit.stop();
    if (m_heldLoad.isEmpty())
        return;
    const QUrl url = std::exchange(m_heldLoad, QUrl());
    releaseEngine();
    if (m_frame) {
        // The few last are enough: a navigation is asked a moment after
        // its load.
        if (m_ownLoads.size() >= 4)
            m_ownLoads.removeFirst();
        m_ownLoads.append(url);
        m_lastLoad = url;
        m_lastLoadNavigated = false;
        m_lastLoadEnded = false;
        m_endDeferred = false;
        m_frame->load(url);
        emit LoadAsked(url);
    }
}

namespace {

// Whether two addresses name one page: the engine gives back a file's
// address in its own spelling (spaces and accents escaped).
bool sameAddress(const QUrl &a, const QUrl &b)
{
    if (a.isLocalFile() && b.isLocalFile())
        return a.toLocalFile() == b.toLocalFile();
    return a.adjusted(QUrl::NormalizePathSegments) == b.adjusted(QUrl::NormalizePathSegments);
}

} // namespace

void WebView::raiseSign()
{
    if (m_ground->isVisible())
        m_ground->raise();
    m_busy->raise();
}

void WebView::expectLoad(bool pdf)
{
    ++m_loadsAsked;
    if (m_frame && !isVisible() && !m_frame->widget()->isHidden()) {
        m_frame->widget()->hide();
        m_engineHeld = true;
    }
    m_loadExpected = true;
    m_pdfGround = pdf;
    m_countedFor = QUrl();
    dropPagePicture();
    setLoading(true);
    showSign(true);
    showGround(pdf);
}

void WebView::cancelLoad()
{
    // A load held for its picture releases the engine as it starts: the
    // engine's drawing takes the window's thread meanwhile otherwise.
    if (m_heldLoad.isEmpty())
        releaseEngine();
    if (!m_loadExpected)
        return;
    ++m_loadsAsked;
    m_loadExpected = false;
    setLoading(false);
    dropPagePicture();
}

void WebView::releaseEngine()
{
    if (!m_engineHeld || !m_frame)
        return;
    m_engineHeld = false;
    const QWidget *focus = QApplication::focusWidget();
    const bool focused = focus && (focus == this || isAncestorOf(focus));
    m_frame->widget()->show();
    raiseSign();
    if (focused)
        setFocus();
}

// The engine's view goes first, while this view is whole: what it reports
// as it goes still finds everything.
WebView::~WebView()
{
    m_frame.reset();
}

bool WebView::busyShown() const
{
    return m_busy && m_busy->isOn() && m_busy->isVisible();
}

void WebView::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    if (loading) {
        endFirstPageWait();
        dropViewerKeys();
    }
    showSign(loading);
    emit LoadingChanged(loading);
}

void WebView::showSign(bool on)
{
    if (on == m_busy->isOn())
        return;
    if (on) {
        m_busy->centre();
        raiseSign();
        m_busy->ON();
        m_busy->show();
    } else {
        m_busy->OFF();
        m_busy->hide();
        showGround(false);
    }
}

namespace {

// Samples of a frame: all, white ones, ones of the PDF viewer's ground or
// toolbar, as its style draws them, and the others but the greys the engine
// shows before (its mid-grey ground before the viewer, the light grey of a
// page not drawn yet): a page's own colours (a coloured form, a scan's
// greyish paper).
struct FrameShares {
    qint64 all = 0;
    qint64 white = 0;
    qint64 ground = 0;
    qint64 coloured = 0;
};

FrameShares frameShares(const QImage &frame)
{
    FrameShares shares;
    if (frame.isNull())
        return shares;
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    const auto near = [](QRgb c, int r, int g, int b) {
        return std::abs(qRed(c) - r) <= 6 && std::abs(qGreen(c) - g) <= 6 && std::abs(qBlue(c) - b) <= 6;
    };
    const int step = std::max(1, std::min(image.width(), image.height()) / 100);
    for (int y = 0; y < image.height(); y += step) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += step) {
            const QRgb c = line[x];
            ++shares.all;
            if (qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250)
                ++shares.white;
            else if (near(c, 82, 86, 89) || near(c, 50, 54, 57))
                ++shares.ground;
            else if (!near(c, 200, 200, 200) && !near(c, 128, 128, 128))
                ++shares.coloured;
        }
    }
    return shares;
}

} // namespace

bool WebView::showsPdfPage(const QImage &frame)
{
    const FrameShares s = frameShares(frame);
    // A page of any colour: one without white (coloured paper, a scan) would
    // otherwise keep the sign, and the plain ground under it, over the drawn
    // page until the wait's limit.
    return s.all > 0 && (s.white + s.coloured) * 10 >= s.all && s.ground * 50 >= s.all;
}

bool WebView::showsPdfViewer(const QImage &frame)
{
    const FrameShares s = frameShares(frame);
    return s.all > 0 && s.ground * 2 >= s.all;
}

namespace {

// The mean colour of an area of a picture, read every few pixels.
QRgb meanColour(const QImage &image, const QRect &area)
{
    const QRect inside = area & image.rect();
    const int step = std::max(1, std::min(inside.width(), inside.height()) / 6);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += step) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); x += step) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
            ++n;
        }
    }
    return n == 0 ? 0 : qRgb(int(r / n), int(g / n), int(b / n));
}

} // namespace

bool WebView::showsPagePicture(const QImage &frame, const QSize &view, const QImage &picture,
                               const QSizeF &pagePoints, int pages)
{
    const QRect place = PdfViewerLayout::firstPage(view, pagePoints, pages);
    if (frame.isNull() || picture.isNull() || view.isEmpty() || place.isEmpty())
        return false;
    // The page's part in view, off its edges and the scroll bars, where the
    // viewer's page and the picture may lie a pixel or two apart.
    constexpr int Edge = 6;
    const QRect area = place.adjusted(Edge, Edge, -Edge, -Edge)
                       & QRect(QPoint(0, 0), view).adjusted(0, 0, -PdfViewerLayout::kScrollBar - Edge,
                                                            -PdfViewerLayout::kScrollBar - Edge);
    if (area.isEmpty())
        return false;
    const QImage shown = frame.convertToFormat(QImage::Format_RGB32);
    const QImage drawn = onPaper(picture).convertToFormat(QImage::Format_RGB32);
    const double toFrame = double(shown.width()) / view.width();
    const double toPicture = double(drawn.width()) / place.width();
    // Cells of the area compared by their mean colours: a few text lines
    // apart, another page, or a page the viewer shows blank or in part
    // differ in many of them.
    constexpr int Cell = 16;
    int cells = 0, differing = 0;
    for (int y = area.top(); y + Cell <= area.bottom() + 1; y += Cell) {
        for (int x = area.left(); x + Cell <= area.right() + 1; x += Cell) {
            const QRect cell(x, y, Cell, Cell);
            const auto scaled = [](const QRect &r, double by, const QPoint &origin) {
                const QPointF from = QPointF(r.topLeft() - origin) * by;
                return QRectF(from, QSizeF(r.size()) * by).toAlignedRect();
            };
            const QRgb a = meanColour(shown, scaled(cell, toFrame, QPoint(0, 0)));
            const QRgb b = meanColour(drawn, scaled(cell, toPicture, place.topLeft()));
            ++cells;
            if (std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40
                || std::abs(qBlue(a) - qBlue(b)) > 40)
                ++differing;
        }
    }
    return cells > 0 && differing * 20 <= cells;
}

void WebView::awaitFirstPage()
{
    if (!m_frame || !isVisible())
        return;
    m_awaitingPage = true;
    m_awaitingViewer = false;
    ++m_pageWaits;
    m_navigationsBeforeWait = m_navigations;
    m_pageWait.start();
    m_sawOtherDrawing = false;
    m_pageSteady.invalidate();
    // The picture stays from the load's request to the viewer's page, but
    // only for the document it was drawn of.
    if (url() != m_pictureFor)
        dropPagePicture();
    showSign(true);
    showGround(m_pdfGround);
    if (!m_pageWatch) {
        m_pageWatch = new QTimer(this);
        connect(m_pageWatch, &QTimer::timeout, this, &WebView::checkFirstPage);
    }
    m_pageWatch->start(50);
    checkPdfPages(url());
}

void WebView::checkPdfPages(const QUrl &file)
{
    if (!file.isLocalFile())
        return;
    const int wait = m_pageWaits;
    Behind::then(Behind::run([path = file.toLocalFile()]() { return WebPictures::pdfPages(path); }), this,
                 [this, wait, file](WebPictures::PdfPages pages) {
        // A worker that could not tell says nothing about the file: the
        // viewer's own reading of it decides, as for a sound one.
        if (!m_awaitingPage || wait != m_pageWaits || pages == WebPictures::PdfPages::Drawn
            || pages == WebPictures::PdfPages::Failed)
            return;
        // A locked PDF shows no page before its password is given in the
        // viewer's own prompt: the viewer drawn with it is enough.
        if (pages == WebPictures::PdfPages::Locked) {
            m_awaitingViewer = true;
            return;
        }
        // A damaged one never shows a page.
        endFirstPageWait();
        emit FirstPageShown();
        emit PdfUnreadable(file);
    });
}

void WebView::checkFirstPage()
{
    if (!m_awaitingPage || m_pageLook)
        return;
    // The engine's drawing as it shows now; the sign in front of it (and the
    // ground with the worker's picture of the page) is not part of it.
    QElapsedTimer grabbing;
    grabbing.start();
    const QImage frame = m_frame && isVisible() ? m_frame->widget()->grab().toImage() : QImage();
    // A look has the engine render and read back its whole drawing on this
    // thread, where the engine also does much of its own work: in software
    // on a busy machine each takes tens of milliseconds. The looks are
    // spaced so that they take about a tenth of the thread, every 50 ms at
    // the most and every 250 ms at the least.
    m_pageWatch->setInterval(int(std::clamp<qint64>(grabbing.elapsed() * 10, 50, 250)));
    if (frame.isNull()) {
        pageLooked(m_pageWaits, false);
        return;
    }
    // The page awaited: this document's, as the worker drew it, when there
    // is its picture (not another document's page, nor one half drawn).
    // The frame is compared behind the window, one look at a time.
    const bool viewer = m_awaitingViewer;
    const std::optional<PdfGround::Look> picture =
        !viewer && pagePictureShown() ? std::optional(m_ground->look()) : std::nullopt;
    m_pageLook = true;
    Behind::then(Behind::run([frame, viewer, picture]() {
                     bool page = viewer ? showsPdfViewer(frame) : showsPdfPage(frame);
                     if (page && picture)
                         page = picture->shownIn(frame);
                     return page;
                 }),
                 this, [this, wait = m_pageWaits](bool page) {
                     m_pageLook = false;
                     pageLooked(wait, page);
                 });
}

void WebView::pageLooked(int wait, bool page)
{
    if (!m_awaitingPage || wait != m_pageWaits)
        return;
    // The engine first shows what it drew last, however long ago: the page
    // counts once the drawing has changed to it, or has stayed.
    if (!page) {
        m_sawOtherDrawing = true;
        m_pageSteady.invalidate();
    } else if (!m_pageSteady.isValid()) {
        m_pageSteady.start();
    }
    const bool drawn = page && (m_sawOtherDrawing || m_pageSteady.elapsed() >= SteadyPageMs);
    if (!drawn && isVisible() && m_pageWait.elapsed() < FirstPageLimitMs)
        return;
    endFirstPageWait();
    emit FirstPageShown();
}

void WebView::endFirstPageWait()
{
    if (m_pageWatch)
        m_pageWatch->stop();
    if (!m_awaitingPage)
        return;
    m_awaitingPage = false;
    if (!m_loading) {
        showSign(false);
        dropPagePicture();
    }
}

QString WebView::cachesFolder() const
{
    return m_cachesFolder.isEmpty() ? App::CachesPath : m_cachesFolder;
}

bool WebView::engineStarted()
{
    return engineModule().started;
}

namespace {
std::function<bool()> &postponedStart()
{
    static std::function<bool()> postponed;
    return postponed;
}
} // namespace

void WebView::setStartPostponed(std::function<bool()> postponed)
{
    postponedStart() = std::move(postponed);
}

bool WebView::startPostponed()
{
    const std::function<bool()> &postponed = postponedStart();
    return !engineStarted() && postponed && postponed();
}

namespace {
qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
} // namespace

void WebView::startEngine()
{
    EngineModule &module = engineModule();
    if (module.started || !loadEngineModule())
        return;
    module.started = true;
    module.startBegan = monotonicNs();
    // Its switches were set before the application object was made
    // (WebEngineStart).
    module.start();
    module.startEnded = monotonicNs();
}

qint64 WebView::engineStartBegan()
{
    return engineModule().startBegan;
}

qint64 WebView::engineStartEnded()
{
    return engineModule().startEnded;
}

void WebView::loadEnded(bool ok)
{
    setLoading(false);
    // The PDF viewer draws its first page a while after the load ends.
    if (ok && url().path().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        awaitFirstPage();
    emit DocumentComplete(url().toString());
    emit loadFinished(ok);
}

void WebView::makePage()
{
    if (m_frame)
        return;
    startEngine();
    if (!engineStarted())
        return;
    WebEngineFrame::Events events;
    events.navigation = [this](const QUrl &url, bool mainFrame, bool linkClicked) {
        return navigationAsked(url, mainFrame, linkClicked);
    };
    events.newWindow = [this]() -> WebEngineFrame * {
        if (!NewWindow)
            return nullptr;
        WebView *other = NewWindow(url().toString());
        if (!other)
            return nullptr;
        other->makePage();
        return other->m_frame.get();
    };
    events.loadStarted = [this]() {
        // The engine watches its drawing widget for drags itself and keeps
        // some of them: our watch goes first.
        watchFirst();
        // The engine may report the start of a load asked before the PDF's
        // (the blank page's) only after that PDF's load has ended: without
        // a navigation since, that start is no new load, and the wait for
        // the PDF's page goes on.
        if (m_awaitingPage && m_navigations == m_navigationsBeforeWait)
            return;
        // A load the page starts itself (a link followed in it) shows as
        // well.
        setLoading(true);
        emit loadStarted();
    };
    events.loadFinished = [this](bool ok, const QUrl &loaded) {
        // A load that ends while the next one is expected or held for its
        // page's picture is the page shown before: the view waits on, on its
        // ground, for the one coming.
        if (m_loadExpected || !m_heldLoad.isEmpty()) {
            emit loadFinished(ok);
            return;
        }
        if (!m_lastLoad.isEmpty()) {
            if (sameAddress(loaded, m_lastLoad)) {
                // Its end was taken already from the one before (below).
                if (std::exchange(m_lastLoadEnded, true)) {
                    emit loadFinished(ok);
                    return;
                }
            } else {
                // The end of a load asked before the last one (the blank
                // page's, cut short or ending late, well or not). When the
                // last one began while that one still ran, the engine
                // reports no end of its own for it: this end stands for it,
                // once the page has turned to it.
                if (!m_lastLoadNavigated || m_lastLoadEnded) {
                    emit loadFinished(ok);
                    return;
                }
                m_lastLoadEnded = true;
                if (!sameAddress(m_frame->url(), m_lastLoad)) {
                    m_endDeferred = true;
                    return;
                }
                ok = true;
            }
        }
        loadEnded(ok);
    };
    events.urlChanged = [this](const QUrl &url) {
        if (m_endDeferred && sameAddress(url, m_lastLoad)) {
            m_endDeferred = false;
            loadEnded(true);
        }
    };
    events.titleChanged = [this](const QString &title) { emit StatusChanged(title); };
    m_frame.reset(engineModule().make(this, events));
    QWidget *engine = m_frame->widget();
    engine->setGeometry(rect());
    // Its drawing widget joins it later: watched as it comes.
    engine->installEventFilter(this);
    engine->show();
    raiseSign();
    watchFirst();
    // The engine keeps a drag's leaving to itself before the drawing
    // widget's own watchers see it: the application's watch sees it first.
    if (!m_leaveWatch) {
        m_leaveWatch = new LeaveWatch(this);
        qApp->installEventFilter(m_leaveWatch);
    }
}

bool WebView::navigationAsked(const QUrl &url, bool mainFrame, bool linkClicked)
{
    bool own = m_ownLoad;
    if (mainFrame) {
        m_ownLoad = false;
        // Two loads asked in a row (the blank page, then a PDF of the
        // import folder) ask for their navigations after both were asked:
        // each file the program loaded is its own, whichever comes first.
        if (m_ownLoads.removeOne(url))
            own = true;
    }
    if (acceptLoad(url, mainFrame, own)) {
        if (mainFrame) {
            ++m_navigations;
            // A load the page starts itself (a link followed in it) is the
            // last one now: its end ends the view's loading.
            if (!own) {
                m_lastLoad = url;
                m_lastLoadEnded = false;
                m_endDeferred = false;
            }
            if (!m_lastLoad.isEmpty() && sameAddress(url, m_lastLoad))
                m_lastLoadNavigated = true;
        }
        return true;
    }
    // Nothing comes of a refused page: no load runs for it.
    if (mainFrame)
        setLoading(false);
    // A web or mail link followed in the page opens outside.
    if (WebNavigation::opensOutside(url, mainFrame, linkClicked)) {
        if (OpenOutside)
            OpenOutside(url);
        else
            QDesktopServices::openUrl(url);
    }
    return false;
}

QWebEngineSettings *WebView::pageSettings()
{
    makePage();
    return m_frame ? m_frame->settings() : nullptr;
}

QWebEnginePage *WebView::page() const
{
    return m_frame ? m_frame->page() : nullptr;
}

QUrl WebView::url() const
{
    if (!m_heldLoad.isEmpty())
        return m_heldLoad;
    return m_frame ? m_frame->url() : QUrl();
}

bool WebView::awaitEngine()
{
    if (m_frame || !QCoreApplication::instance())
        return false;
    if (m_engineSteps)
        return true;
    const EngineModule &module = engineModule();
    // Without the engine the load does nothing; once it has started, the
    // page alone is made at once.
    if (module.started || (module.tried && !module.loaded))
        return false;
    m_engineSteps = true;
    loadEngineModuleInBackground(this, [this] { startEngineForLoad(); });
    return true;
}

void WebView::startEngineForLoad()
{
    if (startPostponed()) {
        QTimer::singleShot(100, this, &WebView::startEngineForLoad);
        return;
    }
    startEngine();
    QTimer::singleShot(1, this, &WebView::engineReady);
}

void WebView::engineReady()
{
    m_engineSteps = false;
    std::optional<HeldPage> page = std::exchange(m_heldPage, std::nullopt);
    if (!page && m_heldLoad.isEmpty())
        return;
    makePage();
    if (!m_frame) {
        // The engine could not be loaded (the user was told): no load comes.
        dropPagePicture();
        showGround(false);
        setLoading(false);
        return;
    }
    if (page)
        LoadPage(page->html, page->base);
    else if (!m_heldLoadLimit.isActive())
        startHeldLoad();
}

void WebView::LoadURL(const QUrl &url)
{
    ++m_loadsAsked;
    const bool awaiting = awaitEngine();
    if (!awaiting) {
        makePage();
        if (!m_frame)
            return;
    }
    m_heldPage.reset();
    m_ownLoad = true;
    m_requested = url;
    m_base = url;
    m_loadExpected = false;
    setLoading(true);
    // Until the PDF viewer has drawn the first page, the sign stands on the
    // viewer's own ground.
    m_pdfGround = url.path().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    showGround(m_pdfGround);
    m_countedFor = QUrl();
    askPagePicture(url);
    // The engine's start of a load holds the window's thread for tens of
    // milliseconds: the worker's picture of the first page goes first, and
    // the load follows it (or its limit).
    m_heldLoad = url;
    if (m_pictureFor == url)
        m_heldLoadLimit.start();
    else
        startHeldLoad();
}

void WebView::LoadPage(const QString &html, const QUrl &base)
{
    ++m_loadsAsked;
    const bool awaiting = awaitEngine();
    if (!awaiting) {
        makePage();
        if (!m_frame)
            return;
    }
    m_ownLoad = true;
    m_requested = QUrl();
    m_base = base;
    m_loadExpected = false;
    m_pdfGround = false;
    setLoading(true);
    showGround(false);
    dropPagePicture();
    if (awaiting) {
        m_heldPage = HeldPage{html, base};
        return;
    }
    releaseEngine();
    m_lastLoad = QUrl();
    m_endDeferred = false;
    m_frame->setHtml(html, base);
}

void WebView::ExecuteJavaScript(const QString &script)
{
    if (m_frame)
        m_frame->runJavaScript(script);
}

bool WebView::acceptLoad(const QUrl &url, bool mainFrame, bool ownLoad)
{
    // A file the program itself asked for (a PDF of the entry's import
    // folder) is shown from where it lies.
    const bool chosen = mainFrame && ownLoad && url.isLocalFile() && url == m_requested;
    if (!chosen && !WebNavigation::allowed(url, mainFrame, ownLoad, cachesFolder(), m_dropped))
        return false;
    if (mainFrame && CancelLoad && CancelLoad(url.toString()))
        return false;
    if (mainFrame) {
        const bool text = url.scheme() == QLatin1String("data");
        const bool page = url.isLocalFile() && url.path().endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
                          && WebNavigation::isInside(url.toLocalFile(), cachesFolder());
        m_ownPage = ownLoad && (text || page);
    }
    return true;
}

bool WebView::EditCommand(const QString &entryName)
{
    // Without a page there is nothing to act on; the command is still the
    // view's.
    if (!m_frame)
        return true;
    return m_frame->editCommand(entryName);
}

bool WebView::event(QEvent *e)
{
    // The engine hands back the keys its page left unused, in their order,
    // also some the viewer has acted on: they go no further.
    if (e->type() == QEvent::KeyPress && !m_keysSent.isEmpty()) {
        const auto *key = static_cast<QKeyEvent *>(e);
        const auto sent = std::find(m_keysSent.begin(), m_keysSent.end(), key->key());
        if (sent != m_keysSent.end()) {
            const bool inFlight = m_keyInFlight && sent + 1 == m_keysSent.end();
            m_keysSent.erase(m_keysSent.begin(), sent + 1);
            if (inFlight) {
                m_keyBack = true;
            } else if (viewerTakingKeyboard()) {
                // Handed back once taken for done (a busy machine): sent
                // again first.
                m_viewerKeys.prepend({key->key(), key->modifiers()});
                if (!m_keyInFlight)
                    sendNextViewerKey();
            }
            return true;
        }
    }
    // Once in its window, before the window first shows.
    if (e->type() == QEvent::ParentChange && !m_groundSet && window() != this && !window()->isVisible()) {
        m_groundSet = true;
        new FirstFrameGround(window());
    }
    // The spinner stays above the engine's view.
    if (e->type() == QEvent::ChildAdded && m_busy)
        QMetaObject::invokeMethod(this, &WebView::raiseSign, Qt::QueuedConnection);
    return QWidget::event(e);
}

void WebView::resizeEvent(QResizeEvent *event)
{
    if (m_frame)
        m_frame->widget()->setGeometry(rect());
    m_ground->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void WebView::watchFirst()
{
    if (!m_frame)
        return;
    // Installed again, a filter moves in front of the others.
    for (QWidget *child : m_frame->widget()->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void WebView::watch(QObject *child)
{
    if (child && child->isWidgetType())
        child->installEventFilter(this);
}

void WebView::takeFocusProxy()
{
    // The engine takes keys in a drawing widget of its own, its view's focus
    // proxy: it is this view's too.
    if (m_frame && m_frame->widget()->focusProxy())
        setFocusProxy(m_frame->widget()->focusProxy());
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    // The engine's view: its children are its drawing widgets, watched for
    // keys and drags as they come.
    if (m_frame && watched == m_frame->widget()) {
        if (event->type() == QEvent::ChildAdded) {
            watch(static_cast<QChildEvent *>(event)->child());
            QMetaObject::invokeMethod(this, &WebView::takeFocusProxy, Qt::QueuedConnection);
            if (m_busy)
                QMetaObject::invokeMethod(this, &WebView::raiseSign, Qt::QueuedConnection);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (PageKey && PageKey(static_cast<QKeyEvent *>(event)))
            break;
        if (KeyDown) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = Keys::text(key->key(), key->text());
            if (!text.isEmpty() && KeyDown(text))
                return true;
        }
        break;
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        m_dropped.clear();
        for (const QUrl &url : drag->mimeData()->urls()) {
            if (url.isLocalFile())
                m_dropped.append(url.toLocalFile());
        }
        if (DragEnter && DragEnter(drag->mimeData(), int(drag->dropAction()))) {
            drag->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

