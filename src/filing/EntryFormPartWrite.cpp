// Main window methods that write the entry form into the archive: filing a
// new document, saving an edited one, and preparing the form for an opened
// archive with its currency pop-up.
//
// Every ticked page file is read whole before anything is written; the
// document and its pages are then written in one transaction. A failure
// shows the database's own message and leaves the form, the page list and
// the import folder as they were.


#include "app/DocumentId.h"
#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "controls/KtCheckBox.h"
#include "controls/WindowControls.h"
#include "filing/DocumentRows.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "filing/FilingRecord.h"
#include "filing/FilingTexts.h"
#include "filing/PageListPart.h"
#include "filing/ScanFiles.h"
#include "settings/Settings.h"
#include "store/ArchiveFiles.h"
#include "store/ChangeStamp.h"
#include "store/StoreText.h"
#include "tags/TagStore.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {

std::optional<QDate> dateOf(const std::optional<QDateTime> &when)
{
    if (!when || !when->isValid())
        return std::nullopt;
    return when->date();
}

// The entry form as filing reads it.
FilingRecord::Form formValues(const EntryFormPart &m)
{
    FilingRecord::Form f;
    f.docType = m.state().DocType;
    f.tags = m.links().tagsText();
    f.category = m.FieldCategory->Text();
    f.company = m.FieldCompany->text();
    f.reference = m.FieldReference->text();
    f.invoiceDate = dateOf(m.InvoiceDate);
    f.invoiceDate2 = dateOf(m.InvoiceDate2);
    f.amount = KtFormat::KtFormat(m.FieldAmount->text()).toDouble();
    f.currency = m.PopupCurrency->Text();
    f.warranty = m.CheckWarranty->isChecked();
    f.warrantyText = m.FieldWarranty->Text();
    f.contractKind = std::max(0, m.PopupContract->ListIndex());
    f.contractDate = dateOf(m.ContractDate);
    f.detail = m.TextAreaDetail->Text();
    return f;
}

// Reads every ticked page whole, with its thumbnail and text. False, after
// naming the file that could not be read, when one fails: nothing is written then.
bool readTickedPages(EntryFormPart &m, QList<DocumentRows::Page> *pages, QStringList *files)
{
    for (const PageListPart::Page &ticked : m.links().tickedPages()) {
        const QString &path = ticked.path;
        bool ok = false;
        QString stage;
        int code = 0;
        DocumentRows::Page page;
        page.image = ScanFiles::readWhole(path, &ok, &stage, &code);
        const QFileInfo info(path);
        if (!ok || !info.isFile() || info.size() != page.image.size()) {
            const QString why = ok ? QStringLiteral("Read: %1 / %2").arg(page.image.size()).arg(info.size())
                                   : QStringLiteral("%1: %2").arg(stage).arg(code);
            KtMsgDialog::Error(Languages::Cons_FileNotRead(),
                               QDir::toNativeSeparators(path) + QStringLiteral("\n") + why);
            return false;
        }
        // A PDF is read once, for its thumbnail and, when not extracted yet,
        // its text (Save asked the PDF worker for it before). One the worker
        // could not read is stored as it is, with the placeholder, and its
        // text marked as not read, to be read again; the user learns why.
        page.text = m.state().DicScanPath.value(path);
        const bool textAsked = page.text.isEmpty();
        const ScanFiles::FirstPage first = m.SubTickedFirstPage(path, textAsked);
        page.preview = first.thumbnail;
        if (first.failure != PdfJob::Answer::Failure::None)
            m.warnPdfNotRead(path, first.failure, textAsked);
        else if (!first.ok)
            KtMsgDialog::Warning(Languages::Cons_PreviewError(), Languages::Cons_PreviewError1());
        if (textAsked) {
            page.text = first.text;
            page.textRead = first.failure == PdfJob::Answer::Failure::None;
        }
        page.typ = ticked.typeName;
        page.fileName = FilingRecord::storedFileName(ticked.storeName, ticked.name);
        pages->append(page);
        files->append(path);
    }
    return true;
}

