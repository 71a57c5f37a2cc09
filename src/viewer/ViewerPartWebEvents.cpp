// The web view's events: keys typed in it, files dragged over and dropped
// on it, requests for a new window, finished loads and the status texts of
// the program's own pages; and the check, at start-up, whether the web view
// can show PDF files at all.

#include "viewer/ViewerPart.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "viewer/PicturePages.h"
#include "viewer/ViewerPages.h"
#include "viewer/WebView.h"
#include "viewer/WebViewEvents.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The first local file a drag carries, as a native path; "" for none.
QString draggedFile(const QMimeData *data)
{
    if (!data)
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return QDir::toNativeSeparators(url.toLocalFile());
    return QString();
}

} // namespace

// Loads the PDF check's page into the web view once it shows no document:
// while the document view or the entry page shows one, the check would
// replace it with its empty page. It waits for the list page meanwhile, and
// for the end of a build of the list's indexes: the engine makes its first
// page on the window's thread, which takes twice as long beside the build.
void ViewerPart::loadCheckWhenFree(const QString &path)
{
    if (m_links.closed() || !HTMLScan)
        return;
    if (m_links.page() > 0 || (m_links.indexesBuilding && m_links.indexesBuilding())) {
        QTimer::singleShot(500, this, [this, path] { loadCheckWhenFree(path); });
        return;
    }
    HTMLScan->LoadURL(QUrl::fromLocalFile(path));
}

QString ViewerPart::File_AdobeError(const QString &language) const
{
    return Languages::lookup(QStringLiteral("Main.File_AdobeError"), WebViewEvents::adobeErrorFrench(), language);
}

QString ViewerPart::pdfWarning() const
{
    return AcrobatInstalled ? WebViewEvents::warningPage(File_AdobeError(), AdobePluginsPath) : QString();
}

void ViewerPart::SubCheckAcrobatReader()
{
    if (!HTMLScan || App::CachesPath.isEmpty() || !QFileInfo(App::CachesPath).isDir())
        return;
    const QString path = QDir(App::CachesPath).filePath(QStringLiteral("getplugins.html"));
    if (!QFileInfo::exists(path)) {
        int code = 0;
        if (!ViewerPages::writeText(path, WebViewEvents::probePage(), &code))
            KtMsgDialog::Error(Languages::Cons_Error(),
                               QStringLiteral("IOException in class CheckAcrobatReader: ") + QString::number(code));
    }
    if (!QFileInfo::exists(path))
        return;
    // The web engine starts in steps, each in a turn of the event loop of
    // its own so that the window answers between them: its libraries
    // loaded on a thread of their own, the engine alone, then the web
    // view's page, then the check's page loaded. (A timer of 1 ms, not 0:
    // what runs at once would run in the same turn.)
    WebView::loadEngineModuleInBackground(this, [this, path] { startEngineWhenFree(path); });
}

void ViewerPart::startEngineWhenFree(const QString &path)
{
    if (m_links.closed() || !HTMLScan)
        return;
    // The engine's start holds the window until its first helper process
    // has started (60 ms and more): not while the archive's list indexes
    // are built on their thread, whose writes to the disk stretch that wait
    // (to over 100 ms). A document shown meanwhile starts it at once.
    if (!WebView::engineStarted() && m_links.indexesBuilding && m_links.indexesBuilding()) {
        QTimer::singleShot(500, this, [this, path] { startEngineWhenFree(path); });
        return;
    }
    // Nor while a quit waits for its filing.
    if (WebView::startPostponed()) {
        QTimer::singleShot(100, this, [this, path] { startEngineWhenFree(path); });
        return;
    }
    WebView::startEngine();
    QTimer::singleShot(1, this, [this, path] {
        if (m_links.closed() || !HTMLScan)
            return;
        HTMLScan->makePage();
        QTimer::singleShot(1, this, [this, path] { loadCheckWhenFree(path); });
    });
}

bool ViewerPart::HTMLScan_KeyDown(WebView *view, const QString &key)
{
    Q_UNUSED(key);
    // No control keeps the focus, and the key does not scroll the page.
    if (QWidget *focused = QApplication::focusWidget(); focused && (focused == view || view->isAncestorOf(focused)))
        focused->clearFocus();
    view->clearFocus();
    m_links.window->setFocus(Qt::OtherFocusReason);
    return true;
}

bool ViewerPart::isPageKey(const QKeyEvent *key)
{
    // Alt with an arrow goes back or forth in the page's history, not
    // through the document.
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool ViewerPart::showsPdfViewer() const
{
    if (!HTMLScan || !HTMLScan->hasPage() || HTMLScan->ownPage())
        return false;
    const QUrl url = HTMLScan->url();
    return url.isLocalFile() && url.path().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool ViewerPart::HTMLScan_PageKey(WebView *, const QKeyEvent *key)
{
    return m_links.page() == 1 && isPageKey(key) && showsPdfViewer();
}

void ViewerPart::HTMLScan_Open(WebView *view)
{
    // Files of the page types dropped on it join the entry (HTMLScan_CancelLoad).
    view->setAcceptDrops(true);
}

bool ViewerPart::HTMLScan_CancelLoad(WebView *view, const QString &address)
{
    Q_UNUSED(view);
    const QUrl url(address);
    const QString file = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : QString();
    const int page = std::max(0, m_links.page());
    switch (WebViewEvents::cancelLoad(DragObj, m_links.documentsDragged(), page, file)) {
    case WebViewEvents::Load::Go:
        return false;
    case WebViewEvents::Load::Cancel:
        return true;
    case WebViewEvents::Load::TakeAsPage:
        m_links.addPages({file});
        DragObj.clear();
        return true;
    }
    return false;
}

void ViewerPart::HTMLScan_DocumentComplete(WebView *, const QString &)
{
    DragObj.clear();
}

WebView *ViewerPart::HTMLScan_NewWindow(WebView *, const QString &)
{
    QString path;
    const int page = m_links.page();
    if (page == 1)
        path = ViewName;
    else if (page == 2)
        path = m_links.chosenPage().path;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        if (openInApplication)
            openInApplication(url);
        else
            QDesktopServices::openUrl(url);
    }
    // No window opens in the program.
    return nullptr;
}

void ViewerPart::HTMLScan_DragExit(WebView *, const QMimeData *, int)
{
    DragObj.clear();
}

bool ViewerPart::HTMLScan_DragEnter(WebView *, const QMimeData *data, int)
{
    // A drag without a file (text, a picture) leaves the recorded file.
    const QString file = draggedFile(data);
    if (!file.isEmpty())
        DragObj = file;
    return false;
}

void ViewerPart::HTMLScan_StatusChanged(WebView *view, const QString &status)
{
    // Only the program's own pages speak to it; a shown document does not.
    if (!view->ownPage())
        return;
    const WebViewEvents::Status s = WebViewEvents::status(status);
    if (s.runGetPlugins)
        view->ExecuteJavaScript(QStringLiteral("GetPlugins()"));
    if (s.pdfBlocked) {
        AcrobatInstalled = true;
        AdobePluginsPath = QStringLiteral("Qt WebEngine ") + WebView::engineVersion();
    }
    if (s.morePictures)
        PicturePages::of(view)->more();
    if (s.showFolder) {
        // There is no plug-in folder to show here: the document that the
        // warning page stands for opens in its default application.
        const QUrl shown = view->loadedBase();
        if (shown.isLocalFile() && QFileInfo(shown.toLocalFile()).isFile()) {
            if (openInApplication)
                openInApplication(shown);
            else
                QDesktopServices::openUrl(shown);
        }
    }
}
