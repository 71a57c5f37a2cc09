// Makes the entry page's page list part and links it to the entry form, the
// preview pane, the entry page's viewer and the company suggestion.

#include "mainwindow/Main.h"

#include "textindex/TextIndexPart.h"
#include "filing/EntryFormPart.h"

#include "controls/KtCheckBox.h"
#include "controls/KtSearchResult.h"
#include "filing/PageListPart.h"
#include "viewer/ViewerPart.h"
#include "platform/ModeTimer.h"

// Builds the page list part with callbacks into the viewer, entry form and text index, and answers
// the window's own page calls by forwarding them to it. The callbacks read the window's members
// when they run, so those parts may be created later. Edits to the pages are recorded in the
// shared state object, where the viewer's and preferences' links touch the same unsaved flag.
void Main::makePageListPart()
{
    PageListPart::Links links;
    links.window = this;
    links.registerPageText = [this](const QString &path) { m_textIndex->SubRegisterScanText(path); };
    links.setPreview = [this]() { m_viewer->SubSetPreview(); };
    links.previewPicture = [this](const QByteArray &picture, bool clear) { m_viewer->SubPreviewScan(picture, clear); };
    // The second argument, which the databases part's link passes on as warn, is fixed at false
    // for thumbnails.
    links.pageThumbnail = [this](const QString &path) { return m_entryForm->SubOpenScanPreview(path, false); };
    links.clearPageView = [this]() { m_viewer->SubClearScanView(); };
    links.readPageView = [this]() { m_viewer->SubReadScanView(); };
    links.shownPage = [this]() { return m_viewer->LastSelectedView; };
    links.editing = [this]() { return state.RecordEdit; };
    links.pagesChanged = [this]() {
        // Two flags go up together: one says that the record's pages changed, the other that the
        // entry has unsaved data.
        state.ChangeRecordScan = true;
        state.DataNotSaved = true;
    };
    links.saveCheckEnable = [this]() { m_entryForm->SubSaveCheckEnable(); };
    links.bookColour = [this]() { return state.DocColor; };
    links.memoWanted = [this]() { return m_entryForm->SubFieldMemoWanted(); };
    links.keepMemo = [this](const QString &path) { m_entryForm->SubUpdateFieldMemo(path); };
    links.forgetMemo = [this](const QString &path) { m_entryForm->DicFieldAdd.remove(path); };
    links.moveNoFileMemo = [this]() { m_entryForm->SubMoveNoFileMemo(); };
    links.startSuggestion = [this]() { m_textIndex->TimerAutoComplete->setRunMode(ModeTimer::Single); };
    links.hideSuggestions = [this]() {
        // The tags part is given this same suggestion popup, so hiding it here hides it for both.
        if (m_entryForm->KtSearchResult1)
            m_entryForm->KtSearchResult1->Hide();
    };
    links.forgetSuggestion = [this]() { m_entryForm->LastSelectedScan.clear(); };
    links.forgetHandChanges = [this]() { state.DataManuelChanged = false; };
    links.accentColor = [this]() { return myAccentColor; };
    m_pageList = new PageListPart(state, std::move(links), this);
}

// Hands out the list control itself, not a copy of its rows; it needs the page list part to exist.
ListBox *Main::pageRows() const
{
    return m_pageList->ListScan;
}

// False both when the box is unticked and when it does not exist. The viewer part asks through
// this method.
bool Main::pageNoFile() const
{
    return m_pageList->KtCheckNoFile && m_pageList->KtCheckNoFile->Value();
}

void Main::SubReadScanList()
{
    m_pageList->SubReadScanList();
}

// Used by the viewer part's thumbnail link, which identifies a page by its row; the page list
// part's own links use the file path instead.
QByteArray Main::SubScanThumbnail(int row)
{
    return m_pageList->SubScanThumbnail(row);
}

// The viewer part's addPages link ends here, so files coming from the viewer enter the list by the
// page list part's own method.
void Main::SubAddScanFile(const QStringList &files)
{
    m_pageList->SubAddScanFile(files);
}
