#include "viewer/WebView.h"

#include "app/App.h"
#include "controls/KeyCodes.h"
#include "viewer/WebNavigation.h"

#include <QChildEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWebEnginePage>
#include <QWebEngineProfile>

// The page of a web view: navigation and new windows ask the view.
class WebPage : public QWebEnginePage
{
public:
    WebPage(QWebEngineProfile *profile, WebView *view) : QWebEnginePage(profile, view), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(type);
        const bool own = m_view->m_ownLoad;
        if (isMainFrame)
            m_view->m_ownLoad = false;
        return m_view->acceptLoad(url, isMainFrame, own);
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
    connect(made, &QWebEnginePage::loadFinished, this, [this]() { emit DocumentComplete(url().toString()); });
    connect(made, &QWebEnginePage::titleChanged, this, [this](const QString &title) { emit StatusChanged(title); });
}

void WebView::LoadURL(const QUrl &url)
{
    makePage();
    m_ownLoad = true;
    load(url);
}

void WebView::LoadPage(const QString &html, const QUrl &base)
{
    makePage();
    m_ownLoad = true;
    setHtml(html, base);
}

void WebView::ExecuteJavaScript(const QString &script)
{
    if (m_pageMade)
        page()->runJavaScript(script);
}

bool WebView::acceptLoad(const QUrl &url, bool mainFrame, bool ownLoad)
{
    if (!WebNavigation::allowed(url, mainFrame, ownLoad, cachesFolder(), m_dropped))
        return false;
    if (mainFrame && CancelLoad && CancelLoad(url.toString()))
        return false;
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
    case QEvent::DragLeave:
        emit DragExit(nullptr, 0);
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}
