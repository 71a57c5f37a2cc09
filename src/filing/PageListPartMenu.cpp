// The page list's context menu: rename, take the
// page out of the list or its import-folder file into the Trash, show the
// page's text or keywords, analyse it again, tick or untick every row.

#include "filing/PageListPart.h"

#include "app/WindowState.h"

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

bool PageListPart::ListScan_ConstructContextualMenu(ListBox *list, QMenu *base, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    const int row = list->ListIndex();
    const QString path = list->Cell(row, Path);
    const bool alt = Keys::isOption(QGuiApplication::queryKeyboardModifiers());
    for (const MenuItem &item :
         contextMenu(row >= 0, list->Cell(row, Source), row >= 0 && m_state.DicScanPath.contains(path), alt)) {
        if (item.tag.isEmpty()) {
            base->addSeparator();
            continue;
        }
        base->addAction(item.caption)->setData(item.tag);
    }
    // No row selected: no item, so no menu.
    return !base->isEmpty();
}

bool PageListPart::ListScan_ContextualMenuAction(ListBox *list, QAction *hit)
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
        m_links.saveCheckEnable();
        SubCountSelectedScan();
        SubScanPagesChanged();
        return false;
    }
    if (row < 0)
        return false;
    if ((is("Delete") || is("Remove")) && path == m_links.shownPage() && !m_links.editing()
        && m_state.DataNotSaved.isSet() && m_links.memoWanted())
        m_typingWithoutPage = true;
    if (is("Rename")) {
        SubScanRename(row);
    } else if (is("Delete")) {
        m_links.clearPageView();
        SubDelScan(row, true);
        m_links.readPageView();
        m_links.saveCheckEnable();
        SubScanPagesChanged();
    } else if (is("Remove")) {
        list->RemoveRow(row);
        m_state.DicScanPath.remove(path);
        m_links.forgetMemo(path);
        m_links.saveCheckEnable();
        SubScanPagesChanged();
    } else if (is("ShowOCR")) {
        if (m_state.DicScanPath.contains(path))
            KtMsgInfo::Display(Languages::Cons_ShowOCRdata(), shownText(m_state.DicScanPath.value(path)));
    } else if (is("ShowKeyWords")) {
        if (m_state.DicScanPath.contains(path))
            KtMsgInfo::Display(QStringLiteral("Show KeyWords"), keywordText(m_state.DicScanPath.value(path)));
    } else if (is("Analyze")) {
        // The page is analysed as one never seen: no memo to restore.
        m_links.forgetMemo(QStringLiteral("NoFile"));
        m_links.forgetMemo(path);
        m_links.forgetSuggestion();
        m_links.forgetHandChanges();
        // Choosing the same row again raises no change: run its handling.
        ListScan_Change(list);
    }
    return false;
}
