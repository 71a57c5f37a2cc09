// The document view page: a stored page of the selected document shown at
// full size in the web view, page by page, and the preview pane's page
// arrows that turn the page there and in the pane.

#include "viewer/ViewerPart.h"

#include "app/App.h"
#include "app/DocumentId.h"
#include "app/FileNames.h"
#include "app/FileTypes.h"
#include "app/KtColor.h"
#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "controls/ControlCanvas.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "platform/Database.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPages.h"
#include "viewer/WebViewShow.h"
#include "viewer/WebView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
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
    QStackedWidget *MainPage = m_links.pages();
    if (!HTMLScan || !MainPage)
        return;
    ControlCanvas *CanvasFondView = m_links.viewBand();
    ControlCanvas *CanvasBottomView = m_links.viewBottomBand();
    Database &db = m_state.db;
    const bool bottom = TotalPage >= 2;
    if (CanvasBottomView)
        CanvasBottomView->setVisible(bottom);
    placeWebView(HTMLScan, CanvasFondView, MainPage, bottom && CanvasBottomView ? CanvasBottomView->height() : 0);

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
    }
    if (TotalPage > 1) {
        if (MenuButton *ButtonPLeft = m_links.viewPrevious()) {
            ButtonPLeft->setEnabled(ActualPage > 1);
            ButtonPLeft->update();
        }
        if (MenuButton *ButtonPRight = m_links.viewNext()) {
            ButtonPRight->setEnabled(ActualPage < TotalPage);
            ButtonPRight->update();
        }
    }
    if (MainPage->currentIndex() != 1)
        MainPage->setCurrentIndex(1);
    HTMLScan->setVisible(true);
    HTMLScan->setEnabled(true);
    HTMLScan->update();
    HTMLScan->setFocus();
    if (CanvasFondView)
        CanvasFondView->update();
    if (CanvasBottomView)
        CanvasBottomView->update();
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
        QStackedWidget *pages = m_links.pages();
        if (read != m_viewReads || !HTMLScan || !pages || pages->currentIndex() != 1) {
            if (read == m_viewReads && HTMLScan)
                HTMLScan->cancelLoad();
            return;
        }
        loadViewPage(id);
    });
}

void ViewerPart::loadViewPage(const QString &id)
{
    Database &db = m_state.db;
    if (!db.isOpen()) {
        HTMLScan->cancelLoad();
        return;
    }
    const std::optional<qint64> itemId = DocumentId::read(id);
    Statement st = db.prepare(QStringLiteral("SELECT Image, Typ, FileName FROM Scan WHERE ItemID=? AND Page=?"));
    st.bind(1, itemId.value_or(0));
    st.bind(2, ActualPage);
    const bool found = itemId && st.next();
    const QByteArray image = found ? st.blob(0) : QByteArray();
    if (found && image.isEmpty()) {
        // A stored page whose file is empty (0 bytes) says it could not be
        // read, as the entry page does for such a file.
        showUnreadablePage(HTMLScan);
    } else if (image.isEmpty()) {
        showBlankPage(HTMLScan, QStringLiteral("IOException in class ClearScanView: "));
    } else {
        QString extension = ScanType::SubExtension(st.text(1));
        if (extension.isEmpty())
            extension = ScanType::SubFindExtension(image.left(25));
        // A copy for every showing, in the caches folder only, under the
        // document's stored file name (the viewer shows it as its title); a
        // page stored without a usable name gets a numbered one.
        QString name = ViewerPages::shownName(st.text(2), extension);
        if (name.isEmpty())
            name = QStringLiteral("File_") + QString::number(pageCopyNumber()) + extension;
        const QString copy = App::CachesPath.isEmpty() ? QString() : FileNames::freeTarget(QDir(App::CachesPath).filePath(name));
        QFile file(copy);
        if (copy.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(image) != image.size()) {
            fileError(QStringLiteral("IOException in class ReadView: "), int(file.error()));
            showBlankPage(HTMLScan, QStringLiteral("IOException in class ClearScanView: "));
        } else {
            file.close();
            ViewName = QDir::toNativeSeparators(copy);
            showFile(HTMLScan, copy, extension, QStringLiteral("IOException in class ReadView: "), pdfWarning());
        }
    }
    // Nothing loaded after all (no caches folder, a view without its page).
    HTMLScan->cancelLoad();
}

void ViewerPart::BouttonPrevious_Action(MenuButton *)
{
    QStackedWidget *MainPage = m_links.pages();
    KtListBox *KtListItems = m_links.documentList();
    if (ActualPage <= 1)
        return;
    --ActualPage;
    SubReadPreview();
    if (MainPage && MainPage->currentIndex() == 1 && KtListItems && KtListItems->ListIndex() >= 0)
        SubReadView(KtListItems->Cell(KtListItems->ListIndex(), 20));
}

void ViewerPart::BouttonNext_Action(MenuButton *)
{
    QStackedWidget *MainPage = m_links.pages();
    KtListBox *KtListItems = m_links.documentList();
    if (ActualPage >= TotalPage)
        return;
    ++ActualPage;
    SubReadPreview();
    if (MainPage && MainPage->currentIndex() == 1 && KtListItems && KtListItems->ListIndex() >= 0)
        SubReadView(KtListItems->Cell(KtListItems->ListIndex(), 20));
}
