// Main window method that opens a stored document on the entry page for
// editing: the form filled from its Item row, each stored page copied into
// the caches folder and listed as a ticked "CACHE" row, the import folder's
// files behind them.


#include "app/App.h"
#include "app/DocumentId.h"
#include "app/FileTypes.h"
#include "app/KtDate.h"
#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "app/SqlDates.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/KtSwitch.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "filing/FilingRecord.h"
#include "filing/FilingTexts.h"
#include "filing/PageListPart.h"
#include "platform/AppFolders.h"
#include "store/SearchText.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

#include <chrono>

namespace {

// Microseconds of the steady clock: names of cached pages never repeat in a session.
qint64 microseconds()
{
    using namespace std::chrono;
    return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A stored date field: its date when the text is a ten-character date.
std::optional<QDateTime> storedDate(const QString &text)
{
    const QDate d = SqlDates::date(text);
    if (!d.isValid())
        return std::nullopt;
    return QDateTime(d, QTime(0, 0));
}

void showDate(ComboBox *field, const std::optional<QDateTime> &date)
{
    if (date)
        field->setText(KtDate::AutoDate(date->date(), true));
}

void fillForm(EntryFormPart &m, const FilingRecord::StoredItem &s)
{
    // The book: the row that carries the stored code; else the pop-up's own choice.
    const QString bookTag = QStringLiteral("SelFolder|");
    for (int row = 0; !s.typ.isEmpty() && row < m.PopupType->ListCount(); ++row) {
        const QString tag = m.PopupType->RowTag(row);
        if (tag.startsWith(bookTag) && tag.mid(bookTag.size()).compare(s.typ, Qt::CaseInsensitive) == 0) {
            m.PopupType->setListIndex(row);
            break;
        }
    }
    if (!s.tags.isEmpty())
        for (const QString &tag : s.tags.split(QStringLiteral("</tags>")))
            m.links().addTag(tag);
    m.FieldCategory->setText(s.category);
    m.FieldCompany->setText(s.name);
    m.FieldReference->setText(s.info);
    if (const auto d = storedDate(s.itemDate))
        m.InvoiceDate = d;
    showDate(m.FieldDate, m.InvoiceDate);
    if (const auto d = storedDate(s.itemDate2))
        m.InvoiceDate2 = d;
    showDate(m.FieldDate2, m.InvoiceDate2);
    m.FieldAmount->setText(KtFormat::KtFormat(KtAmount::fromDouble(s.amount), true));
    m.CheckWarranty->setChecked(s.warranty);
    m.FieldWarranty->setText(s.warrantyTime);
    m.SubLabelMonth();
    // The stored currency, put in above the separator and the other-currencies
    // row when the pop-up does not list it.
    {
        const QSignalBlocker quiet(m.PopupCurrency);
        int found = -1;
        for (int row = 0; row < m.PopupCurrency->ListCount() && found < 0; ++row)
            if (m.PopupCurrency->itemText(row).compare(s.currency, Qt::CaseInsensitive) == 0)
                found = row;
        if (found < 0) {
            found = std::max(0, m.PopupCurrency->ListCount() - 2);
            m.PopupCurrency->insertItem(found, s.currency);
        }
        m.PopupCurrency->setListIndex(found);
    }
    if (s.contractTyp >= 0 && s.contractTyp < m.PopupContract->ListCount())
        m.PopupContract->setListIndex(int(s.contractTyp));
    if (s.contractTyp > 1)
        if (const auto d = storedDate(s.contractDate))
            m.ContractDate = d;
    showDate(m.FieldDateContract, m.ContractDate);
    m.TextAreaDetail->setText(s.detail);
}

// A load that could not copy the pages ends the edit: a document edited
// without all its pages would lose the others when saved.
void abandon(EntryFormPart &m, const QString &message, const QString &explanation)
{
    KtMsgDialog::Error(message, explanation);
    m.state().RecordEdit = false;
    m.state().DataNotSaved.set(false);
    m.links().removeAllPages();
    m.links().showPage(0);
}

} // namespace

void EntryFormPart::SubRecordEdit(const QString &id)
{
    // Another document takes the form: a Save still waiting is given up.
    SubDropSave();
    m_state.RecordID = id;
    m_state.RecordEdit = true;
    m_state.DataNotSaved.set(false);
    if (CanvasAddTitle)
        CanvasAddTitle->update();
    SubPopupType();

    // The fields emptied (a document without a date loads without one, not
    // with today's); the contract kind and the currency keep their choice
    // until the document gives its own.
    const int contract = PopupContract->ListIndex();
    const int currency = PopupCurrency->ListIndex();
    SubClearInputFields(false);
    {
        const QSignalBlocker quietContract(PopupContract);
        const QSignalBlocker quietCurrency(PopupCurrency);
        PopupContract->setListIndex(contract);
        PopupCurrency->setListIndex(currency);
    }
    m_links.removeAllPages();
    if (SwitchDataAnalysis)
        SwitchDataAnalysis->setEnabled(false);
    m_links.showPage(2);

    const std::optional<qint64> number = DocumentId::read(id);
    if (number && m_state.db.isOpen())
        if (const auto stored = FilingRecord::loadItem(m_state.db, *number))
            fillForm(*this, *stored);

    QList<FilingRecord::StoredPage> pages;
    if (number && m_state.db.isOpen() && !FilingRecord::loadPages(m_state.db, *number, &pages)) {
        abandon(*this, Languages::Cons_Error(), m_state.db.errorMessage());
        return;
    }
    if (pages.isEmpty()) {
        m_links.setPageChoiceByHand(true);
        m_links.setNoFile(true);
    } else {
        const QString caches = App::CachesPath.isEmpty() ? AppFolders::cachesPath() : App::CachesPath;
        for (const FilingRecord::StoredPage &page : std::as_const(pages)) {
            QString extension = ScanType::SubExtension(page.typ);
            if (extension.isEmpty())
                extension = ScanType::SubFindExtension(page.image.left(25));
            QString error;
            const QString file = FilingRecord::writeCacheFile(caches, CacheCounter ? CacheCounter() : microseconds(),
                                                              page.page, extension, page.image, &error);
            if (file.isEmpty()) {
                abandon(*this, Languages::Cons_PageNotCopied(), error);
                return;
            }
            const QString path = QDir::toNativeSeparators(file);
            m_links.setViewedFile(path);
            const QString name = page.fileName.trimmed();
            m_links.appendStoredPage(name.isEmpty() ? QFileInfo(file).fileName() : page.fileName, path,
                                         page.typ.trimmed().isEmpty() ? fileTypeName(file) : page.typ, name);
            m_links.registerScanText(path);
        }
        m_links.choosePage(0);
        m_links.setPageChoiceByHand(false);
        m_links.setNoFile(false);
    }
    // Files already listed (by the switch's handler) are not listed twice.
    m_links.addImportedPages();
    if (!m_state.RecordGroup)
        m_links.updatePageList();
    if (m_links.chosenPage().row < 0)
        m_links.clearPageView();
    SubSaveCheckEnable();
    SubUpdateFieldMemo();
    m_state.DataManuelChanged = false;
    m_state.DataNotSaved.set(false);
    m_state.ChangeRecordScan = false;
    FieldReference->setFocus();
    FieldCompany->setFocus();
}
