// The preferences' calls on the main window.

#include "prefs/PrefsMainLink.h"

#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "datepicker/KtCalender.h"
#include "filing/PageListPart.h"
#include "mainwindow/Main.h"
#include "platform/WorkerThread.h"
#include "sourcelist/SourceListPart.h"

#include <QSignalBlocker>
#include <QStackedWidget>

// Each call keeps a plain pointer to the main window, so the link must not be used after the
// window is gone. The window's parts are looked up when a call runs, not here, so one that is
// still null is skipped or answered with a neutral value.
PrefsMainLink PrefsMainLink::forMain(Main &main)
{
    Main *m = &main;
    PrefsMainLink l;
    l.reloadList = [m]() { m->SubReadItem(); };
    l.recountSources = [m]() { m->SubListTotalItems(); };
    l.redrawSources = [m]() {
        if (m->sourceList()->ListDB)
            m->sourceList()->ListDB->viewport()->update();
    };
    l.setCalendarFirstDay = [m](int day) {
        if (m->KtCalender1)
            m->KtCalender1->FirstDayOfWeek = day;
    };
    // Without the page stack the answer is 0, the same as for its first page.
    l.mainPage = [m]() { return m->MainPage ? m->MainPage->currentIndex() : 0; };
    l.sortPageList = [m]() { m->pageList()->SubSortListScan(); };
    l.pageRowCount = [m]() { return m->pageList()->ListScan ? m->pageList()->ListScan->ListCount() : 0; };
    l.clearManualSelect = [m]() { m->pageList()->ListScanManualSelect = false; };
    l.selectFirstPage = [m]() {
        // An empty page list is left alone, with no preview made; otherwise row 0 is selected and
        // ticked before the preview is refreshed.
        if (!m->pageList()->ListScan || m->pageList()->ListScan->ListCount() < 1)
            return;
        m->pageList()->ListScan->setListIndex(0);
        m->pageList()->ListScan->setCellCheck(0, 0, true);
        m->SubSetPreview();
    };
    l.rebuildBookPopup = [m]() { m->SubPopupType(); };
    l.currencyRows = [m]() { return m->PopupCurrency ? m->PopupCurrency->rows() : QList<PopupRow>(); };
    // -1 means no row is selected, and also stands for a pop-up that does not exist.
    l.currencyIndex = [m]() { return m->PopupCurrency ? m->PopupCurrency->ListIndex() : -1; };
    l.setCurrencyPopup = [m](const QList<PopupRow> &rows, int index) {
        if (!m->PopupCurrency)
            return;
        // Blocks the pop-up's signals until the function returns, covering both calls below. The
        // rows go in first because the index refers to the new ones.
        const QSignalBlocker quiet(m->PopupCurrency);
        m->PopupCurrency->setRows(rows);
        m->PopupCurrency->setListIndex(index);
    };
    l.indexBusy = [m]() {
        // Every state but NotRunning counts as busy, so a paused or waiting thread does too.
        return m->ThreadDocIndex && m->ThreadDocIndex->ThreadState() != WorkerThread::NotRunning;
    };
    // Never killed: asked to stop, then waited for.
    l.stopIndex = [m]() {
        if (!m->ThreadDocIndex)
            return;
        m->ThreadDocIndex->Stop();
        // Holds the caller until the thread has ended, so a start that follows does not overlap
        // the old one.
        m->ThreadDocIndex->wait();
    };
    l.startIndex = [m]() { m->SubStartDocIndex(); };
    l.indexProgress = [m]() { return m->ThreadIndexValue.load(); };
    l.setIndexProgress = [m](int percent) { m->ThreadIndexValue = percent; };
    l.updateIndex = [m]() -> std::optional<QString> {
        // Cleared first, so that an error left by earlier database work is not taken for a failure
        // of this pass.
        m->db.clearError();
        m->SubUpdateDBIndex(true);
        if (m->db.error())
            return m->db.errorMessage();
        return std::nullopt;
    };
    return l;
}
