// Main window method that opens a stored document on the entry page for
// editing: the form filled from its Item row, each stored page copied into
// the caches folder and listed as a ticked "CACHE" row, the import folder's
// files behind them.

#include "mainwindow/Main.h"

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
#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "filing/FilingRecord.h"
#include "filing/FilingTexts.h"
#include "filing/PageListPart.h"
#include "platform/AppFolders.h"
#include "store/SearchText.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStackedWidget>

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

void fillForm(Main &m, const FilingRecord::StoredItem &s)
{
    // The book: the row that carries the stored code; else the pop-up's own choice.
    const QString bookTag = QStringLiteral("SelFolder|");
    for (int row = 0; !s.typ.isEmpty() && row < m.entryForm()->PopupType->ListCount(); ++row) {
        const QString tag = m.entryForm()->PopupType->RowTag(row);
        if (tag.startsWith(bookTag) && tag.mid(bookTag.size()).compare(s.typ, Qt::CaseInsensitive) == 0) {
            m.entryForm()->PopupType->setListIndex(row);
            break;
        }
    }
    if (!s.tags.isEmpty())
        for (const QString &tag : s.tags.split(QStringLiteral("</tags>")))
            m.tags()->KtTags1->AddTag(tag);
    m.entryForm()->FieldCategory->setText(s.category);
    m.entryForm()->FieldCompany->setText(s.name);
    m.entryForm()->FieldReference->setText(s.info);
    if (const auto d = storedDate(s.itemDate))
        m.InvoiceDate = d;
    showDate(m.entryForm()->FieldDate, m.InvoiceDate);
    if (const auto d = storedDate(s.itemDate2))
        m.InvoiceDate2 = d;
    showDate(m.entryForm()->FieldDate2, m.InvoiceDate2);
    m.entryForm()->FieldAmount->setText(KtFormat::KtFormat(KtAmount::fromDouble(s.amount), true));
    m.entryForm()->CheckWarranty->setChecked(s.warranty);
    m.entryForm()->FieldWarranty->setText(s.warrantyTime);
    m.SubLabelMonth();
    // The stored currency, put in above the separator and the other-currencies
    // row when the pop-up does not list it.
    {
        const QSignalBlocker quiet(m.entryForm()->PopupCurrency);
        int found = -1;
        for (int row = 0; row < m.entryForm()->PopupCurrency->ListCount() && found < 0; ++row)
            if (m.entryForm()->PopupCurrency->itemText(row).compare(s.currency, Qt::CaseInsensitive) == 0)
                found = row;
        if (found < 0) {
            found = std::max(0, m.entryForm()->PopupCurrency->ListCount() - 2);
            m.entryForm()->PopupCurrency->insertItem(found, s.currency);
        }
        m.entryForm()->PopupCurrency->setListIndex(found);
    }
    if (s.contractTyp >= 0 && s.contractTyp < m.entryForm()->PopupContract->ListCount())
        m.entryForm()->PopupContract->setListIndex(int(s.contractTyp));
    if (s.contractTyp > 1)
        if (const auto d = storedDate(s.contractDate))
            m.ContractDate = d;
    showDate(m.entryForm()->FieldDateContract, m.ContractDate);
    m.entryForm()->TextAreaDetail->setText(s.detail);
}

// A load that could not copy the pages ends the edit: a document edited
// without all its pages would lose the others when saved.
void abandon(Main &m, const QString &message, const QString &explanation)
{
    KtMsgDialog::Error(message, explanation);
    m.RecordEdit = false;
    m.DataNotSaved = false;
    m.pageList()->ListScan->DeleteAllRows();
    m.MainPage->setCurrentIndex(0);
}

} // namespace

void Main::SubRecordEdit(const QString &id)
{
    RecordID = id;
    RecordEdit = true;
    DataNotSaved = false;
    if (m_entryForm->CanvasAddTitle)
        m_entryForm->CanvasAddTitle->update();
    SubPopupType();

    // The fields emptied (a document without a date loads without one, not
    // with today's); the contract kind and the currency keep their choice
    // until the document gives its own.
    const int contract = m_entryForm->PopupContract->ListIndex();
    const int currency = m_entryForm->PopupCurrency->ListIndex();
    SubClearInputFields(false);
    {
        const QSignalBlocker quietContract(m_entryForm->PopupContract);
        const QSignalBlocker quietCurrency(m_entryForm->PopupCurrency);
        m_entryForm->PopupContract->setListIndex(contract);
        m_entryForm->PopupCurrency->setListIndex(currency);
    }
    m_pageList->ListScan->DeleteAllRows();
    if (SwitchDataAnalysis)
        SwitchDataAnalysis->setEnabled(false);
    MainPage->setCurrentIndex(2);

    const std::optional<qint64> number = DocumentId::read(id);
    if (number && db.isOpen())
        if (const auto stored = FilingRecord::loadItem(db, *number))
            fillForm(*this, *stored);

    QList<FilingRecord::StoredPage> pages;
    if (number && db.isOpen() && !FilingRecord::loadPages(db, *number, &pages)) {
        abandon(*this, Languages::Cons_Error(), db.errorMessage());
        return;
    }
    if (pages.isEmpty()) {
        m_pageList->ListScanManualSelect = true;
        m_pageList->KtCheckNoFile->setValue(true);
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
            viewer()->ViewName = path;
            const QString name = page.fileName.trimmed();
            m_pageList->ListScan->AddRow(name.isEmpty() ? QFileInfo(file).fileName() : page.fileName);
            const int row = m_pageList->ListScan->ListCount() - 1;
            m_pageList->ListScan->setCell(row, 1, path);
            m_pageList->ListScan->setCell(row, 2, QStringLiteral("CACHE"));
            m_pageList->ListScan->setCell(row, 3, QString());
            m_pageList->ListScan->setCell(row, 4, page.typ.trimmed().isEmpty() ? fileTypeName(file) : page.typ);
            m_pageList->ListScan->setCell(row, 5, name);
            m_pageList->ListScan->setCellCheck(row, 0, true);
            SubRegisterScanText(path);
        }
        m_pageList->ListScan->setListIndex(0);
        m_pageList->ListScanManualSelect = false;
        m_pageList->KtCheckNoFile->setValue(false);
    }
    // Files already listed (by the switch's handler) are not listed twice.
    m_pageList->SubAddScanToList();
    if (!RecordGroup)
        m_pageList->SubUpdateScanList();
    if (m_pageList->ListScan->ListIndex() < 0)
        viewer()->SubClearScanView();
    SubSaveCheckEnable();
    SubUpdateFieldMemo();
    DataManuelChanged = false;
    DataNotSaved = false;
    ChangeRecordScan = false;
    m_entryForm->FieldReference->setFocus();
    m_entryForm->FieldCompany->setFocus();
}
