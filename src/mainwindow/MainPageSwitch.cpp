// The page panel's change: the window's parts follow the page shown, as
// PageSwitch computes it, each through its own calls.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"
#include "mainwindow/PageSwitch.h"
#include "mainwindow/ToolbarPart.h"
#include "platform/ModeTimer.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

#include <QStackedWidget>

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
    in.displayMode = m_listPage->displayMode();
    in.listIndex = m_listPage->currentRow();
    in.selCount = m_listPage->selectedCount();
    in.recordEdit = state.RecordEdit;
    for (size_t i = 0; i < 4; ++i)
        in.previewModes[i] = state.PreviewMode[i];
    const PageSwitch::States s = PageSwitch::states(in);

    if (s.scrollEntryTop)
        m_entryForm->scrollToTop();
    if (s.listEnabled)
        m_listPage->enableList(*s.listEnabled);
    viewer()->SubPreviewForPage(s.previewEnabled, s.previewPicture);
    if (s.selectView)
        m_toolbar->SubSelectView(*s.selectView);
    // The sliders change together: the one of the view shown, or neither.
    if (s.slider1Shown && s.slider2Shown)
        m_listPage->showSizeSlider(*s.slider1Shown ? 1 : *s.slider2Shown ? 2 : 0);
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
    if (s.statusShown)
        m_listPage->showStatus(*s.statusShown);
    if (s.showTotals)
        m_listPage->SubCurrencyTotal();
    if (s.scanTimer == PageSwitch::Timer::Off)
        m_pageList->watchImportFolder(false);
    else if (s.scanTimer == PageSwitch::Timer::Repeating)
        m_pageList->watchImportFolder(true);
    if (s.focusList)
        m_listPage->focusList();
    if (s.parkWebView)
        viewer()->SubParkWebView();
    m_docView->watchLeavingKeys(s.viewKeyTimer);
    // A page shown again has only now taken the page area's size.
    SubResize();
}
