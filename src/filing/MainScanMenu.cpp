// Main window handlers of the page list's context menu: rename, take the
// page out of the list or its import-folder file into the Trash, show the
// page's text or keywords, analyse it again, tick or untick every row.

#include "mainwindow/Main.h"

#include "controls/KeyCodes.h"
#include "controls/ListBox.h"
#include "filing/KtMsgInfo.h"
#include "filing/PageList.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

using namespace PageList;

bool Main::ListScan_ConstructContextualMenu(ListBox *list, QMenu *base, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    const int row = list->ListIndex();
    const QString path = list->Cell(row, Path);
    const bool alt = Keys::isOption(QGuiApplication::queryKeyboardModifiers());
    for (const MenuItem &item :
         contextMenu(row >= 0, list->Cell(row, Source), row >= 0 && DicScanPath.contains(path), alt)) {
        if (item.tag.isEmpty()) {
            base->addSeparator();
            continue;
        }
        base->addAction(item.caption)->setData(item.tag);
    }
    // No row selected: no item, so no menu.
    return !base->isEmpty();
}

bool Main::ListScan_ContextualMenuAction(ListBox *list, QAction *hit)
{
    if (!hit)
        return false;
    const QString tag = hit->data().toString();
    const int row = list->ListIndex();
    const QString path = list->Cell(row, Path);
    const auto is = [&](const char *word) { return tag.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };

    if (is("SelectAll") || is("SelectNone")) {
        const bool tick = is("SelectAll");
        for (int r = 0; r < list->ListCount(); ++r)
            list->setCellCheck(r, Name, tick);
        SubSaveCheckEnable();
        SubCountSelectedScan();
        SubScanPagesChanged();
        return false;
    }
    if (row < 0)
        return false;
    if (is("Rename")) {
        SubScanRename(row);
    } else if (is("Delete")) {
        viewer()->SubClearScanView();
        SubDelScan(row, true);
        viewer()->SubReadScanView();
        SubSaveCheckEnable();
        SubScanPagesChanged();
    } else if (is("Remove")) {
        list->RemoveRow(row);
        DicScanPath.remove(path);
        DicFieldAdd.remove(path);
        SubSaveCheckEnable();
        SubScanPagesChanged();
    } else if (is("ShowOCR")) {
        if (DicScanPath.contains(path))
            KtMsgInfo::Display(Languages::Cons_ShowOCRdata(), shownText(DicScanPath.value(path)));
    } else if (is("ShowKeyWords")) {
        if (DicScanPath.contains(path))
            KtMsgInfo::Display(QStringLiteral("Show KeyWords"), keywordText(DicScanPath.value(path)));
    } else if (is("Analyze")) {
        // The page is analysed as one never seen: no memo to restore.
        DicFieldAdd.remove(QStringLiteral("NoFile"));
        DicFieldAdd.remove(path);
        LastSelectedScan.clear();
        DataManuelChanged = false;
        // Choosing the same row again raises no change: run its handling.
        ListScan_Change(list);
    }
    return false;
}
