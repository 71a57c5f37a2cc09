#include "viewer/WebView.h"

#include "app/App.h"
#include "controls/KeyCodes.h"
#include "viewer/WebNavigation.h"

#include <QApplication>
#include <QChildEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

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
}

QString WebView::cachesFolder() const
{
    return m_cachesFolder.isEmpty() ? App::CachesPath : m_cachesFolder;
}

void WebView::makePage()
{
    if (m_pageMade)
        return;
    m_pageMade = true;
    auto *made = new WebPage(QWebEngineProfile::defaultProfile(), this);
    setPage(made);
    // Debian's web engine leaves plug-ins off, and a PDF then fails to load.
    made->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    made->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    connect(made, &QWebEnginePage::loadFinished, this, [this]() { emit DocumentComplete(url().toString()); });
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
    load(url);
}

void WebView::LoadPage(const QString &html, const QUrl &base)
{
    makePage();
    m_ownLoad = true;
    m_requested = QUrl();
    m_base = base;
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
    if (e->type() == QEvent::ChildAdded)
        watch(static_cast<QChildEvent *>(e)->child());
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
