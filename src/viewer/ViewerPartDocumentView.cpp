// The document view page: a stored page of the selected document shown at
// full size in the web view, page by page, and the preview pane's page
// arrows that turn the page there and in the pane.

#include "viewer/ViewerPart.h"

#include "app/App.h"
#include "app/DocumentId.h"
#include "app/FileTypes.h"
#include "app/KtColor.h"
#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "platform/Behind.h"
#include "platform/Database.h"
#include "platform/PdfWorker.h"
#include "texts/SharedTexts.h"
#include "viewer/PicturePages.h"
#include "viewer/ViewerPages.h"
#include "viewer/WebViewShow.h"
#include "viewer/WebView.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTimer>

using namespace WebViewShow;

namespace {

qint64 pageCopyNumber()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    static qint64 last = 0;
    // Microseconds since start, never the same twice.
    last = std::max(last + 1, clock.nsecsElapsed() / 1000);
    return last;
}

} // namespace

void ViewerPart::SubReadView(const QString &id)
{
    if (!HTMLScan || m_links.page() < 0)
        return;
    Database &db = m_state.db;
    const int bottomBand = m_links.showViewBottomBand(TotalPage >= 2);
    if (const std::optional<QRect> area = m_links.webArea(1, bottomBand))
        HTMLScan->setGeometry(*area);

    // The page shows at once with the sign of the load on its way (on the
    // PDF viewer's ground for a PDF); the stored page is read, copied and
    // loaded behind it, in a following pass of the event loop.
    if (db.isOpen()) {
        const std::optional<qint64> itemId = DocumentId::read(id);
        Statement st = db.prepare(QStringLiteral("SELECT Typ FROM Scan WHERE ItemID=? AND Page=?"));
        st.bind(1, itemId.value_or(0));
        st.bind(2, ActualPage);
        const bool pdf = itemId && st.next() && ScanType::SubExtension(st.text(0)) == QLatin1String(".pdf")
                         && pdfWarning().isEmpty();
        HTMLScan->expectLoad(pdf);
        // The view asks the PDF worker for its first page as soon as the
        // file is copied: the worker loads meanwhile.
        if (pdf)
            PdfWorker::shared().prepare();
    }
    if (TotalPage > 1)
        m_links.enableViewArrows(ActualPage > 1, ActualPage < TotalPage);
    if (m_links.page() != 1)
        m_links.showPage(1);
    HTMLScan->setVisible(true);
    HTMLScan->setEnabled(true);
    HTMLScan->update();
    HTMLScan->setFocus();
    m_links.repaintViewBands();
    m_state.DataNotSaved.set(false);
    if (!db.isOpen())
        return;
    const int read = ++m_viewReads;
    // Drawn now, before the page's file is read: the window answers the
    // click on the screen at once.
    if (QWidget *window = HTMLScan->window(); window && window->isVisible())
        window->repaint();
    QTimer::singleShot(0, this, [this, id, read] {
        // Only the last page asked for is loaded, and only while the page
        // still shows.
        if (!viewReadWanted(read))
            return;
        loadViewPage(id, read);
    });
}

bool ViewerPart::viewReadWanted(int read)
{
    if (read == m_viewReads && HTMLScan && m_links.page() == 1)
        return true;
    // The last read, no longer wanted: its sign goes.
    if (read == m_viewReads && HTMLScan)
        HTMLScan->cancelLoad();
    return false;
}

void ViewerPart::loadViewPage(const QString &id, int read)
{
    Database &db = m_state.db;
    if (!db.isOpen()) {
        HTMLScan->cancelLoad();
        return;
    }
    const qint64 itemId = DocumentId::read(id).value_or(0);
    const int page = ActualPage;
    const QString folder = App::CachesPath;
    const QString stem = QStringLiteral("File_") + QString::number(pageCopyNumber());
    // A page of megabytes takes the window's thread tens of milliseconds to
    // read and write: it is read on a connection of its own behind the
    // window, which sees only what is committed.
    if (db.path().isEmpty() || db.inTransaction()) {
        showViewPage(ViewerPages::copyStoredPage(db, itemId, page, folder, stem));
        return;
    }
    const QFuture<ViewerPages::PageCopy> reading = Behind::run([archive = db.path(), itemId, page, folder, stem] {
        Database aside;
        if (!aside.open(archive, Database::Mode::ReadOnly))
            return ViewerPages::PageCopy{ViewerPages::PageCopy::Outcome::NotOpened, {}, {}, 0};
        return ViewerPages::copyStoredPage(aside, itemId, page, folder, stem);
    });
    Behind::then(reading, this, [this, read, itemId, page, folder, stem](const ViewerPages::PageCopy &copy) {
        if (!viewReadWanted(read))
            return;
        Database &db = m_state.db;
        if (copy.outcome == ViewerPages::PageCopy::Outcome::NotOpened && db.isOpen())
            showViewPage(ViewerPages::copyStoredPage(db, itemId, page, folder, stem));
        else
            showViewPage(copy);
    });
}