// After a write of one document whose tags went from oldTags to newTags;
// stamped: the archive's change stamp was written with it.
void refreshAfterWrite(EntryFormPart &m, const std::optional<QString> &oldTags, const QString &newTags,
                       bool stamped = false)
{
    m.state().RecordGroup = false;
    m.links().keepTags(oldTags, newTags);
    m.links().refreshTags(false);
    if (stamped)
        m.links().archiveStamped();
    else
        m.links().archiveChanged();
}

// The window's writeAside link, or without it a write here on the window's
// connection.
WriteAside::Link writeLink(EntryFormPart &m)
{
    if (m.links().writeAside)
        return m.links().writeAside;
    return [&m](const WriteAside::Work &work, const WriteAside::Done &done) {
        Database &db = m.state().db;
        work(db);
        done(WriteAside::Codes{db.isOpen(), db.errorCode(), db.systemErrorCode()});
    };
}

// A save into an archive whose file or folder may not be written to is
// refused before anything is read or written, with the reason the opening
// gave. True when refused.
bool refusedReadOnly(const EntryFormPart &m)
{
    const QString why =
        StoreText::readOnlyExplanationFor(ArchiveFiles::pathIn(m.links().storeFolder(), m.state().LastOpenDB));
    if (why.isEmpty())
        return false;
    KtMsgDialog::Error(StoreText::readOnlyText(), why);
    return true;
}

// The archive's path, for the message of a failed write.
QString archivePath(const EntryFormPart &m)
{
    return ArchiveFiles::pathIn(m.links().storeFolder(), m.state().LastOpenDB);
}

} // namespace

bool EntryFormPart::SubAddToDB()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_links.clearPageView();
    if (!m_state.db.isOpen()) {
        KtMsgDialog::Error(Languages::Cons_Error(), StoreText::noArchiveOpenText());
        return false;
    }
    if (m_links.archiveGone() || refusedReadOnly(*this))
        return false;
    const bool noFile = m_links.noFileChosen();
    QList<DocumentRows::Page> pages;
    QStringList filedFiles;
    if (!noFile && !readTickedPages(*this, &pages, &filedFiles))
        return false;
    QString error;
    const FilingRecord::ItemRow row = FilingRecord::itemRow(formValues(*this), now, false);
    if (DocumentRows::insert(m_state.db, row, pages, &error) == 0) {
        KtMsgDialog::Error(StoreText::notFiledText(),
                           StoreText::writeFailureExplanation(archivePath(*this), m_state.db.errorCode(), error,
                                                                 m_state.db.systemErrorCode()));
        return false;
    }
    // The filed pages leave the list (a filed file of the import folder with
    // them, when the settings say so).
    m_links.removeFiledPages(filedFiles);
    refreshAfterWrite(*this, QString(), row.tags);
    m_state.DataNotSaved.set(false);
    m_links.clearListRow();
    m_links.readList();
    return true;
}

