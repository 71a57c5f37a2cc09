// The main window's layout pass: reads the window's frames, lets
// WindowLayout compute, and places the controls. Frames are in the window's
// content coordinates unless a control sits inside another panel. And the
// window frame the settings remember between runs.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "controls/ControlCanvas.h"
#include "controls/ListBox.h"
#include "filing/EntryFormPart.h"
#include "doclist/StatusMeasure.h"
#include "mainwindow/WindowLayout.h"
#include "sourcelist/SourceListPart.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>

namespace {
// Moves a control to a left (and width when given) in content coordinates.
void placeLeft(QWidget *content, QWidget *w, int left, int width)
{
    if (!w)
        return;
    QWidget *parent = w->parentWidget();
    const int x = parent == content ? left : parent->mapFrom(content, QPoint(left, 0)).x();
    w->setGeometry(x, w->y(), width >= 0 ? width : w->width(), w->height());
}
} // namespace

void Main::SubResize()
{
    MoveByBackground(false);
    QWidget *content = centralWidget();
    // Nothing to place while the window is still being built.
    if (!content || !MainPage || !control(QStringLiteral("ListDB")) || !m_entryForm->ScrollAdd || !m_entryForm->RoundRectangleSave || !m_docView->CanvasBottomView || !m_listPage->LabelInfo)
        return;
    auto widget = [this](const char *name) { return control<QWidget>(QString::fromLatin1(name)); };
    QWidget *preview = widget("KtPreview1");
    QWidget *sep = widget("SepListV");
    QWidget *splitter = widget("Splitter1");
    QWidget *tags = widget("KtTags1");
    QWidget *web = widget("HTMLScan");
    QWidget *share = widget("ButtonShare");
    QWidget *pLeft = widget("ButtonPLeft");

    WindowLayout::Inputs in;
    in.W = content->width();
    in.H = content->height();
    in.S = sep ? sep->x() : 0;
    in.sepWidth = sep ? sep->width() : 3;
    in.T = sourceList()->listGeometry().y();
    in.page = MainPage->currentIndex();
    in.previewShown = state.KtPreview1_isShow;
    in.previewAuto = state.KtPreview1_isAutoResizing;
    in.previewHeight = preview ? preview->height() : state.KtPreview1_Height;
    in.splitterLeft = splitter ? splitter->x() : 0;
    in.textPageLeft = m_listPage->TextPage->x();
    in.searchLeft = widget("KtSearchField1") ? widget("KtSearchField1")->x() : in.W - 260;
    in.shareWidth = share ? share->width() : 41;
    in.pLeftWidth = pLeft ? pLeft->width() : 32;
    in.statusTextWidth = StatusMeasure::textWidth(m_listPage->LabelInfo->text());
    in.totalPage = viewer()->TotalPage;
    in.viewHeader = m_docView->CanvasFondView->geometry();
    in.viewBottom = m_docView->CanvasBottomView->geometry();
    in.entryHeader = m_entryForm->CanvasFondAdd->geometry();
    in.tagsTop = tags ? tags->y() : 0;
    in.tagsHeight = tags ? tags->height() : 29;
    in.detailHeight = widget("TextAreaDetail") ? widget("TextAreaDetail")->height() : 22;
    in.formPanelTop = m_entryForm->RoundRectangleAdd->y();
    in.savePanelTop = m_entryForm->RoundRectangleSave->y();
    in.scrollValue = m_entryForm->ScrollAdd->value();
    const WindowLayout::Outputs o = WindowLayout::layout(in);

    // Left column.
    state.KtPreview1_maxPreviewHeight = o.maxPreviewHeight;
    viewer()->SubSyncPreview();
    state.KtPreview1_Height = o.preview.height();
    state.KtPreview1_Top = o.preview.top();
    if (preview)
        preview->setGeometry(o.preview);
    sourceList()->setListGeometry(o.sourceList);

    // Page area; the document list fills its page.
    MainPage->setGeometry(o.page);
    if (QWidget *listPage = MainPage->widget(0))
        if (QWidget *list = widget("KtListItems"); list && list->parentWidget() == listPage)
            list->setGeometry(QRect(QPoint(0, 0), o.page.size()));
    m_listPage->TextPage->resize(std::max(0, o.textPageWidth), m_listPage->TextPage->height());

    // Toolbar groups.
    for (const auto &c : o.toolbar)
        placeLeft(content, control<QWidget>(c.first), c.second.left(), c.second.width());

    // Status line centred under the page area.
    placeLeft(content, m_listPage->LabelInfo, o.statusLeft, o.statusWidth);
    placeLeft(content, m_listPage->PopupCurrencyInfo, o.currencyLeft, -1);

    // The view page's arrows sit in its bottom band.
    const int bandLeft = in.viewBottom.left();
    if (pLeft)
        pLeft->move(o.pLeftLeft - bandLeft, pLeft->y());
    if (QWidget *pRight = widget("ButtonPRight"))
        pRight->move(o.pRightLeft - bandLeft, pRight->y());

    // The web view over the view page or the entry page's right half.
    if (o.placeWebView && web)
        web->setGeometry(o.webView.translated(o.page.topLeft()));

    // Entry form rows, panels and scroll bar.
    for (const auto &r : o.formTops)
        if (QWidget *w = control<QWidget>(r.first))
            w->move(w->x(), r.second);
    m_entryForm->CanvasScroll->resize(m_entryForm->CanvasScroll->width(), o.contentHeight);
    m_entryForm->RoundRectangleAdd->resize(m_entryForm->RoundRectangleAdd->width(), o.formPanelHeight);
    m_entryForm->RoundRectangleScanFiles->setGeometry(m_entryForm->RoundRectangleScanFiles->x(), o.filesPanelTop,
                                         m_entryForm->RoundRectangleScanFiles->width(), std::max(0, o.filesPanelHeight));
    if (o.scrollShown) {
        m_entryForm->ScrollAdd->setMaximum(o.scrollMaximum);
        m_entryForm->ScrollAdd->setValue(o.scrollValue);
        m_entryForm->ScrollAdd->show();
    } else {
        m_entryForm->ScrollAdd->setValue(0);
        m_entryForm->ScrollAdd->hide();
    }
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
