// The main window's layout pass: asks the parts for what the layout reads
// of their controls, lets WindowLayout compute the frames, and has each
// part place its controls at them. Frames are in the window's content
// coordinates unless a control sits inside another panel. And the window
// frame the settings remember between runs.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "filing/EntryFormPart.h"
#include "mainwindow/ToolbarPart.h"
#include "mainwindow/WindowLayout.h"
#include "sourcelist/SourceListPart.h"
#include "tags/TagsPart.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

#include <QStackedWidget>

void Main::SubResize()
{
    MoveByBackground(false);
    QWidget *content = centralWidget();
    // Nothing to place while the window is still being built.
    if (!content || !MainPage || !sourceList()->listMade() || !m_entryForm->layoutReady() || !m_docView->layoutReady()
        || !m_listPage->layoutReady())
        return;

    // What the layout reads: the window's size, the page shown, the preview
    // settings, and each part's controls as they stand.
    WindowLayout::Inputs in;
    in.W = content->width();
    in.H = content->height();
    in.S = m_listPage->separatorLeft();
    in.sepWidth = m_listPage->separatorWidth();
    in.T = sourceList()->listGeometry().y();
    in.page = MainPage->currentIndex();
    in.previewShown = state.KtPreview1_isShow;
    in.previewAuto = state.KtPreview1_isAutoResizing;
    in.previewHeight = viewer()->previewHeight();
    in.splitterLeft = m_listPage->gripLeft();
    in.textPageLeft = m_listPage->pagePositionLeft();
    in.searchLeft = m_listPage->searchFieldLeft(in.W);
    in.shareWidth = m_toolbar->shareButtonWidth();
    in.pLeftWidth = m_docView->previousArrowWidth();
    in.statusTextWidth = m_listPage->statusTextWidth();
    in.totalPage = viewer()->TotalPage;
    in.viewHeader = m_docView->titleBandFrame();
    in.viewBottom = m_docView->bottomBandFrame();
    in.entryHeader = m_entryForm->titleBandFrame();
    in.tagsTop = m_tags->tagFieldTop();
    in.tagsHeight = m_tags->tagFieldHeight();
    in.detailHeight = m_entryForm->detailHeight();
    in.formPanelTop = m_entryForm->formPanelTop();
    in.savePanelTop = m_entryForm->savePanelTop();
    in.scrollValue = m_entryForm->scrollValue();
    const WindowLayout::Outputs o = WindowLayout::layout(in);

    // Each part places its controls at the frames computed for them, in
    // this order. Left column: the preview pane under the source list.
    viewer()->placePreview(o.preview, o.maxPreviewHeight);
    sourceList()->setListGeometry(o.sourceList);

    // Page area; the document list fills its page.
    MainPage->setGeometry(o.page);
    m_listPage->fillListPage(MainPage->widget(0), o.page.size());
    m_listPage->setPagePositionWidth(o.textPageWidth);

    // Toolbar groups.
    m_toolbar->placeGroups(content, o.toolbar);

    // Status line centred under the page area.
    m_listPage->placeStatus(content, o.statusLeft, o.statusWidth, o.currencyLeft);

    // The view page's arrows sit in its bottom band.
    const int bandLeft = in.viewBottom.left();
    m_docView->placePageArrows(o.pLeftLeft - bandLeft, o.pRightLeft - bandLeft);

    // The web view over the view page or the entry page's right half.
    if (o.placeWebView)
        viewer()->placeWebView(o.webView.translated(o.page.topLeft()));

    // Entry form rows, panels and scroll bar.
    m_entryForm->placeRows(o.formTops);
    m_entryForm->placePanels(o.contentHeight, o.formPanelHeight, o.filesPanelTop, o.filesPanelHeight);
    m_entryForm->placeScrollBar(o.scrollShown, o.scrollMaximum, o.scrollValue);
}

void Main::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    SubResize();
}

// The window frame the settings remember between runs.
void Main::SubWinReadFrame()
{
    state.WinLeftMemo = x();
    state.WinTopMemo = y();
    state.WinWidthMemo = width();
    state.WinHeightMemo = height();
}

void Main::SubResizeToMemo()
{
    move(state.WinLeftMemo, state.WinTopMemo);
    resize(state.WinWidthMemo, state.WinHeightMemo);
}