void EntryFormPart::SubSaveToDB(std::function<void(bool saved)> done)
{
    const auto tell = [&done](bool saved) {
        if (done)
            done(saved);
    };
    const QDateTime now = QDateTime::currentDateTime();
    m_links.clearPageView();
    if (!m_state.db.isOpen()) {
        KtMsgDialog::Error(Languages::Cons_Error(), StoreText::noArchiveOpenText());
        return tell(false);
    }
    // Nothing is copied back into the import folder for a save that cannot be.
    if (m_links.archiveGone())
        return tell(false);
    const std::optional<qint64> id = DocumentId::read(m_state.RecordID);
    if (!id) {
        KtMsgDialog::Error(Languages::Cons_Error(), Languages::Cons_DocumentGone());
        return tell(false);
    }
    if (refusedReadOnly(*this))
        return tell(false);
    // The filed pages are known by their files: the page list may take in
    // new files of the import folder while the write runs aside.
    QList<DocumentRows::Page> pages;
    QStringList filedFiles;
    if (m_state.ChangeRecordScan && !readTickedPages(*this, &pages, &filedFiles))
        return tell(false);
    // Stored pages the user unticked go back into the import folder, under a
    // free name; should the save fail, the copies go again.
    QStringList copies;
    if (m_state.ChangeRecordScan && !m_state.ScanPath.isEmpty() && QFileInfo(m_state.ScanPath).isDir()) {
        for (const PageListPart::Page &page : m_links.pages()) {
            if (page.ticked || !page.stored())
                continue;
            const QString copy = FilingRecord::copyBack(page.path, m_state.ScanPath, page.name);
            if (!copy.isEmpty())
                copies << copy;
        }
    }
    const FilingRecord::ItemRow row = FilingRecord::itemRow(formValues(*this), now, true);
    const std::optional<QString> oldTags = TagStore::tagTextOf(m_state.db, *id);
    // The write and, once it has committed, the change stamp run aside on a
    // large archive: the window goes on answering while the disk takes them.
    const bool withPages = m_state.ChangeRecordScan;
    struct Written
    {
        DocumentRows::Saved saved = DocumentRows::Saved::Failed;
        bool stamped = false;
        QString error;
    };
    WriteAside::through(
        writeLink(*this),
        [id = *id, row, pages, withPages](Database &to) {
            Written w;
            w.saved = DocumentRows::update(to, id, row, withPages ? &pages : nullptr, &w.error);
            if (w.saved == DocumentRows::Saved::Done)
                w.stamped = ChangeStamp::write(to, ChangeStamp::now());
            return w;
        },
        [this, id = *id, copies, withPages, filedFiles, oldTags, tags = row.tags,
         done = std::move(done)](const Written &w, const WriteAside::Codes &codes) {
            const bool saved = w.saved == DocumentRows::Saved::Done;
            if (!saved) {
                for (const QString &copy : std::as_const(copies))
                    QFile::remove(copy);
                if (w.saved == DocumentRows::Saved::NotFound)
                    KtMsgDialog::Error(Languages::Cons_Error(), Languages::Cons_DocumentGone());
                else
                    KtMsgDialog::Error(StoreText::notSavedText(),
                                       StoreText::writeFailureExplanation(archivePath(*this), codes.error, w.error,
                                                                          codes.system));
            } else {
                if (withPages)
                    m_links.removeFiledPages(filedFiles);
                m_links.forgetListPicture(id);
                refreshAfterWrite(*this, oldTags, tags, w.stamped);
                m_links.readList();
            }
            if (done)
                done(saved);
        });
}

void EntryFormPart::SubInit()
{
    m_links.resetPreview();
    if (PopupCurrency->ListCount() == 0) {
        const bool english = Languages::Cons_Lang().compare(QLatin1String("EN"), Qt::CaseInsensitive) == 0;
        SubAddcurrency(english ? QStringList{QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP"),
                                             QStringLiteral("CHF")}
                               : QStringList{QStringLiteral("EUR"), QStringLiteral("CHF"), QStringLiteral("USD"),
                                             QStringLiteral("GBP")});
        PopupCurrency->AddSeparator();
        PopupCurrency->AddRow(Languages::Cons_Other(), QStringLiteral("WinPrefs"));
        {
            // Putting the codes in is no change the user made.
            const QSignalBlocker quiet(PopupCurrency);
            PopupCurrency->setListIndex(0);
        }
        m_state.DefaultCurrency = PopupCurrency->Text();
        // The list was read before the archive's currency was known: its
        // status line names the default currency now.
        m_links.currencyTotal();
    }
    SubPopupType();
    // The headings follow the archive's captions, its hidden columns too.
    m_links.readCaptions();
    m_links.readHiddenColumns();
    DicFieldAdd.clear();
}

void EntryFormPart::SubAddcurrency(const QStringList &codes)
{
    QList<PopupRow> rows = PopupCurrency->rows();
    const qsizetype before = rows.size();
    settingsAddCurrencyCodes(rows, codes);
    for (qsizetype i = before; i < rows.size(); ++i)
        PopupCurrency->AddRow(rows.at(i).text);
}
