#pragma once
// The embedded web view of the main window: it shows a stored PDF file in
// the web engine's PDF viewer or a generated HTML page, runs scripts in the
// page and reports the page's title as its status text. Its page, and with
// it the web engine, is made at the first load, so that a window holding a
// web view starts without the engine.
//
// What it loads passes WebNavigation first (the caches folder, a dropped
// file of a page type); the owner's CancelLoad then may cancel what passed.
// From a load asked for until it ends or fails, a turning spinner on a
// plate in its middle (BusySign) shows that a page is on its way
// (isLoading).
//
// A key pressed in it goes to KeyDown first; a drag entering it to
// DragEnter (true refuses it); a new window it asks for to NewWindow (none:
// no window).
//
// The web engine itself lives in the module vellumry_web (WebEngineFrame.h),
// loaded when the engine starts or the first page is made: the program
// starts without the engine's libraries. The module is looked for in the
// program's library folder (installed, or mirrored in the build tree) or
// where the start-up named it (WebEngineStart: tests of a build tree). When
// it cannot be loaded the user is told once, and the view stays empty: its
// loads do nothing and hasPage() stays false.

#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class BusySign;
class PdfGround;
class QColor;
class QKeyEvent;
class QMimeData;
class QWebEnginePage;
class QWebEngineSettings;
class WebEngineFrame;

