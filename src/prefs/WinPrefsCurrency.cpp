// The currency page: the catalogue and its filter, dragging codes onto the
// personal list, reordering and removing them, and the commit of the list
// into the main window's currency pop-up when the window closes.

#include "prefs/WinPrefs.h"

#include "app/KtBundleVersion.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "app/WindowState.h"
#include "prefs/CurrencyLists.h"
#include "prefs/PrefsCurrency.h"
#include "texts/SharedTexts.h"

#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>

void WinPrefs::SubCurrencyRead()
{
    ListCurrencyAll->clear();
    for (const PrefsCurrency::CatalogueRow &row : PrefsCurrency::catalogue(CurrencyList(), SearchCurrency->Text())) {
        auto *item = new QTreeWidgetItem(QStringList{row.code, row.description});
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
        ListCurrencyAll->addTopLevelItem(item);
    }
}

void WinPrefs::SearchCurrency_Search()
{
    SubCurrencyRead();
}

bool WinPrefs::ListCurrencyAll_DragRow()
{
    const Nested nested(this);
    const QString text = PrefsCurrency::dragText(ListCurrencyAll->selectedCodes());
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(text);
    drag->setMimeData(data);
    QPixmap picture = QPixmap::fromImage(KtModule::KtDragPic(text));
    picture.setDevicePixelRatio(2.0);
    drag->setPixmap(picture);
    // The label's corner sits 10 pixels left of and above the pointer.
    drag->setHotSpot(QPoint(10, 10));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    return false;
}

void WinPrefs::ListCurrency_DropObject(const QString &text)
{
    const QStringList added = PrefsCurrency::droppedCodes(ListCurrency->codes(), text);
    for (const QString &code : added)
        ListCurrency->appendCode(code);
    if (!added.isEmpty())
        CurrencyChanged = true;
}

bool WinPrefs::ListCurrency_DragReorderRows()
{
    CurrencyChanged = true;
    return false;
}

bool WinPrefs::ListCurrency_KeyDown(int key)
{
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete)
        return false;
    const std::optional<QList<int>> rows =
        PrefsCurrency::removal(ListCurrency->topLevelItemCount(), ListCurrency->selectedRows());
    if (!rows) {
        const Nested nested(this);
        KtMsgDialog::Warning(Cons_CurrencyMsg(), Cons_CurrencyMsg1());
        return true;
    }
    for (const int row : *rows) {
        delete ListCurrency->takeTopLevelItem(row);
        CurrencyChanged = true;
    }
    return true;
}

void WinPrefs::SubCurrencyCommit()
{
    const QList<PopupRow> before = m_link.currencyRows();
    const int shown = m_link.currencyIndex();
    const QString shownCode = shown >= 0 && shown < before.size() && !before.at(shown).separator
                                  ? before.at(shown).text
                                  : QString();
    const PrefsCurrency::Popup popup =
        PrefsCurrency::commit(ListCurrency->codes(), shownCode, Languages::Cons_Other());
    // The pop-up is rebuilt without running its change handler: a document
    // in the entry form keeps the currency it shows while that is listed.
    m_link.setCurrencyPopup(popup.rows, popup.index);
    m_link.writeSettings();
    m_state.DefaultCurrency = popup.defaultCurrency;
    // The status line totals in the default currency: it follows at once.
    m_link.currencyTotal();
    if (popup.shownChanged)
        m_link.markEntryChanged();
}
