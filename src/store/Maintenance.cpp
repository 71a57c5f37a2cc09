/*
 * Brings stored data of an open archive up to date by selecting rows that lack a value or hold an
 * outdated one and rewriting them. run sends four steps through StorePass, each in its own
 * transaction, and stops at the first failure. It then goes to readUnreadTexts, which collects
 * documents with unread pages, has their PDF files read outside any transaction and replaces their
 * index rows one document at a time. The trash flag step can also run alone through
 * mendTrashFlags, after a look that only reads.
 */
#include "store/Maintenance.h"

#include "store/StorePass.h"

#include "app/KtModuleText.h"
#include "app/SqlDates.h"
#include "platform/Database.h"
#include "platform/PdfWorker.h"
#include "store/ArchiveFiles.h"
#include "store/IndexRepair.h"
#include "store/StoreText.h"
#include "store/SearchText.h"
#include "store/StoreUi.h"

#include <functional>

namespace Maintenance {

// For example, 31 January plus 1 month gives 28 February, or 29 February in a leap year.
QDate warrantyEnd(const QDate &date, int months)
{
    return date.addMonths(months);
}

QString fileType(const QByteArray &firstBytes)
{
    return KtModule::SubFileType(firstBytes);
}

namespace {

// The callback decides for each row: true writes the bound update, false leaves the row alone. An
// item dated 31 August with a WarrantyTime of 6 gets the last day of February.
bool warrantyStep(Database &db, StoreUi *, QString *error)
{
    return StorePass::rewriteEach(db, error,
                                  QStringLiteral("SELECT rowid, ItemDate, WarrantyTime, WRDate FROM Item where Warranty"),
                                  QStringLiteral("UPDATE Item SET WRDate=? WHERE rowid=?"),
                                  [](const Statement &row, Statement &update) {
        const QDate date = SqlDates::date(row.text(1));
        // Without a readable item date there is nothing to count from, so the stored end date
        // stays.
        if (!date.isValid())
            return false;
        const QString end = warrantyEnd(date, row.integer(2)).toString(QStringLiteral("yyyy-MM-dd"));
        // Rows that are already right are not written, so repeating the pass on unchanged data
        // costs no writes here.
        if (!row.isNull(3) && row.text(3) == end)
            return false;
        update.bind(1, end);
        update.bind(2, row.int64(0));
        return true;
    });
}

// When the update succeeds, failed is not called; otherwise it receives the error pointer and its
// result becomes the step's.
bool trashStep(Database &db, StoreUi *, QString *error)
{
    // Only the rows without a flag are written.
    return db.exec(QStringLiteral("UPDATE Item SET ToDel=0 WHERE ToDel IS NULL OR ToDel=''"))
           || StorePass::failed(db, error);
}

bool pageTypeStep(Database &db, StoreUi *, QString *error)
{
    // Only the first 25 bytes of each file are read.
    return StorePass::rewriteEach(db, error, QStringLiteral("SELECT rowid, substr(Image,1,25) FROM Scan where Typ=''"),
                                  QStringLiteral("UPDATE Scan SET Typ=? WHERE rowid=?"),
                                  [](const Statement &row, Statement &update) {
        // Every row is accepted here, unlike in warrantyStep, because the query has already picked
        // out just the pages to fill.
        update.bind(1, fileType(row.blob(1)));
        update.bind(2, row.int64(0));
        return true;
    });
}

} // namespace

// The difference between no value and an empty text matters to readUnreadTexts: no value keeps the
// document unread for a later pass, an empty text is stored as the final result.
std::optional<QString> workerText(const QByteArray &pdf)
{
    if (pdf.isEmpty())
        return QString();
    PdfJob::Request request;
    request.want = PdfJob::Request::Text;
    request.bytes = pdf;
    const PdfJob::Answer answer = PdfWorker::shared().ask(std::move(request));
    if (answer.outcome == PdfJob::Answer::Outcome::Failed)
        return std::nullopt;
    // Unreadable is an answer about the file itself, so asking again would not help and the page
    // counts as read with no text.
    return answer.outcome == PdfJob::Answer::Outcome::Unreadable ? QString() : answer.text;
}

bool run(Database &db, StoreUi *ui, const TextOf &textOf)
{
    if (!db.isOpen() || !db.tableExists(QStringLiteral("Item")))
        return true;
    const QList<StorePass::Fn> steps = {warrantyStep, SearchText::rewriteRows, trashStep, pageTypeStep};
    for (const StorePass::Fn &step : steps) {
        // Steps that ended before the failing one keep their work, as each has its own
        // transaction.
        if (!StorePass::runInTransaction(db, ui, QStringLiteral("Update Index error:"), step, true))
            return false;
    }
    return readUnreadTexts(db, ui, textOf);
}

bool readUnreadTexts(Database &db, StoreUi *ui, const TextOf &textOf, int *rewritten)
{
    // Set before any early return, so the caller gets 0 also when there is nothing to do.
    if (rewritten)
        *rewritten = 0;
    if (!textOf || !db.isOpen() || db.isReadOnly() || !db.tableExists(QStringLiteral("DocIndex"))
        || !db.tableExists(QStringLiteral("Scan")))
        return true;
    const auto failed = [&db, ui]() {
        const QString message = db.errorMessage();
        if (ui)
            ui->error(QStringLiteral("Update Index error:"), message);
        return false;
    };
    QList<qint64> documents;
    {
        // The ids are collected first and the statement ends with this block, so no select on
        // DocIndex is open while its rows are replaced below.
        Statement unread = db.prepare(QStringLiteral("SELECT DISTINCT ItemID FROM DocIndex WHERE OCR IS NULL ORDER BY ItemID"));
        if (!unread.isValid())
            return failed();
        while (unread.next())
            documents << unread.int64(0);
        if (unread.hasError())
            return failed();
    }
    const QString pdf = QStringLiteral("%pdf%");
    // A file at fault stays unread; several documents in a row that cannot
    // be read say the reader itself fails: the rest waits for the next pass.
    int failedInARow = 0;
    for (const qint64 id : documents) {
        // Only failures in a row count: fail, fail, read, fail goes on with a count of 1, while
        // three fails together end the pass, still with true.
        if (failedInARow >= 3)
            break;
        // The document's pages as they are now, each read on its own.
        QList<qint64> pages;
        QList<bool> pdfs;
        {
            // The rowid settles the order of pages with the same number, so the comparison in the
            // transaction below sees the same sequence unless the pages changed.
            Statement listed = db.prepare(
                QStringLiteral("SELECT rowid, Typ LIKE ? FROM Scan WHERE ItemID=? ORDER BY Page, rowid"));
            if (!listed.isValid() || !listed.bindAll({pdf, id}))
                return failed();
            while (listed.next()) {
                pages << listed.int64(0);
                pdfs << listed.boolean(1);
            }
            if (listed.hasError())
                return failed();
        }
        QVariantList texts;
        bool allRead = true;
        for (qsizetype i = 0; i < pages.size() && allRead; ++i) {
            if (!pdfs.at(i)) {
                // A page that is no PDF still takes its place in the list, which keeps one text
                // for each page.
                texts << QString();
                continue;
            }
            QByteArray bytes;
            {
                Statement image = db.prepare(QStringLiteral("SELECT Image FROM Scan WHERE rowid=?"));
                if (!image.isValid() || !image.bind(1, pages.at(i)))
                    return failed();
                // A page deleted since the listing is no error: its bytes stay empty, and the
                // comparison of page lists below then leaves the document alone.
                if (image.next())
                    bytes = image.blob(0);
                else if (image.hasError())
                    return failed();
            }
            // No lock is held while the worker reads.
            const std::optional<QString> text = textOf(bytes);
            allRead = text.has_value();
            texts << (text ? QVariant(*text) : QVariant());
        }
        // The texts gathered so far are dropped, since a document is only written whole.
        if (!allRead) {
            ++failedInARow;
            continue;
        }
        failedInARow = 0;
        const bool ok = StorePass::runInTransaction(db, ui, QStringLiteral("Update Index error:"),
                                                    [&](Database &tx, StoreUi *, QString *) {
            // The pages as read: a document changed meanwhile waits for the next pass.
            Statement now = tx.prepare(QStringLiteral("SELECT rowid FROM Scan WHERE ItemID=? ORDER BY Page, rowid"));
            if (!now.isValid() || !now.bind(1, id))
                return false;
            QList<qint64> still;
            while (now.next())
                still << now.int64(0);
            if (now.hasError())
                return false;
            // Ends the select before the same transaction starts to write.
            now = Statement();
            // Returning true ends the transaction without a change and without an error. If pages
            // 4 and 7 were read and 4, 7 and 9 are there now, the old rows stay, and so does the
            // NULL that marks the document for the next pass.
            if (still != pages)
                return true;
            // All rows of the document go, not just the unread ones, because the loop below writes
            // one for every page. A document without pages ends up with no rows and is not picked
            // again.
            if (!tx.execute(QStringLiteral("DELETE FROM DocIndex WHERE ItemID=?"), {id}))
                return false;
            for (const QVariant &text : texts) {
                const QString read = text.toString();
                if (!tx.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) VALUES (?,?,?)"),
                                {id, StoreText::clear(read, true), IndexRepair::keyWordsOf(read)}))
                    return false;
            }
            if (rewritten)
                ++*rewritten;
            return true;
        }, true);
        if (!ok)
            return false;
    }
    return true;
}

bool lacksTrashFlags(Database &db)
{
    if (!db.isOpen() || !db.tableExists(QStringLiteral("Item")))
        return false;
    // The search stops at the first hit, but an archive without such a document is read to its
    // end. A query that fails counts as none found.
    Statement missing = db.prepare(QStringLiteral("SELECT 1 FROM Item WHERE ToDel IS NULL OR ToDel='' LIMIT 1"));
    return missing.isValid() && missing.next();
}

bool mendTrashFlags(Database &db, StoreUi *ui)
{
    // Asked before lacksTrashFlags, so an archive that cannot be written is spared the look
    // through its documents. A closed connection passes on to that call, which answers false.
    if (db.isOpen() && (db.isReadOnly() || !ArchiveFiles::whyReadOnly(db.path()).isEmpty()))
        return true;
    if (!lacksTrashFlags(db))
        return true;
    return StorePass::runInTransaction(db, ui, QStringLiteral("Update Index error:"), trashStep, true);
}

} // namespace Maintenance
