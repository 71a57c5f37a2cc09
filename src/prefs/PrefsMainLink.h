#pragma once
// What the preferences do on the main window beyond writing its settings
// values in the window's state: reloading and redrawing what a setting
// changes, the entry page's page list and currency pop-up, the book pop-up,
// the index thread with the maintenance pass, the settings file, the
// database windows and the window itself. Each is one call, answered by the
// part of the window that owns it; the window fills them in when it makes
// the preferences part, and tests put recorders in place.

#include "controls/PopupRow.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct PrefsMainLink
{
    // The main window: the preferences close before it, go with it, and
    // the Window menu brings it to the front.
    QWidget *window = nullptr;
    // The document list loaded again (with no condition).
    std::function<void()> reloadList;
    // The source list's counts taken again.
    std::function<void()> recountSources;
    // The source list drawn again (with or without the archive's name).
    std::function<void()> redrawSources;
    // The date picker's first day of the week (0 Sunday, 1 Monday).
    std::function<void(int day)> setCalendarFirstDay;
    // The page the main window shows: 0 list, 1 document view, 2 entry page.
    std::function<int()> mainPage;
    // The entry page's page list: sorted by the page-list settings, its
    // number of rows, its selection made the program's (not the user's),
    // and row 0 selected, ticked and previewed.
    std::function<void()> sortPageList;
    std::function<int()> pageRowCount;
    std::function<void()> clearManualSelect;
    std::function<void()> selectFirstPage;
    // The entry form's book pop-up rebuilt from the books.
    std::function<void()> rebuildBookPopup;
    // The entry form's currency pop-up: its rows, the selected row, and both
    // replaced without running the pop-up's change handler.
    std::function<QList<PopupRow>()> currencyRows;
    std::function<int()> currencyIndex;
    std::function<void(const QList<PopupRow> &rows, int index)> setCurrencyPopup;
    // The index thread: busy, stopped (cooperative cancel, then waited for),
    // started, and its progress in percent.
    std::function<bool()> indexBusy;
    std::function<void()> stopIndex;
    std::function<void()> startIndex;
    std::function<int()> indexProgress;
    std::function<void(int percent)> setIndexProgress;
    // The maintenance pass over all documents of the open archive, behind
    // the window; done gets the failure's message (the pass has shown it
    // itself) once it has ended.
    std::function<void(std::function<void(const std::optional<QString> &failure)> done)> updateIndex;
    // The main window covered (true) or uncovered.
    std::function<void(bool show)> hideMe;
    // The settings file written.
    std::function<void()> writeSettings;
    // The status line's totals taken again in the default currency.
    std::function<void()> currencyTotal;
    // The entry form holds a change not saved yet.
    std::function<void()> markEntryChanged;
    // The database folder window and the console.
    std::function<void()> openDatabaseFolder;
    std::function<void()> openConsole;
    // Opens an archive of the database folder by its file name.
    std::function<void(const QString &name)> openArchive;
    // Runs the call given after each archive opened.
    std::function<void(std::function<void()> call)> afterArchiveOpened;
};