class WebView : public QWidget
{
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // Loads a file or address, or an HTML text with the base address its
    // links and pictures are read from. Both make the page at first use. A
    // PDF's load waits for the PDF worker's picture of its first page to be
    // on the screen, at most kHeldLoadMs; url() is the file asked for
    // meanwhile. Asked before the engine has started, a load also waits
    // for it, which starts in steps that each leave the window a turn of
    // its event loop: the module's libraries loaded behind the window, the
    // engine started, then the page made and the load asked for last made
    // (the view shows its sign meanwhile).
    void LoadURL(const QUrl &url);
    void LoadPage(const QString &html, const QUrl &base);
    void ExecuteJavaScript(const QString &script);
    // Whether the page (and the web engine) has been made.
    bool hasPage() const { return m_frame != nullptr; }
    // Makes its page now (the first load makes it otherwise); the engine
    // starts first when it has not. Without the module, nothing is made.
    void makePage();
    // Starts the web engine alone, without a page: its default profile and
    // its zygote, the helper process its page processes are made from.
    // The window waits for the zygote's answer in this call (60 to 150 ms
    // idle), once. Nothing happens once it has started.
    static void startEngine();
    static bool engineStarted();
    // When the engine's start began and ended (CLOCK_MONOTONIC, in ns; 0
    // before it has run): the start-up's report shows it beside the
    // window's first show, the time it held the window's thread.
    static qint64 engineStartBegan();
    static qint64 engineStartEnded();
    // Asked before a load or the viewer starts the engine: while it answers
    // true (the window is closing, or a quit waits for its filing), the
    // start waits and is asked again a moment later. The engine's start
    // holds the window for its zygote (seconds on a busy machine): a quit
    // never pays for it. Empty: never postponed.
    static void setStartPostponed(std::function<bool()> postponed);
    static bool startPostponed();
    // The module of the engine, loaded at the first call (true: loaded).
    // When it cannot be, the user is told why, once.
    static bool loadEngineModule();
    // Loads the module's libraries behind the window (Behind), then, on the
    // thread of context, finishes loading it (loadEngineModule) and calls
    // then, unless context has gone: the window answers meanwhile. A later
    // loadEngineModule() waits for that load. Every caller is answered,
    // whenever it comes: before the load, while it runs, or once it has
    // ended but before its hand-over has run.
    static void loadEngineModuleInBackground(QObject *context, std::function<void()> then);
    // The background load is still at work.
    static bool engineModuleLoading();
    // Why the module could not be loaded ("" when it was, or not tried).
    static QString engineModuleError();
    // The module file to load instead of looking for it (tests); an empty
    // name looks for it again. A module once loaded stays.
    static void setEngineModuleFile(const QString &file);
    // The web engine's version ("" without the module).
    static QString engineVersion();
    // The settings of its page (made here when not yet made): PDF files
    // need the engine's plug-ins and its PDF viewer, both on from the start.
    // Null without the module.
    QWebEngineSettings *pageSettings();
    // The engine's page and the address it shows (null and empty until the
    // page is made).
    QWebEnginePage *page() const;
    QUrl url() const;
    // A load runs: asked for and neither ended nor failed yet. The spinner
    // turns meanwhile while the view is shown, and after a PDF's load until
    // the PDF viewer has drawn its first page (awaitingFirstPage).
    bool isLoading() const { return m_loading; }
    bool awaitingFirstPage() const { return m_awaitingPage; }
    bool busyShown() const;
    // Whether a frame of the view shows the PDF viewer with a page drawn
    // on it: the viewer's grey ground and a page (white, or of its own
    // colours), each over a part of it. Before, the view shows an empty
    // ground, the engine's greys or the viewer's ground alone.
    static bool showsPdfPage(const QImage &frame);
    // Whether a frame shows the PDF viewer drawn, a page or not: its grey
    // ground over most of it (a PDF locked by a password shows its prompt
    // on the ground alone).
    static bool showsPdfViewer(const QImage &frame);
    // Whether a frame of a view of that size shows, where the PDF viewer
    // puts the first page (PdfViewerLayout), the page of picture (drawn by
    // the PDF worker; what it leaves see-through is white paper), a page of
    // that size in points in a document of that many pages: the same colours over nearly all of the
    // page's part in view, not another page nor one the viewer has not
    // finished drawing.
    static bool showsPagePicture(const QImage &frame, const QSize &view, const QImage &picture,
                                 const QSizeF &pagePoints, int pages);
    // How long the engine's drawing must show the awaited page, from the
    // first look after the load's end, before it is taken for the
    // viewer's own when it showed nothing else meanwhile: at first the
    // engine shows again what it drew last, which may be this page (the
    // same document shown again) while the viewer has yet to draw it.
    static constexpr int SteadyPageMs = 1500;
    // How long after a PDF's load the sign waits at most for its first page.
    // A local PDF that the viewer will never draw a page of (damaged, or
    // without pages) ends the wait as soon as that is known
    // (WebPictures::pdfPages, read meanwhile on a worker thread); one
    // locked by a password ends it once the viewer shows (with its prompt
    // for the password). The limit is for what that reading cannot tell.
    static constexpr int FirstPageLimitMs = 20000;
    // A load is on its way and will be asked for in a moment (LoadURL or
    // LoadPage), once what it needs is ready: the view counts as loading
    // and shows its sign at once. For a PDF (pdf) the sign stands on a
    // plain ground of the PDF viewer's own colour, which hides whatever the
    // engine shows before the viewer has drawn the first page (the page
    // shown before, an empty white page, the viewer's ground alone).
    // cancelLoad() ends the wait when no load comes after all. Asked while
    // the view is hidden, the engine's drawing stays hidden under the sign
    // until the load is asked for: the view then shows at once with its
    // sign, without the engine first drawing the page shown before (a whole
    // frame of its own, long in software).
    void expectLoad(bool pdf);
    void cancelLoad();
    bool loadExpected() const { return m_loadExpected; }
    // Loads asked of the view so far (a load, an expected one, or one
    // expected and cancelled): work for a load asked earlier is stale once it moved.
    int loadsAsked() const { return m_loadsAsked; }
    // The ground under the sign until a PDF's first page is drawn: the PDF
    // viewer's own ground colour.
    static QColor pdfGround();
    bool groundShown() const;
    // On that ground, the PDF's first page as the PDF worker draws it, where
    // the viewer will draw its own: the page shows a moment after the load
    // is asked for, long before the viewer has drawn it. A PDF the worker
    // cannot read leaves the ground plain.
    bool pagePictureShown() const;
    // The number of pages of the PDF loaded, as the PDF worker counted them
    // while it drew the first one; 0 until then, or when it could not.
    int pdfPages() const;
    // Gives the PDF viewer the keyboard as a click on its ground beside the
    // first page gives it: until then only its left and right arrows move
    // through the pages, its other page keys reach nothing that scrolls.
    // The viewer takes the keyboard a moment after the click. Done by
    // itself once the viewer has drawn the first page while the view holds
    // the keyboard focus; false when the view shows no PDF whose first page
    // it knows the place of.
    bool giveViewerKeyboard();
    // A page key for the PDF viewer, sent to it after those sent before
    // have done their work: each once the viewer's drawing has moved and
    // held still again (it moves in steps: a key sent meanwhile would start
    // from a place on the way and seem lost), or after kKeyStillMs when it
    // moved nothing. After giveViewerKeyboard, a key the page hands back
    // unused (the viewer has not taken the keyboard yet) is sent again, for
    // kViewerKeyboardLimitMs at most.
    // ViewerKeysSent once the last has done its work, or the keys were
    // dropped (a load asked, or the view lost the focus).
    void sendViewerKey(int key, Qt::KeyboardModifiers modifiers);
    bool viewerKeysPending() const { return m_keyInFlight || !m_viewerKeys.isEmpty(); }
    // Whether a key event is the one sendViewerKey sent last, on its way
    // (the engine's widgets pass it on as a copy): it goes to the engine as
    // it is.
    bool sentByItself(const QKeyEvent *event) const;
    // From giveViewerKeyboard until kViewerKeyboardLimitMs later: a key
    // handed back meanwhile is sent again.
    bool viewerTakingKeyboard() const
    {
        return m_takingKeyboard && m_keyboardWait.isValid() && m_keyboardWait.elapsed() < kViewerKeyboardLimitMs;
    }
    static constexpr int kViewerKeyboardLimitMs = 5000;
    // The viewer's drawing looked at every kKeyLookMs while a key is on its
    // way; kKeySteadyLooks alike after a move: the move has ended.
    static constexpr int kKeyLookMs = 30;
    static constexpr int kKeySteadyLooks = 5;
    static constexpr int kKeyStillMs = 1500;
    // What the program itself last loaded: the file, or the base address of
    // an HTML text.
    const QUrl &loadedBase() const { return m_base; }
    // Whether the page shown is one the program wrote (an HTML text it
    // loaded, or an HTML file of the caches folder): only such pages may
    // speak to the program through their title.
    bool ownPage() const { return m_ownPage; }

