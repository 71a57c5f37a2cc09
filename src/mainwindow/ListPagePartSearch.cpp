// The list page's handlers of the search field (its text, clear icon and menu)
// and of the currency icon beside the status line.

#include "mainwindow/ListPagePart.h"

#include "app/WindowState.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "controls/SourceRow.h"
#include "doclist/KtListBox.h"
#include "doclist/InfoBubble.h"
#include "doclist/KtInfoList.h"
#include "doclist/ListSearchMenu.h"
#include "texts/Languages.h"
#include "texts/MenuRules.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace {

// Tags the entries of the search menu, so that the choice is recognised by its data and not by its
// translated caption. The two scope entries carry a plain string, while an archive entry carries a
// list of kFile and the file name. A choice of scope updates state.SearchAll and reads the rows
// again; an archive is opened through the window's links.
const QString kMeta = QStringLiteral("Meta");
const QString kAll = QStringLiteral("All");
const QString kFile = QStringLiteral("File");

} // namespace

void ListPagePart::KtSearchField1_Search()
{
    SubReadItem();
}

void ListPagePart::KtSearchField1_Delete()
{
    // The current row and the sorting are dropped before any new reading, so the fresh rows do not
    // inherit them.
    KtListItems->ListIndex(-1);
    KtListItems->SortReset();
    UserItemsSort.clear();
    if (KtSearchField1->Text().isEmpty())
        SubReadItem();
}

void ListPagePart::KtSearchField1_Menu()
{
    if (!KtSearchField1->isEnabled())
        return;
    QMenu menu(m_links.window);
    QAction *meta = menu.addAction(Languages::Cons_SearchMetaData());
    meta->setData(kMeta);
    meta->setCheckable(true);
    // Both check marks come from the one flag, so exactly one entry is ticked.
    meta->setChecked(!state.SearchAll);
    QAction *all = menu.addAction(Languages::Cons_SearchAll());
    all->setData(kAll);
    all->setCheckable(true);
    all->setChecked(state.SearchAll);
    menu.addSeparator();
    QMenu *also = menu.addMenu(Languages::Cons_SearchAlsoFindIn());

    const QString folder = m_links.storeFolder();
    // Other archives are looked through only for a text that is more than blanks and in a folder
    // that exists. This happens while the menu is built, before it appears.
    if (!KtSearchField1->Text().trimmed().isEmpty() && !folder.isEmpty() && QFileInfo(folder).isDir()) {
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        const auto entries = ListSearchMenu::otherArchives(
            names, state.LastOpenDB, [this](const QString &name) { return m_links.otherArchiveFinds(name); });
        for (const ListSearchMenu::Entry &e : entries) {
            // An archive's name is shown as it is ("R&D" marks no shortcut).
            QAction *a = also->addAction(MenuRules::escapedCaption(e.caption));
            // The file probed is the file opened.
            a->setData(QStringList{kFile, e.fileName});
        }
    }
    // With no archive to offer, the submenu stays visible but cannot be opened.
    also->menuAction()->setEnabled(!also->actions().isEmpty());

    const QPoint at = KtSearchField1->mapToGlobal(QPoint(0, 32));
    QAction *chosen = m_links.popUp(menu, at);
    if (!chosen)
        return;
    const QVariant tag = chosen->data();
    // toString() gives an empty string for the two-item list of an archive entry, so such an entry
    // fails this test and reaches the next one.
    if (tag.toString() == kMeta || tag.toString() == kAll) {
        // The flag is set before SubReadItem() so that the rows are read with the new scope.
        state.SearchAll = tag.toString() == kAll;
        SubReadItem();
        KtSearchField1->setUseSearchPlus(state.SearchAll);
    } else if (tag.toStringList().value(0) == kFile) {
        m_links.openArchive(tag.toStringList().value(1));
    }
}

void ListPagePart::showSearchCaption(bool show)
{
    LabelSearch->setVisible(show);
}

void ListPagePart::setSearchAll(bool all)
{
    // Only the field is switched; state.SearchAll and the rows stay as they are.
    KtSearchField1->setUseSearchPlus(all);
}

void ListPagePart::PopupCurrencyInfo_MouseEnter()
{
    // With no row selected the bubble shows CurrencyTotal, otherwise CurrencySel.
    const CurrencyTotals &totals = KtListItems->SelCount() == 0 ? CurrencyTotal : CurrencySel;
    // The middle of the icon in its parent's coordinates: an icon at 400 with a width of 20 gives
    // 410.
    const int x = PopupCurrencyInfo->x() + PopupCurrencyInfo->width() / 2;
    KtInfoList1->PopUp(Languages::Cons_CurrenciesValue(), InfoBubble::infoText(totals), x, PopupCurrencyInfo->y(), 0);
}

void ListPagePart::PopupCurrencyInfo_MouseExit()
{
    KtInfoList1->Hide();
}

void ListPagePart::PopupCurrencyInfo_Paint(QPainter &g)
{
    KtModule::KtDrawWithColor(&g, KtModule::IcInfo, KtColor::KttextColor(), 0);
}
