#pragma once
// The main window's viewer: the preview pane under the source list and the
// web view that shows a document on the document view page and a file of
// the page list on the entry page, with the web view's events and the check
// at start-up whether it can show PDF files. The window makes it before its
// controls, has it make its pane (KtPreview1) and web view (HTMLScan) in
// design order and links it to the controls of the pages it shows them on
// (Links).

#include "controls/ControlDesigner.h"
#include "doclist/DocumentListRows.h"
#include "viewer/ViewerPages.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>


class KtPreview;
class MenuButton;
class QKeyEvent;
class QMimeData;
class QUrl;
class QWidget;
class WebView;
struct WindowState;

class ViewerPart : public QObject
{
    Q_OBJECT
public:
    // The page chosen in the entry page's page list (row -1, path empty:
    // none); a stored page (one of the edited document, kept in the caches
    // folder under another name) with the name it is stored under.
    struct ChosenPage
    {
        int row = -1;
        QString path;
        bool stored = false;
        QString storeName;
    };

    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // The window: takes the focus from the web view.
        QWidget *window = nullptr;
        // The page shown (0 the list page, 1 the document view page, 2 the
        // entry page; -1 before the page panel is made), and a page shown.
        std::function<int()> page;
        std::function<void(int page)> showPage;
        // Where the web view lies on a page (1 the document view page, 2 the
        // entry page): under the page's title band, down to the panel's
        // bottom less a bottom band of that height (none before the page's
        // controls are made).
        std::function<std::optional<QRect>(int page, int bottomBand)> webArea;
        // The document list: its current row, its cells and its view.
        DocumentListRows documents;
        // The page arrows under the pane: enabled for a previous and a next
        // page, and shown with the page position or hidden.
        std::function<void(bool previous, bool next)> enablePreviewArrows;
        std::function<void(bool shown)> showPreviewArrows;
        // The page position ("Page 2/5") under the pane and on the document
        // view page.
        std::function<void(const QString &position)> showPagePosition;
        // The document view page: its bottom band (with the page arrows)
        // shown or hidden, answering the height it takes; its arrows enabled
        // for a previous and a next page; its bands repainted.
        std::function<int(bool shown)> showViewBottomBand;
        std::function<void(bool previous, bool next)> enableViewArrows;
        std::function<void()> repaintViewBands;
        // The entry page's title band repainted.
        std::function<void()> repaintEntryBand;
        // The entry page's page list: the page chosen, and every page's file.
        std::function<ChosenPage()> chosenPage;
        std::function<QStringList()> pageFiles;
        // Whether the entry is filed without a file (the no-file switch on).
        std::function<bool()> noFile;
        // A page row's thumbnail, made from its file at the first call.
        std::function<QByteArray(int row)> pageThumbnail;
        // The page row whose picture the pane shows (-1 none), and that row
        // set, the page list repainted.
        std::function<int()> pointedPage;
        std::function<void(int row)> pointPage;
        // Files dropped on the web view join the entry as pages.
        std::function<void(const QStringList &files)> addPages;
        // Whether a drag of documents out of the document list runs.
        std::function<bool()> documentsDragged;
        // A book's icon in the light or the dark appearance, and its name
        // (none for an unknown book code).
        std::function<QImage(const QString &code, bool dark)> bookIcon;
        std::function<std::optional<QString>(const QString &code)> bookName;
        // Places every control again (the pane's size changed).
        std::function<void()> layOut;
        // Whether the window has closed.
        std::function<bool()> closed;
        // Whether the archive's list indexes are being built (an older or
        // a new archive, at its first opening).
        std::function<bool()> indexesBuilding;
    };

    ViewerPart(WindowState &state, Links links, QObject *parent = nullptr);

    // The makers of the preview pane (KtPreview1, on the list page) and of
    // the web view (HTMLScan, on the document view page) by their designed
    // names: each makes its control, places it through the designer and
    // binds it to its handlers.
    ControlDesigner::Makers makers(ControlDesigner &design);
    // The page picture the preview pane shows (none before it is made):
    // documents dragged out of the list show it.
    QImage previewPicture() const;

    // ---- the preview pane
    // Opened, sized by the window's layout and bound to its handlers; the
    // window's settings are applied afterwards.
    KtPreview *KtPreview1 = nullptr;
    KtPreview *makeKtPreview1(ControlDesigner &design);
    // ---- asked by the entry form: the preview pane repainted, and emptied
    // of the document shown before.
    void repaintPreview();
    void resetPreview();
    // Shows the page picture (true) or the data sheet in the preview pane,
    // from its top.
    void SubSetPreviewMode(bool pictureMode);
    // The settings' pane values given to the pane, in the settings file's
    // order: its sizing flag first, then the slide down when it was hidden.
    void SubApplyPreviewSettings();
    // The layout's largest pane height given to the pane's title-bar drag.
    void SubSyncPreview();
    // The pane as a page switch leaves it: enabled or not, and showing the
    // page picture (true) or the data sheet; an empty value changes nothing.
    void SubPreviewForPage(std::optional<bool> enabled, std::optional<bool> pictureMode);
    // The preview pane of the current document: picture, data sheet, page
    // counter and page arrows.
    void SubReadPreview();
    // No document's pages counted any more: both page arrows off. The
    // arrows are set here and in SubReadPreview only.
    void SubClearPages();
    void BouttonPrevious_Action(MenuButton *button);
    void BouttonNext_Action(MenuButton *button);
    // The pane placed at a top with a height, at its own left and width.
    void SubPlacePreview(int top, int height);
    void KtPreview1_Action(KtPreview *pane);
    void KtPreview1_AutoSize(KtPreview *pane);
    void KtPreview1_DisplayAction(KtPreview *pane, bool show);
    void KtPreview1_NewPreviewMode(KtPreview *pane, bool pictureMode);
    int ActualPage = 0;                 // page of the selected document shown, from 1; 0 none
    int TotalPage = 0;                  // its number of pages
    // The page list's selected row's thumbnail in the preview pane (cleared
    // without one).
    void SubSetPreview();
    // Hands a page thumbnail to the preview pane (empty: the pane keeps its
    // picture; clear: the pane is emptied) and redraws it.
    void SubPreviewScan(const QByteArray &picture, bool clear = false);

    // ---- the window's layout pass (mainwindow/MainLayout.cpp): the pane's
    // height (the remembered one before it is made); the pane placed at its
    // frame in the window's content, with the largest height its title-bar
    // drag may reach, both remembered; the web view placed at its frame.
    int previewHeight() const;
    void placePreview(const QRect &frame, int maxHeight);
    void placeWebView(const QRect &frame);

    // ---- the web view
    // Hidden and parked left of the window until a page places it; the web
    // view's page, and the web engine, only at its first load.
    WebView *HTMLScan = nullptr;
    WebView *makeHTMLScan(ControlDesigner &design);
    // ---- asked by the window: the widget the web view lies on (none
    // before the view is made), where the pages' places are measured.
    QWidget *webViewHost() const;
    // ---- for the program's start-up report: whether a widget is the web
    // view shown or a part of it, and where the web view lies on the screen.
    bool isShownWebView(const QWidget *widget) const;
    QRect webViewOnScreen() const;
    // The web view leaves the page shown: hidden, disabled, parked left of
    // the window and its document let go (the busy cursor goes with it).
    void SubParkWebView();
    // Shows the document of this ID at page ActualPage on the document view page.
    void SubReadView(const QString &id);
    QString ViewName;                   // the temporary copy shown on the document view page
    // The web view's picture page for a picture's URL; the blank page for "".
    QString SubHTMLfile(const QString &path) const;
    // The entry page's web view shows the blank page.
    void SubClearScanView();
    // The entry page's web view shows the file of the page list's selected row.
    void SubReadScanView();
    QString LastSelectedView;           // page shown last in the entry page's viewer

    // ---- the web view's events
    bool HTMLScan_KeyDown(WebView *view, const QString &key);
    // The keys a document viewer moves through its pages with: Page Up,
    // Page Down, Home, End and the arrows, alone or with Ctrl or Shift.
    static bool isPageKey(const QKeyEvent *key);
    // Whether the web view shows a PDF in the engine's PDF viewer (neither
    // the warning page nor a page the program wrote in its place).
    bool showsPdfViewer() const;
    // On the document view page the PDF viewer moves through its pages
    // with the page keys itself: they go on to it (true).
    bool HTMLScan_PageKey(WebView *view, const QKeyEvent *key);
    void HTMLScan_Open(WebView *view);
    bool HTMLScan_CancelLoad(WebView *view, const QString &address);
    void HTMLScan_DocumentComplete(WebView *view, const QString &address);
    WebView *HTMLScan_NewWindow(WebView *view, const QString &address);
    void HTMLScan_DragExit(WebView *view, const QMimeData *data, int action);
    bool HTMLScan_DragEnter(WebView *view, const QMimeData *data, int action);
    void HTMLScan_StatusChanged(WebView *view, const QString &status);
    // True once the web view reported that it cannot show PDF files (its
    // PDF viewer off or missing, or a plug-in taking them over): PDF files
    // then get the warning page File_AdobeError. Never cleared while the
    // program runs.
    bool AcrobatInstalled = false;
    QString AdobePluginsPath;           // what the warning page names for "$$": the web engine
    QString DragObj;                    // file dragged over the web view
    // Loads the probe page that asks the web view whether it can show PDF
    // files; its answer comes later as status texts. Once, at start-up.
    void SubCheckAcrobatReader();
    // The warning page shown instead of a PDF (language "": the user's).
    QString File_AdobeError(const QString &language = QString()) const;
    // What is loaded instead of a PDF: "" while PDF files can be shown, else
    // the warning page with AdobePluginsPath for its "$$".
    QString pdfWarning() const;
    // An archive opened or closed: the page names kept for the preview go
    // (another connection may take the former one's place).
    void archiveChanged() { m_pageNames = {}; }
    // Opens a file in its default application; unset: the desktop.
    std::function<bool(const QUrl &url)> openInApplication;

    // ---- what the document view page asks of the web view and the pages
    // (DocViewPart): another stored page shown in the preview pane (the
    // web view follows by SubReadView); the pages of the PDF the web view
    // shows (0 none or not counted yet); whether a PDF is on its way (its
    // page picture shown until its viewer has drawn the page); a page key
    // given to the PDF viewer, as typed (false when the web view has the
    // focus and takes it itself) or held (event null: pressed and released
    // again), true when given; the PDF viewer given the keyboard unless the
    // focus is in the web view already; and the web view's first PDF page
    // drawn, its load started or ended.
    void showStoredPage(int page);
    int pdfPages() const;
    bool pdfOnItsWay() const;
    bool keyToPdfViewer(int key, Qt::KeyboardModifiers modifiers, QKeyEvent *event);
    void keyboardToPdfViewer();
    // A key the web view sends on to its viewer itself; the keys sent on
    // have been taken.
    bool keySentByViewer(const QKeyEvent *key) const;
    Q_SIGNAL void webViewerKeysSent();
    Q_SIGNAL void webFirstPageShown();
    Q_SIGNAL void webLoadingChanged(bool loading);

    // ---- what the program's timing probe reads of the web view: it has a
    // page, loads, expects a load, the file name of the page loaded last,
    // and its pictures of a file's pages (some still to come, how many
    // written, converting). All false, 0 or empty before it is made.
    struct WebState
    {
        bool hasPage = false;
        bool loading = false;
        bool loadExpected = false;
        QString loadedFile;
        bool picturesPending = false;
        int picturesWritten = 0;
        bool picturesConverting = false;
    };
    WebState webState() const;

