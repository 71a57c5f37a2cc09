#include "viewer/WebView.h"

#include "app/App.h"
#include "controls/KeyCodes.h"
#include "viewer/BusySign.h"
#include "viewer/WebNavigation.h"

#include <QApplication>
#include <QChildEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#ifdef VELLUMRY_XCB
#include <xcb/xcb.h>
#endif

// The page of a web view: navigation and new windows ask the view.
class WebPage : public QWebEnginePage
{
public:
    WebPage(QWebEngineProfile *profile, WebView *view) : QWebEnginePage(profile, view), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        const bool own = m_view->m_ownLoad;
        if (isMainFrame)
            m_view->m_ownLoad = false;
        if (m_view->acceptLoad(url, isMainFrame, own))
            return true;
        // Nothing comes of a refused page: no load runs for it.
        if (isMainFrame)
            m_view->setLoading(false);
        // A web or mail link followed in the page opens outside.
        if (WebNavigation::opensOutside(url, isMainFrame, type == NavigationTypeLinkClicked)) {
            if (m_view->OpenOutside)
                m_view->OpenOutside(url);
            else
                QDesktopServices::openUrl(url);
        }
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        if (!m_view->NewWindow)
            return nullptr;
        WebView *other = m_view->NewWindow(url().toString());
        if (!other)
            return nullptr;
        other->makePage();
        return other->page();
    }

private:
    WebView *m_view;
};

// The window that holds the view draws through the graphics card (see the
// constructor): between its mapping and its first frame, which takes a
// moment to come that way, the screen shows what lies under it, black on a
// bare display. On X the native window is given the window's background
// colour just before it is mapped, so that moment shows an empty window.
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

WebView::WebView(QWidget *parent) : QWebEngineView(parent)
{
    setAcceptDrops(true);
    // The engine draws through a surface of the graphics card that joins
    // the view at its first load; a window that did not draw that way yet is
    // then made anew, and goes black for a moment. A hidden surface of that
    // kind, made with the view, lets the window draw that way from its first
    // showing. It never draws itself. Only desktop displays draw that way.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        auto *surface = new QOpenGLWidget(this);
        surface->setObjectName(QStringLiteral("WebViewSurface"));
        surface->setAttribute(Qt::WA_TransparentForMouseEvents);
        surface->setFocusPolicy(Qt::NoFocus);
        surface->setGeometry(0, 0, 0, 0);
        surface->hide();
    }
    m_busy = new BusySign(this);
    m_busy->setObjectName(QStringLiteral("WebViewBusy"));
    m_busy->hide();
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
        m_busy->centre();
        m_busy->raise();
        m_busy->ON();
        m_busy->show();
    } else {
        m_busy->OFF();
        m_busy->hide();
    }
    emit LoadingChanged(loading);
}

QString WebView::cachesFolder() const
{
    return m_cachesFolder.isEmpty() ? App::CachesPath : m_cachesFolder;
}

namespace {
bool g_engineStarted = false;
} // namespace

bool WebView::engineStarted()
{
    return g_engineStarted;
}

void WebView::startEngine()
{
    if (g_engineStarted)
        return;
    g_engineStarted = true;
    // The engine reads its switches when its first profile is made.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool noSandbox = qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0
                           || flags.split(' ').contains("--no-sandbox");
    if (noSandbox && !flags.split(' ').contains("--no-zygote"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-zygote").trimmed());
    QWebEngineProfile::defaultProfile();
}

void WebView::makePage()
{
    if (m_pageMade)
        return;
    m_pageMade = true;
    startEngine();
    auto *made = new WebPage(QWebEngineProfile::defaultProfile(), this);
    setPage(made);
    // Debian's web engine leaves plug-ins off, and a PDF then fails to load.
    made->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    made->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    connect(made, &QWebEnginePage::loadFinished, this, [this]() {
        setLoading(false);
        emit DocumentComplete(url().toString());
    });
    // A load the page starts itself (a link followed in it) shows as well.
    connect(made, &QWebEnginePage::loadStarted, this, [this]() { setLoading(true); });
    // The engine watches its drawing widget for drags itself and keeps some
    // of them: our watch goes first.
    connect(made, &QWebEnginePage::loadStarted, this, &WebView::watchFirst);
    watchFirst();
    // The engine keeps a drag's leaving to itself before the drawing
    // widget's own watchers see it: the application's watch sees it first.
    if (!m_leaveWatch) {
        m_leaveWatch = new LeaveWatch(this);
        qApp->installEventFilter(m_leaveWatch);
    }
    connect(made, &QWebEnginePage::titleChanged, this, [this](const QString &title) { emit StatusChanged(title); });
}

QWebEngineSettings *WebView::pageSettings()
{
    makePage();
    return page()->settings();
}

void WebView::LoadURL(const QUrl &url)
{
    makePage();
    m_ownLoad = true;
    m_requested = url;
    m_base = url;
    setLoading(true);
    load(url);
}

void WebView::LoadPage(const QString &html, const QUrl &base)
{
    makePage();
    m_ownLoad = true;
    m_requested = QUrl();
    m_base = base;
    setLoading(true);
    setHtml(html, base);
}

void WebView::ExecuteJavaScript(const QString &script)
{
    if (m_pageMade)
        page()->runJavaScript(script);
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
    if (!m_pageMade)
        return true;
    static const QHash<QString, QWebEnginePage::WebAction> actions = {
        {QStringLiteral("EditCut"), QWebEnginePage::Cut},
        {QStringLiteral("EditCopy"), QWebEnginePage::Copy},
        {QStringLiteral("EditPaste"), QWebEnginePage::Paste},
        {QStringLiteral("EditClear"), QWebEnginePage::Cut},
        {QStringLiteral("EditSelectAll"), QWebEnginePage::SelectAll},
    };
    const auto found = actions.constFind(entryName);
    if (found == actions.constEnd())
        return false;
    if (entryName == QLatin1String("EditClear"))
        page()->runJavaScript(QStringLiteral("document.execCommand('delete')"));
    else
        triggerPageAction(*found);
    return true;
}

bool WebView::event(QEvent *e)
{
    // The engine draws and takes input in child widgets: watch them for
    // keys and drags.
    // Once in its window, before the window first shows.
    if (e->type() == QEvent::ParentChange && !m_groundSet && window() != this && !window()->isVisible()) {
        m_groundSet = true;
        new FirstFrameGround(window());
    }
    if (e->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent *>(e)->child());
        // The spinner stays above the engine's drawing widget.
        if (m_busy)
            QMetaObject::invokeMethod(m_busy, &QWidget::raise, Qt::QueuedConnection);
    }
    return QWebEngineView::event(e);
}

void WebView::watchFirst()
{
    // Installed again, a filter moves in front of the others.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void WebView::watch(QObject *child)
{
    if (child && child->isWidgetType())
        child->installEventFilter(this);
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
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
    return QWebEngineView::eventFilter(watched, event);
}
