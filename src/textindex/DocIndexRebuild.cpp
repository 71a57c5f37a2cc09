/*
 * Rebuilds an archive's DocIndex rows from its PDF pages. run() walks Scan in rowid order on a
 * connection of its own, has textOf read each page and gathers the results in a temporary table.
 * DocIndex itself is first touched in the closing transaction, which swaps in the gathered rows as
 * a whole. If pages were filed after the last one read, that transaction is rolled back and the
 * gathering resumes behind that page. Cancelling is asked before each page and up to the swap, so
 * a rebuild given up leaves the old rows in place.
 */
#include "textindex/DocIndexRebuild.h"

#include "app/KtModuleText.h"
#include "platform/Database.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <optional>

#include <limits>

namespace DocIndexRebuild {

namespace {

const QString kPdf = QStringLiteral("%pdf%");

// Sets the progress to 100 however the rebuild ends.
struct ProgressEnd {
    std::atomic<int> &progress;
    ~ProgressEnd() { progress = 100; }
};

// Without a message it takes the connection's last error, so call it before db is used for
// anything else.
Result failed(Database &db, const QString &message = QString())
{
    Result r;
    r.outcome = Outcome::Failed;
    r.message = message.isEmpty() ? db.errorMessage() : message;
    return r;
}

} // namespace

Result run(const QString &archivePath, const TextOf &textOf, std::atomic<int> &progress,
           const Cancelled &cancelled)
{
    const auto cancel = [&cancelled]() { return cancelled && cancelled(); };
    progress = 10;
    // Declared before db and so destroyed after it: 100 appears only once the connection object is
    // gone.
    ProgressEnd end{progress};

    // Everything the rebuild needs is checked before anything is written.
    Database db;
    if (archivePath.isEmpty() || !db.open(archivePath, Database::Mode::ReadWrite))
        return failed(db, archivePath.isEmpty() ? QStringLiteral("no archive") : QString());
    if (!db.tableExists(QStringLiteral("Scan")) || !db.tableExists(QStringLiteral("DocIndex")))
        return failed(db, QStringLiteral("not an archive"));

    // Commits of other connections from here on change this number.
    const QVariant startVersion = db.scalar(QStringLiteral("PRAGMA data_version"));
    const QVariant counted = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Scan WHERE Typ LIKE ?"), {kPdf});
    // COUNT gives a row even without pages, so an invalid value means that the query failed, not
    // that the archive is empty.
    if (!counted.isValid())
        return failed(db);
    qint64 total = counted.toLongLong();
    if (total == 0) {
        Result r;
        r.outcome = Outcome::NoPdfs;
        return r;
    }

    // The gathered rows are this connection's own: no journal to sync.
    if (!db.exec(QStringLiteral("PRAGMA temp.journal_mode=MEMORY"))
        || !db.exec(QStringLiteral("PRAGMA temp.cache_size=-256"))
        || !db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.DocIndexNew"))
        || !db.exec(QStringLiteral(
            "CREATE TEMP TABLE DocIndexNew (ScanRow Integer, ItemID Integer, OCR VarChar, KeyWords VarChar)")))
        return failed(db);
    // Fetching one page at a time, by the rowid after the last one, lets the read end between
    // pages without losing the place.
    Statement nextPage = db.prepare(QStringLiteral(
        "SELECT rowid, ItemID, Image FROM Scan WHERE rowid > ? AND Typ LIKE ? ORDER BY rowid LIMIT 1"));
    Statement newerPage = db.prepare(
        QStringLiteral("SELECT 1 FROM Scan WHERE rowid > ? AND Typ LIKE ? LIMIT 1"));
    Statement gather = db.prepare(
        QStringLiteral("INSERT INTO temp.DocIndexNew (ScanRow, ItemID, OCR, KeyWords) VALUES (?,?,?,?)"));
    if (!nextPage.isValid() || !newerPage.isValid() || !gather.isValid())
        return failed(db);

    qint64 last = std::numeric_limits<qint64>::min();
    qint64 handled = 0;
    qint64 writeNs = 0;
    QElapsedTimer writing;
    for (;;) {
        // Every page of the archive, newer ones filed meanwhile included.
        for (;;) {
            if (cancel()) {
                Result r;
                r.outcome = Outcome::Cancelled;
                return r;
            }
            nextPage.reset();
            if (!nextPage.bind(1, last) || !nextPage.bind(2, kPdf))
                return failed(db);
            if (!nextPage.next()) {
                if (nextPage.hasError())
                    return failed(db);
                break;
            }
            const qint64 rowid = nextPage.int64(0);
            const qint64 itemId = nextPage.int64(1);
            const QByteArray pdf = nextPage.blob(2);
            nextPage.reset(); // no read lock while the text is extracted

            // Pages filed since the count push the total up, which keeps it above handled: with 20
            // of 20 done, one more page gives 2000 / 21 = 95. The 100 is left to ProgressEnd.
            total = std::max(total, handled + 1);
            progress = int(std::min<qint64>(99, handled * 100 / total));
            // Without textOf the page counts as having an empty text; when textOf returns no
            // value, both columns get null values. Either way the page has its row and the rebuild
            // goes on.
            const std::optional<QString> read = textOf ? textOf(pdf) : std::optional<QString>(QString());
            const QVariant text = read ? QVariant(KtModule::SubClearString(*read, true)) : QVariant();
            const QVariant keyWords =
                read ? QVariant(KtModule::SubKeyWordList(text.toString().left(kKeyWordChars))) : QVariant();
            writing.start();
            gather.reset();
            if (!gather.bind(1, rowid) || !gather.bind(2, itemId) || !gather.bindValue(3, text)
                || !gather.bindValue(4, keyWords) || !gather.exec())
                return failed(db);
            writeNs += writing.nsecsElapsed();
            last = rowid;
            ++handled;
        }

        // The swap, in one short transaction. Pages filed after the last
        // one read send the loop round once more.
        writing.start();
        // The window may be writing for a while (filing a large document):
        // wait for it rather than give the rebuild up.
        std::optional<Transaction> tx;
        // Only a busy file is tried again, up to 12 times; any other error ends the wait at once.
        // A failed attempt is dropped before the next one begins.
        for (int tries = 0; tries < 12 && !cancel(); ++tries) {
            tx.emplace(db, true);
            if (tx->isActive() || db.errorCode() != SQLITE_BUSY)
                break;
            tx.reset();
        }
        // Asked before the test for failure: a cancelled wait can also end without a transaction
        // and must not be reported as an error.
        if (cancel()) {
            Result r;
            r.outcome = Outcome::Cancelled;
            return r;
        }
        if (!tx || !tx->isActive())
            return failed(db);
        newerPage.reset();
        if (!newerPage.bind(1, last) || !newerPage.bind(2, kPdf))
            return failed(db);
        const bool newer = newerPage.next();
        if (newerPage.hasError())
            return failed(db);
        newerPage.reset();
        if (newer) {
            // The gathered rows were stored outside this transaction, so they outlast the rollback
            // and the inner loop goes on after last.
            tx->rollback();
            continue;
        }
        if (cancel()) {
            Result r;
            r.outcome = Outcome::Cancelled;
            return r;
        }
        // Pages can only have gone when another connection wrote meanwhile.
        const bool othersWrote = db.scalar(QStringLiteral("PRAGMA data_version")) != startVersion;
        // If others wrote, a row goes in only while its page still exists with the same rowid and
        // ItemID; a page deleted since it was read gets none.
        if (!db.exec(QStringLiteral("DELETE FROM DocIndex"))
            || !db.exec(othersWrote ? QStringLiteral(
                                          "INSERT INTO DocIndex (ItemID, OCR, KeyWords) SELECT n.ItemID, n.OCR, n.KeyWords "
                                          "FROM temp.DocIndexNew n WHERE EXISTS (SELECT 1 FROM Scan s WHERE "
                                          "s.rowid = n.ScanRow AND s.ItemID IS n.ItemID) ORDER BY n.rowid")
                                    : QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) "
                                                     "SELECT ItemID, OCR, KeyWords FROM temp.DocIndexNew ORDER BY rowid")))
            return failed(db);
        const int written = db.changes();
        if (!tx->commit())
            return failed(db);
        // Includes the wait for the transaction, but not the rounds that newer pages sent back.
        writeNs += writing.nsecsElapsed();
        // The statements are released first because SQLite refuses to drop a table while the
        // connection has a read running. The swap is already committed, so the result of the drop
        // does not change the outcome.
        nextPage = Statement();
        newerPage = Statement();
        gather = Statement();
        db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.DocIndexNew"));
        Result r;
        r.outcome = Outcome::Replaced;
        r.rows = written;
        r.writeNs = writeNs;
        return r;
    }
}

} // namespace DocIndexRebuild