    // The folder whose files it may show; the application's caches folder
    // unless set.
    QString cachesFolder() const;
    void setCachesFolder(const QString &folder) { m_cachesFolder = folder; }
    // Local files of the drag over it now, or of the last drop.
    const QStringList &droppedFiles() const { return m_dropped; }

    // The five editing commands of the Edit menu on the shown page.
    bool EditCommand(const QString &entryName);

    std::function<bool(const QString &key)> KeyDown;
    // A key the shown page takes itself (the PDF viewer's keys that move
    // through its pages): true lets it go on to the engine, and KeyDown is
    // not raised for it. Unset: every key goes to KeyDown.
    std::function<bool(const QKeyEvent *key)> PageKey;
    std::function<bool(const QString &address)> CancelLoad;
    std::function<WebView *(const QString &address)> NewWindow;
    std::function<bool(const QMimeData *data, int action)> DragEnter;
    // Opens a web or mail link followed in the page; unset: the desktop.
    std::function<void(const QUrl &url)> OpenOutside;

    // The navigation check of its page (also for tests).
    bool acceptLoad(const QUrl &url, bool mainFrame, bool ownLoad);

signals:
    // Raised once by the window when its controls are all built.
    void Open();
    void DocumentComplete(const QString &address);
    void DragExit(const QMimeData *data, int action);
    void StatusChanged(const QString &status);
    // A load starts (true) or has ended or failed (false).
    void LoadingChanged(bool loading);
    // The PDF viewer has drawn the loaded PDF's first page (or it is known
    // that no page comes, or the wait gave up): the sign has gone.
    void FirstPageShown();
    // The keys for the viewer have all done their work (sendViewerKey).
    void ViewerKeysSent();
    // The loaded PDF, a local file, will never show a page: it is damaged,
    // not a PDF, or has no pages (after FirstPageShown).
    void PdfUnreadable(const QUrl &file);
    // The engine was asked to load url (a file; its page's picture shown
    // meanwhile, when it had one to wait for).
    void LoadAsked(const QUrl &url);
    // The engine's page started or finished a load.
    void loadStarted();
    void loadFinished(bool ok);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The background load's hand-over on the main thread: the load
    // finished (loadEngineModule) and its waiters answered.
    static void moduleLoadEnded();
    bool navigationAsked(const QUrl &url, bool mainFrame, bool linkClicked);
    void watch(QObject *child);
    void watchFirst();
    void takeFocusProxy();
    void setLoading(bool loading);
    void showSign(bool on);
    // The plain ground under the sign, above the engine's drawing.
    void showGround(bool on);
    // Has the PDF worker draw the first page of the PDF loaded (askPagePicture)
    // for the ground; dropPagePicture() takes it away, and drops the answer
    // of any drawing still asked.
    void askPagePicture(const QUrl &url);
    void dropPagePicture();
    // The PDF's load, held until its first page's picture is on the screen
    // (at most kHeldLoadMs).
    void startHeldLoad();
    // The end of the last load asked: the view's loading ends.
    void loadEnded(bool ok);
    static constexpr int kHeldLoadMs = 250;
    // Starts the engine in steps for a load asked before it has started
    // (true: the load waits for engineReady); false when the page can be
    // made at once, or never.
    bool awaitEngine();
    void startEngineForLoad();
    void engineReady();
    // The engine's drawing shown again once a load is asked for or none
    // comes (after expectLoad on a hidden view), with the focus it was
    // given meanwhile.
    void releaseEngine();
    void raiseSign();
    // After a PDF's load: the sign stays, and the view's frames are watched
    // until one shows the page.
    void awaitFirstPage();
    void checkFirstPage();
    // A look's verdict for the wait it was taken in: whether the frame
    // showed the page awaited.
    void pageLooked(int wait, bool page);
    bool m_pageLook = false; // a frame is being compared behind the window
    void endFirstPageWait();
    // Reads the awaited PDF on a worker thread: one that will never show a
    // page ends the wait.
    void checkPdfPages(const QUrl &file);
    void sendNextViewerKey();
    void watchViewerKey();
    void dropViewerKeys();

