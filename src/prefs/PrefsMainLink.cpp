// The preferences' calls on the main window. Those marked "stand-in" reach
// parts of the main window that are not built yet: each says what the real
// call will be, and goes when that part arrives.

#include "prefs/PrefsMainLink.h"

#include "datepicker/KtCalender.h"
#include "mainwindow/Main.h"

#include <QAbstractScrollArea>
#include <QTreeView>

#include <atomic>

namespace {

// Stand-in for Main::ThreadIndexValue until the index thread exists: the
// progress of a rebuild that ends as soon as it starts.
std::atomic<int> g_indexProgress{0};

} // namespace

PrefsMainLink PrefsMainLink::forMain(Main &main)
{
    Main *m = &main;
    PrefsMainLink l;
    l.reloadList = [m]() { m->SubReadItem(); };
    l.recountSources = [m]() { m->SubListTotalItems(); };
    l.redrawSources = [m]() {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(m->ListDB))
            area->viewport()->update();
        else if (QWidget *list = m->ListDB)
            list->update();
    };
    l.setCalendarFirstDay = [m](int day) {
        if (m->KtCalender1)
            m->KtCalender1->FirstDayOfWeek = day;
    };
    l.mainPage = [m]() { return m->MainPage; };
    // Stand-in for Main::SubSortListScan (the page list is not built yet).
    l.sortPageList = []() {};
    // Stand-in for Main::ListScan's row count.
    l.pageRowCount = []() { return 0; };
    // Stand-in for clearing Main::ListScanManualSelect.
    l.clearManualSelect = []() {};
    // Stand-in for selecting row 0 of Main::ListScan, ticking its column 0
    // and Main::SubSetPreview.
    l.selectFirstPage = []() {};
    // Stand-in for Main::SubPopupType (the book pop-up is not built yet).
    l.rebuildBookPopup = []() {};
    // The currency pop-up as the main window holds it until its control
    // exists: rows and the selected row; nothing runs on a change.
    l.currencyRows = [m]() { return m->PopupCurrency_Rows; };
    l.currencyIndex = [m]() { return m->PopupCurrency_ListIndex; };
    l.setCurrencyPopup = [m](const QList<PopupRow> &rows, int index) {
        m->PopupCurrency_Rows = rows;
        m->PopupCurrency_ListIndex = index;
    };
    // Stand-ins for Main::ThreadDocIndex and Main::ThreadIndexValue: no
    // thread runs, and a start ends at once at 100.
    l.indexBusy = []() { return false; };
    l.stopIndex = []() {};
    l.startIndex = []() { g_indexProgress = 100; };
    l.indexProgress = []() { return g_indexProgress.load(); };
    l.setIndexProgress = [](int percent) { g_indexProgress = percent; };
    l.updateIndex = [m]() -> std::optional<QString> {
        m->db.clearError();
        m->SubUpdateDBIndex(true);
        if (m->db.error())
            return m->db.errorMessage();
        return std::nullopt;
    };
    return l;
}
