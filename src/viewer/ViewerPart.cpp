// The viewer's controls: the preview pane and the web view, made with their
// design values and bound to their handlers.

#include "viewer/ViewerPart.h"

#include "app/App.h"
#include "app/WindowState.h"
#include "texts/MainMenu.h"
#include "viewer/KtPreview.h"
#include "viewer/WebView.h"
#include "viewer/WebViewShow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

ViewerPart::ViewerPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

ControlDesigner::Makers ViewerPart::makers(ControlDesigner &design)
{
    return {
        {QStringLiteral("KtPreview1"), [this, &design]() { makeKtPreview1(design); }},
        {QStringLiteral("HTMLScan"), [this, &design]() { makeHTMLScan(design); }},
    };
}

QImage ViewerPart::previewPicture() const
{
    return KtPreview1 ? KtPreview1->picture() : QImage();
}

KtPreview *ViewerPart::makeKtPreview1(ControlDesigner &design)
{
    KtPreview *pane = new KtPreview;
    design.designed(pane);
    // Opened: shown and sized by the window's layout; the window's settings
    // are applied afterwards.
    pane->isShow = true;
    pane->isAutoResizing = true;
    connect(pane, &KtPreview::Action, this, [this, pane]() { KtPreview1_Action(pane); });
    connect(pane, &KtPreview::AutoSize, this, [this, pane]() { KtPreview1_AutoSize(pane); });
    connect(pane, &KtPreview::DisplayAction, this, [this, pane](bool show) { KtPreview1_DisplayAction(pane, show); });
    connect(pane, &KtPreview::NewPreviewMode, this,
            [this, pane](bool pictureMode) { KtPreview1_NewPreviewMode(pane, pictureMode); });
    KtPreview1 = pane;
    return pane;
}

void ViewerPart::SubSetPreviewMode(bool pictureMode)
{
    if (KtPreview1)
        KtPreview1->setPreviewMode(pictureMode);
}

void ViewerPart::SubApplyPreviewSettings()
{
    if (!KtPreview1)
        return;
    // Set before the slide starts: the slide sets the flag aside and gives
    // it back at its end; set during it, automatic sizing would undo every
    // step.
    KtPreview1->isAutoResizing = m_state.KtPreview1_isAutoResizing;
    if (!m_state.KtPreview1_isShow && KtPreview1->isShow)
        KtPreview1->SubHide();
    // The layout follows the pane: open and sized by hand while it slides.
    m_state.KtPreview1_isShow = KtPreview1->isShow;
    m_state.KtPreview1_isAutoResizing = KtPreview1->isAutoResizing;
    SubSyncPreview();
}

void ViewerPart::SubSyncPreview()
{
    if (KtPreview1)
        KtPreview1->maxPreviewHeight = m_state.KtPreview1_maxPreviewHeight;
}

void ViewerPart::SubPlacePreview(int top, int height)
{
    if (KtPreview1)
        KtPreview1->setGeometry(KtPreview1->x(), top, KtPreview1->width(), height);
}

int ViewerPart::previewHeight() const
{
    return KtPreview1 ? KtPreview1->height() : m_state.KtPreview1_Height;
}

void ViewerPart::placePreview(const QRect &frame, int maxHeight)
{
    m_state.KtPreview1_maxPreviewHeight = maxHeight;
    SubSyncPreview();
    m_state.KtPreview1_Height = frame.height();
    m_state.KtPreview1_Top = frame.top();
    if (KtPreview1)
        KtPreview1->setGeometry(frame);
}

void ViewerPart::placeWebView(const QRect &frame)
{
    if (HTMLScan)
        HTMLScan->setGeometry(frame);
}

void ViewerPart::SubPreviewForPage(std::optional<bool> enabled, std::optional<bool> pictureMode)
{
    if (!KtPreview1)
        return;
    if (enabled)
        KtPreview1->setEnabled(*enabled);
    if (pictureMode) {
        KtPreview1->isPreviewMode = *pictureMode;
        KtPreview1->update();
    }
}

WebView *ViewerPart::makeHTMLScan(ControlDesigner &design)
{
    // Hidden and parked left of the window until a page places it; no page
    // and no web engine yet.
    WebView *view = new WebView;
    design.designed(view);
    // While it has the focus, the Edit menu's five editing entries act on
    // the shown page.
    for (const char *entry : {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"}) {
        const QString name = QString::fromLatin1(entry);
        MainMenu::instance()->bindControl(view, name, [view, name]() { return view->EditCommand(name); });
    }
    view->KeyDown = [this, view](const QString &key) { return HTMLScan_KeyDown(view, key); };
    view->PageKey = [this, view](const QKeyEvent *key) { return HTMLScan_PageKey(view, key); };
    view->CancelLoad = [this, view](const QString &address) { return HTMLScan_CancelLoad(view, address); };
    connect(view, &WebView::DocumentComplete, this,
            [this, view](const QString &address) { HTMLScan_DocumentComplete(view, address); });
    view->NewWindow = [this, view](const QString &address) { return HTMLScan_NewWindow(view, address); };
    connect(view, &WebView::DragExit, this,
            [this, view](const QMimeData *data, int action) { HTMLScan_DragExit(view, data, action); });
    view->DragEnter = [this, view](const QMimeData *data, int action) { return HTMLScan_DragEnter(view, data, action); };
    connect(view, &WebView::StatusChanged, this,
            [this, view](const QString &status) { HTMLScan_StatusChanged(view, status); });
    connect(view, &WebView::Open, this, [this, view]() { HTMLScan_Open(view); });
    // A PDF the viewer will never draw a page of: the page that says it
    // could not be read, in place of an empty viewer. A file of the entry
    // page that is not filed yet is not said to be in the archive.
    connect(view, &WebView::PdfUnreadable, this, [this, view](const QUrl &file) {
        const bool notFiled = m_links.page() == 2 && !m_links.chosenPage().stored;
        WebViewShow::showUnreadablePdf(view, file.toLocalFile(),
                                       notFiled ? WebPictures::Place::Entry : WebPictures::Place::Archive);
    });
    connect(view, &WebView::FirstPageShown, this, &ViewerPart::webFirstPageShown);
    connect(view, &WebView::LoadingChanged, this, &ViewerPart::webLoadingChanged);
    connect(view, &WebView::ViewerKeysSent, this, &ViewerPart::webViewerKeysSent);
    HTMLScan = view;
    return view;
}

QWidget *ViewerPart::webViewHost() const
{
    return HTMLScan ? HTMLScan->parentWidget() : nullptr;
}

bool ViewerPart::isShownWebView(const QWidget *widget) const
{
    const QWidget *view = HTMLScan;
    return view && widget && view->isVisible() && (widget == view || view->isAncestorOf(widget));
}

QRect ViewerPart::webViewOnScreen() const
{
    const QWidget *view = HTMLScan;
    return view ? QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) : QRect();
}

void ViewerPart::SubParkWebView()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!HTMLScan)
        return;
    HTMLScan->hide();
    HTMLScan->setEnabled(false);
    HTMLScan->move(-10 - HTMLScan->width(), HTMLScan->y());
    // The shown document is let go: the blank page in the current
    // appearance, its old file removed.
    if (HTMLScan->hasPage() && !App::CachesPath.isEmpty()) {
        const QString nil = QDir(App::CachesPath).filePath(QStringLiteral("Nil.html"));
        if (QFileInfo::exists(nil))
            QFile::remove(nil);
        HTMLScan->LoadPage(SubHTMLfile(QString()), QUrl::fromLocalFile(nil));
    }
}