    std::unique_ptr<WebEngineFrame> m_frame;
    BusySign *m_busy = nullptr;
    PdfGround *m_ground = nullptr;
    QUrl m_pictureFor;     // the document the ground's picture is drawn of
    QUrl m_countedFor;     // the PDF whose pages the worker counted
    int m_pdfPages = 0;    // and their number
    QSizeF m_pdfPoints;    // and its first page's size in points
    int m_pictureAsks = 0; // drawings of a first page asked: an answer is for the last one only
    QUrl m_heldLoad;        // a PDF to load once its picture shows, or the engine has started
    struct HeldPage
    {
        QString html;
        QUrl base;
    };
    std::optional<HeldPage> m_heldPage; // an HTML text to load once the engine has started
    bool m_engineSteps = false;         // the engine is starting for a load of this view
    QTimer m_heldLoadLimit;
    bool m_loading = false;
    bool m_loadExpected = false;
    int m_loadsAsked = 0;
    bool m_pdfGround = false;   // the load on its way is a PDF's: its sign stands on the viewer's ground
    bool m_awaitingPage = false;
    bool m_engineHeld = false;   // the engine's drawing is hidden until the expected load comes
    bool m_awaitingViewer = false;   // the awaited PDF is locked: the viewer drawn is enough
    QTimer *m_pageWatch = nullptr;
    bool m_takingKeyboard = false; // given the keyboard
    QElapsedTimer m_keyboardWait;  // since it was given the keyboard
    struct ViewerKey
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
    };
    QList<ViewerKey> m_viewerKeys; // the first one is in flight when m_keyInFlight
    bool m_keyInFlight = false;
    bool m_keyBack = false;  // the page handed it back unused
    bool m_keyMoved = false; // the viewer's drawing moved since it was sent
    int m_keySteady = 0;     // looks since the drawing last moved
    QImage m_keyDrawing;
    QList<int> m_keysSent;               // keys sent that the engine may hand back
    QElapsedTimer m_keySent;
    QTimer m_keyWatch;
    int m_pageWaits = 0;   // waits for a first page begun: a reading's answer is for the last one only
    int m_navigations = 0; // navigations of the main frame let through
    int m_navigationsBeforeWait = 0; // m_navigations as the last wait for a first page began
    QElapsedTimer m_pageWait;
    bool m_sawOtherDrawing = false; // since the load's end, a look at the engine's drawing found no page
    QElapsedTimer m_pageSteady;     // since when every look found the page
    bool m_groundSet = false;
    bool m_ownLoad = false;
    QList<QUrl> m_ownLoads; // files loaded whose navigation has not been asked yet
    QUrl m_lastLoad;        // the file the engine was last asked to load (none for an HTML text)
    bool m_lastLoadNavigated = false; // its navigation has begun
    bool m_lastLoadEnded = false;     // its end has been taken
    bool m_endDeferred = false;       // its end is taken once the page has turned to it
    bool m_ownPage = false;
    QObject *m_leaveWatch = nullptr;
    QUrl m_requested;
    QUrl m_base;
    QString m_cachesFolder;
    QStringList m_dropped;
};
