// The web engine's side of the web view, built into the module vellumry_web
// that the web view loads when it makes its first page (WebEngineFrame.h).
// It links Qt and the web engine only.

#include "viewer/WebEngineFrame.h"

#include <QHash>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <qtwebenginecoreversion.h>

namespace {

// The page: navigation and new windows ask the web view.
class Page : public QWebEnginePage
{
public:
    Page(QWebEngineProfile *profile, QObject *parent, const WebEngineFrame::Events &events)
        : QWebEnginePage(profile, parent), m_events(events)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return !m_events.navigation || m_events.navigation(url, isMainFrame, type == NavigationTypeLinkClicked);
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        WebEngineFrame *other = m_events.newWindow ? m_events.newWindow() : nullptr;
        return other ? other->page() : nullptr;
    }

private:
    WebEngineFrame::Events m_events;
};

class Frame : public WebEngineFrame
{
public:
    Frame(QWidget *parent, const Events &events) : m_view(new QWebEngineView(parent))
    {
        m_view->setObjectName(QStringLiteral("WebViewEngine"));
        m_page = new Page(QWebEngineProfile::defaultProfile(), m_view, events);
        m_view->setPage(m_page);
        // Debian's web engine leaves plug-ins off, and a PDF then fails to load.
        m_page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        m_page->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
        if (events.loadStarted)
            QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, events.loadStarted);
        if (events.loadFinished) {
            QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_view,
                             [ended = events.loadFinished](const QWebEngineLoadingInfo &info) {
                if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    ended(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus, info.url());
            });
        }
        if (events.urlChanged)
            QObject::connect(m_page, &QWebEnginePage::urlChanged, m_view, events.urlChanged);
        if (events.titleChanged)
            QObject::connect(m_page, &QWebEnginePage::titleChanged, m_view, events.titleChanged);
    }
    // The view goes with this frame, its page with it.
    ~Frame() override { delete m_view; }

    QWidget *widget() override { return m_view; }
    QWebEnginePage *page() override { return m_page; }
    QWebEngineSettings *settings() override { return m_page->settings(); }
    QUrl url() const override { return m_page->url(); }
    void load(const QUrl &url) override { m_page->load(url); }
    void setHtml(const QString &html, const QUrl &base) override { m_page->setHtml(html, base); }
    void runJavaScript(const QString &script) override { m_page->runJavaScript(script); }

    bool editCommand(const QString &entryName) override
    {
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
            m_page->runJavaScript(QStringLiteral("document.execCommand('delete')"));
        else
            m_page->triggerAction(*found);
        return true;
    }

private:
    QWebEngineView *m_view;
    Page *m_page;
};

} // namespace

extern "C" {

Q_DECL_EXPORT int vellumryWebRevision()
{
    return WebEngineFrame::Revision;
}

Q_DECL_EXPORT const char *vellumryWebEngineVersion()
{
    return QTWEBENGINECORE_VERSION_STR;
}

Q_DECL_EXPORT void vellumryWebStartEngine()
{
    // The engine's views draw in software, as plain widgets of the window:
    // drawn through OpenGL they would make Qt compose every frame of the
    // whole window through OpenGL, many times slower than the window's own
    // drawing on a display without a graphics card. Chosen before the
    // engine and its first view are made, which read it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QWebEngineProfile::defaultProfile();
}

Q_DECL_EXPORT WebEngineFrame *vellumryWebMakeFrame(QWidget *parent, const WebEngineFrame::Events &events)
{
    return new Frame(parent, events);
}

} // extern "C"
