#pragma once
// What the web view (WebView) asks of the web engine. The engine's view and
// page live in a module of their own, vellumry_web, which the web view loads
// when it makes its first page: the program starts without the engine's
// libraries, which take long to load. The module links Qt and the web
// engine only; it reaches the program through this interface and the
// answers it is given (Events), never through the program's symbols.
//
// The module's entry points, looked up by these names (C linkage):
//   int vellumryWebRevision();                   WebEngineFrame::Revision
//   const char *vellumryWebEngineVersion();      the engine's version
//   void vellumryWebStartEngine();               the engine set to draw in software,
//                                                its default profile made
//   WebEngineFrame *vellumryWebMakeFrame(QWidget *parent, const WebEngineFrame::Events &events);
// A change of this interface changes Revision: a module built against
// another revision is refused.

#include <QString>
#include <QUrl>

#include <functional>

class QWebEnginePage;
class QWebEngineSettings;
class QWidget;

class WebEngineFrame
{
public:
    static constexpr int Revision = 3;

    // The web view's answers to what the engine's page asks or reports.
    struct Events {
        // Whether the page may load url (a main frame's load; linkClicked: a
        // link followed in the page).
        std::function<bool(const QUrl &url, bool mainFrame, bool linkClicked)> navigation;
        // The frame of the web view a new window the page asks for shows
        // in; none: no window.
        std::function<WebEngineFrame *()> newWindow;
        std::function<void()> loadStarted;
        // The end of a main frame's load, with the address it loaded: the
        // engine may report the end of a load after the next one was asked.
        std::function<void(bool ok, const QUrl &url)> loadFinished;
        // The page's address has changed (a load reached the page).
        std::function<void(const QUrl &url)> urlChanged;
        std::function<void(const QString &title)> titleChanged;
    };

    virtual ~WebEngineFrame() = default;

    // The engine's view: a child of the web view that covers it.
    virtual QWidget *widget() = 0;
    virtual QWebEnginePage *page() = 0;
    virtual QWebEngineSettings *settings() = 0;
    virtual QUrl url() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &base) = 0;
    virtual void runJavaScript(const QString &script) = 0;
    // The Edit menu's entries "EditCut", "EditCopy", "EditPaste",
    // "EditClear" and "EditSelectAll" on the shown page; false for another
    // name.
    virtual bool editCommand(const QString &entryName) = 0;
};

using WebEngineRevisionFn = int (*)();
using WebEngineVersionFn = const char *(*)();
using WebStartEngineFn = void (*)();
using WebMakeFrameFn = WebEngineFrame *(*)(QWidget *parent, const WebEngineFrame::Events &events);
