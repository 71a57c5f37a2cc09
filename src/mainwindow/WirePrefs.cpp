// Makes the window's preferences part and answers its links from the parts
// of the window that own what they reach.

#include "databases/DatabasesPart.h"
#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "textindex/TextIndexPart.h"
#include "filing/EntryFormPart.h"
#include "filing/PageListPart.h"
#include "viewer/ViewerPart.h"

#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "datepicker/KtCalender.h"
#include "platform/WorkerThread.h"
#include "prefs/PrefsPart.h"
#include "settings/SettingsPart.h"
#include "sourcelist/SourceListPart.h"

#include <QSignalBlocker>
#include <QStackedWidget>

// Builds the preferences part with callbacks that apply a changed setting to the list, calendar,
// page list, currency popup, text index or archive. Controls are checked before use, so a setting
// can be applied while some of them do not exist: reads then give 0, -1 or an empty list, and
// writes do nothing. The index callbacks form a set for stopping the worker thread, setting its
// progress value and starting it again. The parts themselves are looked up at call time and must
// exist by then.
void Main::makePrefsPart()
{
    PrefsPart::Links l;
    l.window = this;
    l.reloadList = [this]() { m_listPage->SubReadItem(); };
    l.recountSources = [this]() { m_listPage->SubListTotalItems(); };
    l.redrawSources = [this]() {
        if (m_sourceList->ListDB)
            m_sourceList->ListDB->viewport()->update();
    };
    l.setCalendarFirstDay = [this](int day) {
        if (KtCalender1)
            KtCalender1->FirstDayOfWeek = day;
    };
    l.mainPage = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    l.sortPageList = [this]() { m_pageList->SubSortListScan(); };
    l.pageRowCount = [this]() { return m_pageList->ListScan ? m_pageList->ListScan->ListCount() : 0; };
    l.clearManualSelect = [this]() { m_pageList->ListScanManualSelect = false; };
    l.selectFirstPage = [this]() {
        // Row 0 exists only if the list has at least one row; with an empty list neither the
        // selection nor the preview is touched.
        if (!m_pageList->ListScan || m_pageList->ListScan->ListCount() < 1)
            return;
        // The row is made current and its first cell ticked before the preview is refreshed, so
        // SubSetPreview sees the new selection.
        m_pageList->ListScan->setListIndex(0);
        m_pageList->ListScan->setCellCheck(0, 0, true);
        m_viewer->SubSetPreview();
    };
    l.rebuildBookPopup = [this]() { m_entryForm->SubPopupType(); };
    l.currencyRows = [this]() { return m_entryForm->PopupCurrency ? m_entryForm->PopupCurrency->rows() : QList<PopupRow>(); };
    l.currencyIndex = [this]() { return m_entryForm->PopupCurrency ? m_entryForm->PopupCurrency->ListIndex() : -1; };
    l.setCurrencyPopup = [this](const QList<PopupRow> &rows, int index) {
        if (!m_entryForm->PopupCurrency)
            return;
        // Filling the popup must not look like a choice by the user: its signals stay blocked
        // until this function returns.
        const QSignalBlocker quiet(m_entryForm->PopupCurrency);
        // Rows go in before the index, because the index refers to the new rows.
        m_entryForm->PopupCurrency->setRows(rows);
        m_entryForm->PopupCurrency->setListIndex(index);
    };
    // No thread object means the index was not started, which counts as not busy.
    l.indexBusy = [this]() { return m_textIndex->ThreadDocIndex && m_textIndex->ThreadDocIndex->ThreadState() != WorkerThread::NotRunning; };
    // Never killed: asked to stop, then waited for.
    l.stopIndex = [this]() {
        if (!m_textIndex->ThreadDocIndex)
            return;
        m_textIndex->ThreadDocIndex->Stop();
        // Blocks the caller until the thread has ended, so an index started afterwards does not
        // overlap with the old run.
        m_textIndex->ThreadDocIndex->wait();
    };
    l.startIndex = [this]() { m_textIndex->SubStartDocIndex(); };
    // The value is read with an atomic load, so progress can be polled while the index thread is
    // running.
    l.indexProgress = [this]() { return m_textIndex->ThreadIndexValue.load(); };
    l.setIndexProgress = [this](int percent) { m_textIndex->ThreadIndexValue = percent; };
    // The result type is named because the two returns differ in type: an error text on failure,
    // nullopt on success.
    l.updateIndex = [this]() -> std::optional<QString> {
        // An error left from an earlier statement would otherwise be reported as a failure of this
        // update.
        db.clearError();
        m_databases->SubUpdateDBIndex(true);
        if (db.error())
            return db.errorMessage();
        return std::nullopt;
    };
    l.hideMe = [this](bool show) { SubHideMe(show); };
    l.writeSettings = [this]() { m_settings->SubConfigWrite(); };
    l.currencyTotal = [this]() { m_listPage->SubCurrencyTotal(); };
    l.markEntryChanged = [this]() { state.DataNotSaved = true; };
    l.openDatabaseFolder = [this]() { m_databases->OpenWinDBPath(); };
    l.openConsole = [this]() { m_databases->OpenWinSQL(); };
    l.openArchive = [this](const QString &name) { m_databases->SubDBOpen(name); };
    l.afterArchiveOpened = [this](std::function<void()> call) {
        // The connection lasts as long as m_prefs, so call runs at each later opening of an
        // archive, and using this link twice adds two connections. m_prefs is read when the link
        // is used, which must be after the part is assigned below.
        connect(this, &Main::databaseOpened, m_prefs, [call = std::move(call)]() { call(); });
    };
    m_prefs = new PrefsPart(state, std::move(l), this);
}

// Also the way in for the entry form, whose openPrefs link calls this method with the page to
// show.
void Main::WinPrefsMenuAction(int page)
{
    m_prefs->WinPrefsMenuAction(page);
}
