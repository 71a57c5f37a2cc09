// The page panel's change: the window's controls follow the page shown, as
// PageSwitch computes them; the preview pane and the web view follow
// through the viewer's methods.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "controls/ControlCanvas.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSwitch.h"
#include "controls/KtSlider.h"
#include "doclist/KtListBox.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"
#include "mainwindow/PageSwitch.h"
#include "mainwindow/ToolbarPart.h"
#include "platform/ModeTimer.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>

namespace {
template <class W>
void setEnabledIf(W *w, const std::optional<bool> &on)
{
    if (on && w)
        w->setEnabled(*on);
}
template <class W>
void setShownIf(W *w, const std::optional<bool> &on)
{
    if (on && w)
        w->setVisible(*on);
}
} // namespace

void Main::MainPage_Change(QStackedWidget *panel)
{
    // Escape and Space wait a moment after every change: the one-shot guard
    // is armed again (it is off once it has ticked) and counts from now.
    SpaceKeyUsed = true;
    TimerSpace->setRunMode(ModeTimer::Single);
    TimerSpace->Reset();
    m_entryForm->hideSuggestions();

    PageSwitch::Inputs in;
    in.page = panel->currentIndex();
    in.displayMode = m_listPage->KtListItems->DisplayMode;
    in.listIndex = m_listPage->KtListItems->ListIndex();
    in.selCount = m_listPage->KtListItems->SelCount();
    in.recordEdit = state.RecordEdit;
    for (size_t i = 0; i < 4; ++i)
        in.previewModes[i] = state.PreviewMode[i];
    const PageSwitch::States s = PageSwitch::states(in);

    if (s.scrollEntryTop)
        m_entryForm->scrollToTop();
    setEnabledIf(m_listPage->KtListItems, s.listEnabled);
    viewer()->SubPreviewForPage(s.previewEnabled, s.previewPicture);
    if (s.selectView)
        m_toolbar->SubSelectView(*s.selectView);
    setShownIf(m_listPage->SliderSizeM1, s.slider1Shown);
    setShownIf(m_listPage->SliderSizeM2, s.slider2Shown);
    if (s.readPreview)
        viewer()->SubReadPreview();
    if (s.renewFieldMemo)
        m_entryForm->DicFieldAdd.clear();
    if (s.leaveEntry) {
        state.RecordEdit = false;
        m_entryForm->LastSelectedScan.clear();
        viewer()->LastSelectedView.clear();
    }
    if (s.dataAnalysis)
        m_entryForm->enableDataAnalysis(*s.dataAnalysis);
    if (s.leaveEntry)
        state.DataNotSaved.set(false);
    setShownIf(m_listPage->LabelInfo, s.statusShown);
    setShownIf(m_listPage->PopupCurrencyInfo, s.statusShown);
    if (s.showTotals)
        m_listPage->SubCurrencyTotal();
    if (s.scanTimer == PageSwitch::Timer::Off)
        m_pageList->watchImportFolder(false);
    else if (s.scanTimer == PageSwitch::Timer::Repeating)
        m_pageList->watchImportFolder(true);
    if (s.focusList)
        m_listPage->KtListItems->SetFocus();
    if (s.parkWebView)
        viewer()->SubParkWebView();
    m_docView->TimerViewKeyDown->setRunMode(s.viewKeyTimer ? ModeTimer::Multiple : ModeTimer::Off);
    // A page shown again has only now taken the page area's size.
    SubResize();
}