private:
    WindowState &m_state;
    Links m_links;
    // The document view's stored page read and copied out of the archive
    // behind the window, then loaded (after the page and its sign have
    // shown); read here when the archive holds changes not yet committed.
    void loadViewPage(const QString &id, int read);
    // The copy loaded, or what stands for it.
    void showViewPage(const ViewerPages::PageCopy &copy);
    // The read is still the last one asked for, and its page still shows;
    // when it is the last one but its page has gone, its load is cancelled.
    bool viewReadWanted(int read);
    int m_viewReads = 0;   // pages asked for on the document view: only the last is loaded
    void startEngineWhenFree(const QString &path);
    void loadCheckWhenFree(const QString &path);

    // The file names of a document's pages in storage order, with whether
    // their read failed. A page's name is stored after its file, so reading
    // it passes over the whole file (a PDF of megabytes): the names the
    // preview read last are kept with the archive's state then (the
    // connection, its file and its data version, which every commit moves),
    // and read again only once anything was committed since.
    QStringList pageNames(qint64 id, bool *failed);
    // The preview pane's picture decoded from its thumbnail's bytes behind
    // the window and put into the pane, unless another picture was asked
    // for meanwhile (m_previewPictures moved).
    void decodePreviewPicture(const QByteArray &bytes);
    int m_previewPictures = 0;
    struct PageNames
    {
        const void *connection = nullptr;
        QString path;
        unsigned version = 0;
        qint64 id = 0;
        QStringList names;
        bool known = false;
    } m_pageNames;
};
