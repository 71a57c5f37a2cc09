// Makes the window's settings part and links it to the controls and steps
// it drives.

#include "databases/DatabasesPart.h"
#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "filing/EntryFormPart.h"
#include "mainwindow/ToolbarPart.h"
#include "viewer/ViewerPart.h"

#include "settings/SettingsPart.h"

// Builds the settings part with two groups of callbacks: getters for the controls whose settings
// it handles, and steps that apply values through the list page, viewer, toolbar and window.
// Getters return the pointer held at the time of the call, so controls created later are still
// found, and one not yet created comes back as null.
void Main::makeSettingsPart()
{
    SettingsPart::Links links;
    links.window = this;
    links.separator = [this]() { return m_listPage->SepListV; };
    links.documentList = [this]() { return m_listPage->KtListItems; };
    links.rowHeightSlider = [this]() { return m_listPage->SliderSizeM1; };
    links.tileSizeSlider = [this]() { return m_listPage->SliderSizeM2; };
    links.dataAnalysis = [this]() { return m_entryForm->SwitchDataAnalysis; };
    links.currencyPopup = [this]() { return m_entryForm->PopupCurrency; };
    links.searchField = [this]() { return m_listPage->KtSearchField1; };
    links.datePicker = [this]() { return KtCalender1; };
    // The pane is looked up by its control name instead of through a member, so renaming the
    // control breaks this link.
    links.previewPane = [this]() { return control<QWidget>(QStringLiteral("KtPreview1")); };
    links.sourceList = [this]() { return m_sourceList; };
    links.setSeparator = [this](int left) { m_listPage->SubSetSeparator(left); };
    links.applyPreviewSettings = [this]() { m_viewer->SubApplyPreviewSettings(); };
    links.syncPreview = [this]() { m_viewer->SubSyncPreview(); };
    links.selectView = [this](int view) { m_toolbar->SubSelectView(view); };
    links.folderMissing = [this]() {
        m_databases->SubDBpathError();
        // Read after SubDBpathError has returned, so a decision to quit made during that call is
        // the one the settings part receives.
        return QuitAtStartUp;
    };
    links.readFrame = [this]() { SubWinReadFrame(); };
    links.resizeToMemo = [this]() { SubResizeToMemo(); };
    m_settings = new SettingsPart(state, std::move(links), this);
}