void ViewerPart::showViewPage(const ViewerPages::PageCopy &copy)
{
    using Outcome = ViewerPages::PageCopy::Outcome;
    switch (copy.outcome) {
    case Outcome::Copied:
        ViewName = QDir::toNativeSeparators(copy.path);
        showFile(HTMLScan, copy.path, copy.extension, QStringLiteral("IOException in class ReadView: "), pdfWarning(),
                 WebPictures::Place::Archive);
        // A picture's page comes once the PDF worker has read it.
        if (PicturePages::of(HTMLScan)->pending())
            return;
        break;
    case Outcome::Empty:
        // A stored page whose file is empty (0 bytes) says so: there is
        // nothing to open elsewhere either.
        showMessagePage(HTMLScan, WebPictures::emptyText(WebPictures::Place::Archive));
        break;
    case Outcome::WriteFailed:
        fileError(QStringLiteral("IOException in class ReadView: "), copy.fileError);
        showBlankPage(HTMLScan, QStringLiteral("IOException in class ClearScanView: "));
        break;
    case Outcome::Missing:
    case Outcome::NotOpened:
        showBlankPage(HTMLScan, QStringLiteral("IOException in class ClearScanView: "));
        break;
    }
    // Nothing loaded after all (no caches folder, a view without its page).
    HTMLScan->cancelLoad();
}

void ViewerPart::BouttonPrevious_Action(MenuButton *)
{

    if (ActualPage <= 1)
        return;
    --ActualPage;
    SubReadPreview();
    const int row = m_links.documents.currentRow();
    if (m_links.page() == 1 && row >= 0)
        SubReadView(m_links.documents.cell(row, 20));
}

void ViewerPart::BouttonNext_Action(MenuButton *)
{

    if (ActualPage >= TotalPage)
        return;
    ++ActualPage;
    SubReadPreview();
    const int row = m_links.documents.currentRow();
    if (m_links.page() == 1 && row >= 0)
        SubReadView(m_links.documents.cell(row, 20));
}

// ---------------------------------------------------------------- the document view page's pages and keys

void ViewerPart::showStoredPage(int page)
{
    ActualPage = page;
    SubReadPreview();
}

int ViewerPart::pdfPages() const
{
    return HTMLScan ? HTMLScan->pdfPages() : 0;
}

bool ViewerPart::pdfOnItsWay() const
{
    const WebView *view = HTMLScan;
    return view && (view->groundShown() || view->awaitingFirstPage() || view->viewerKeysPending());
}

bool ViewerPart::keySentByViewer(const QKeyEvent *key) const
{
    return HTMLScan && HTMLScan->sentByItself(key);
}

bool ViewerPart::keyToPdfViewer(int key, Qt::KeyboardModifiers modifiers, QKeyEvent *event)
{
    WebView *view = HTMLScan;
    if (!view)
        return false;
    QWidget *focused = QApplication::focusWidget();
    if (event && focused && (focused == view || view->isAncestorOf(focused)) && !view->viewerTakingKeyboard())
        return false;
    view->setFocus(Qt::OtherFocusReason);
    QWidget *target = QApplication::focusWidget();
    if (target && target != view && view->isAncestorOf(target)) {
        if (event && !view->viewerTakingKeyboard()) {
            QKeyEvent again(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                            event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                            event->isAutoRepeat(), ushort(event->count()));
            QApplication::sendEvent(target, &again);
        } else {
            // A key held, or typed before the viewer has taken the keyboard
            // it was given: sent once it takes it, after those before it.
            view->sendViewerKey(key, modifiers);
        }
    }
    return true;
}

void ViewerPart::keyboardToPdfViewer()
{
    WebView *view = HTMLScan;
    if (!view)
        return;
    const QWidget *focus = QApplication::focusWidget();
    if (!(focus && (focus == view || view->isAncestorOf(focus)))) {
        view->setFocus(Qt::OtherFocusReason);
        view->giveViewerKeyboard();
    }
}

ViewerPart::WebState ViewerPart::webState() const
{
    WebState web;
    WebView *view = HTMLScan;
    if (!view)
        return web;
    web.hasPage = view->hasPage();
    web.loading = view->isLoading();
    web.loadExpected = view->loadExpected();
    web.loadedFile = view->loadedBase().fileName();
    PicturePages *pages = PicturePages::of(view);
    web.picturesPending = pages->pending();
    web.picturesWritten = pages->written();
    web.picturesConverting = pages->converting();
    return web;
}
