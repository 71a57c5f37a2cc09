/*
 * Turns a filled-in entry form into the values of an Item row, picks free names for page files
 * written to disk, and reads stored documents back from the archive. itemRow builds on sqlDate and
 * warrantyEnd, and sameData passes its search values through the same EntryForm::cleanField as
 * itemRow so that the two compare. The functions keep no state between calls: the caller brings
 * the form, folder or Database, and failure comes back as an empty string, an empty list, false or
 * nullopt.
 */
#include "filing/FilingRecord.h"

#include "filing/EntryForm.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace FilingRecord {

QString sqlDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate warrantyEnd(const QDate &date, int months)
{
    // QDate keeps the day and takes the month's last day where it has none.
    return date.addMonths(months);
}

ItemRow itemRow(const Form &f, const QDateTime &now, bool edit)
{
    ItemRow r;
    r.typ = f.docType;
    r.saveDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.tags = f.tags;
    r.category = EntryForm::cleanField(f.category);
    r.name = EntryForm::cleanField(f.company);
    r.info = EntryForm::cleanField(f.reference);
    // An empty date on a new row gives a present but null value, written as NULL; on an edit the
    // column stays absent, so the stored date survives.
    if (f.invoiceDate)
        r.itemDate = QVariant(sqlDate(*f.invoiceDate));
    else if (!edit)
        r.itemDate = QVariant();
    // Unlike itemDate, this column is set in both cases, so clearing the second date on an edit
    // erases the stored one.
    r.itemDate2 = f.invoiceDate2 ? QVariant(sqlDate(*f.invoiceDate2)) : QVariant();
    r.amount = f.amount;
    r.currency = f.currency;
    r.warranty = f.warranty;
    r.warrantyTime = f.warranty ? EntryForm::leadingWhole(f.warrantyText) : 0;
    // A ticked box sets the end date on edits too, to NULL when there is no invoice date to count
    // from. 2024-01-31 with 1 month gives 2024-02-29.
    if (f.warranty)
        r.wrDate = f.invoiceDate ? QVariant(sqlDate(warrantyEnd(*f.invoiceDate, r.warrantyTime))) : QVariant();
    else if (!edit)
        r.wrDate = QVariant();
    r.contractTyp = f.contractKind;
    // Kinds 0 and 1 leave the contract date null even when the form holds one.
    if (f.contractKind > 1 && f.contractDate)
        r.contractDate = sqlDate(*f.contractDate);
    r.detail = f.detail;
    return r;
}

QString storedFileName(const QString &nameToStore, const QString &rowName)
{
    return nameToStore.trimmed().isEmpty() ? rowName : nameToStore;
}

QString bareName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.startsWith(QLatin1Char('.')))
        return QString();
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return QString();
    }
    return name;
}

QString copyBack(const QString &file, const QString &folder, const QString &name)
{
    const QString bare = bareName(name);
    const QFileInfo dir(folder);
    if (bare.isEmpty() || folder.isEmpty() || !dir.isDir() || !QFileInfo(file).isFile())
        return QString();
    // Links in the folder path are resolved here, so that the parent check below compares against
    // the real folder.
    const QString inside = dir.canonicalFilePath();
    for (int n = 0; n < 100; ++n) {
        // The number goes in before the name, so a "%1" inside the name is not taken for a
        // placeholder. For scan.pdf the tries are scan.pdf, 01_scan.pdf and so on up to
        // 99_scan.pdf.
        const QString candidate = n == 0 ? bare : QStringLiteral("%1_%2").arg(n, 2, 10, QLatin1Char('0')).arg(bare);
        const QString target = QDir(inside).filePath(candidate);
        const QFileInfo info(target);
        // exists() follows links and is false for a dangling one, so the link itself is asked
        // about too.
        if (info.exists() || info.isSymLink())
            continue;
        if (info.absolutePath() != inside)
            return QString();
        // QFile::copy never replaces a file: a name taken meanwhile fails.
        if (QFile::copy(file, target))
            return target;
        // The copy failed with the name still free, so another number would not help; if the name
        // was taken meanwhile, the loop moves on.
        if (!QFileInfo(target).exists())
            return QString();
    }
    return QString();
}

QString writeCacheFile(const QString &folder, qint64 counter, int page, const QString &extension,
                       const QByteArray &data, QString *error)
{
    const QFile::Permissions ownerDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QDir::toNativeSeparators(folder);
        return QString();
    }
    // Set on each call, since mkpath also succeeds for a folder that already exists with other
    // permissions.
    QFile::setPermissions(folder, ownerDir);
    const QString stem = QStringLiteral("File_%1-%2").arg(counter).arg(page);
    for (int n = 0; n < 1000; ++n) {
        // Counter 12, page 3 and ".pdf" give File_12-3.pdf, then File_12-3_1.pdf, File_12-3_2.pdf
        // and so on.
        const QString name = n == 0 ? stem + extension : QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(extension);
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            continue;
        QFile out(path);
        // NewOnly makes the open fail on an existing file, so one that appears after the test
        // above is not overwritten but skipped for the next number.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            if (QFileInfo(path).exists())
                continue;
            break;
        }
        // The flush brings out buffered write errors, such as a full disk, while the partial file
        // can still be removed. The reason is read before close, which may reset it.
        if (out.write(data) != data.size() || !out.flush()) {
            const QString why = out.errorString();
            out.close();
            out.remove();
            if (error)
                *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
            return QString();
        }
        out.close();
        return path;
    }
    if (error)
        *error = QDir::toNativeSeparators(QDir(folder).filePath(stem + extension));
    return QString();
}

namespace {

// Collects document IDs from column 0, each kept once: a document with two matching pages comes up
// twice in the rows of sameText.
QList<qint64> ids(Statement &rows)
{
    QList<qint64> found;
    while (rows.next()) {
        const qint64 id = rows.int64(0);
        if (id > 0 && !found.contains(id))
            found << id;
    }
    // Sorted here: an ORDER BY would lead the planner away from the length index.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

bool ensureDuplicateIndexes(Database &db)
{
    if (!db.isOpen())
        return false;
    // Once made, only looked up: no write, no lock.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                                 "('idx_ItemNameInfo','idx_DocOCRLength')"))
            .toInt()
        == 2)
        return true;
    if (db.isReadOnly())
        return false;
    // IF NOT EXISTS lets an archive holding just one of the two gain the other. If the first
    // statement fails, the second is not tried.
    const bool ok = db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemNameInfo ON Item (Name, Info)"))
                    && db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_DocOCRLength ON DocIndex (length(OCR))"));
    if (!ok)
        db.clearError();
    return ok;
}

QList<qint64> sameData(Database &db, const QString &company, const QString &reference,
                       const std::optional<QDate> &date, double amount)
{
    // To the cent, as the search text writes it.
    const double cents = std::round(amount * 100.0) / 100.0;
    QString sql = QStringLiteral("SELECT ID FROM Item WHERE Name=? AND Info=? AND Amount=?");
    QVariantList values{EntryForm::cleanField(company), EntryForm::cleanField(reference), cents};
    // Without a date the column is not compared, so documents of any date match.
    if (date) {
        sql += QStringLiteral(" AND ItemDate=?");
        values << sqlDate(*date);
    }
    Statement rows = db.prepare(sql);
    // A query that cannot be prepared or bound gives an empty list, which the caller cannot tell
    // from no match.
    if (!rows.isValid() || !rows.bindAll(values))
        return {};
    return ids(rows);
}

QList<qint64> sameText(Database &db, const QString &ocr)
{
    // The length first: its index answers most documents without reading
    // their text ("+" keeps the planner on that index).
    Statement rows = db.prepare(QStringLiteral("SELECT ItemID FROM DocIndex WHERE length(OCR)=? AND +OCR=?"));
    if (!rows.isValid() || !rows.bindAll({qint64(ocr.size()), ocr}))
        return {};
    return ids(rows);
}

std::optional<StoredItem> loadItem(Database &db, qint64 id)
{
    // Values are fetched by position, so the column order here and the indexes below must change
    // together. nullopt covers both an unknown ID and a failed query.
    Statement row = db.prepare(QStringLiteral(
        "SELECT ID, Typ, Tags, Category, Name, Info, ItemDate, ItemDate2, Amount, Warranty, WarrantyTime, "
        "Currency, ContractTyp, ContractDate, Detail FROM Item WHERE ID=?"));
    if (!row.isValid() || !row.bind(1, id) || !row.next())
        return std::nullopt;
    StoredItem s;
    s.id = row.int64(0);
    s.typ = row.text(1);
    s.tags = row.text(2);
    s.category = row.text(3);
    s.name = row.text(4);
    s.info = row.text(5);
    s.itemDate = row.text(6);
    s.itemDate2 = row.text(7);
    s.amount = row.real(8);
    s.warranty = row.boolean(9);
    s.warrantyTime = row.text(10);
    s.currency = row.text(11);
    s.contractTyp = row.int64(12);
    s.contractDate = row.text(13);
    s.detail = row.text(14);
    return s;
}

bool loadPages(Database &db, qint64 id, QList<StoredPage> *pages)
{
    // Cleared first, so pages of an earlier call do not mix in; after false the list may hold the
    // pages read before the error.
    pages->clear();
    Statement rows = db.prepare(QStringLiteral("SELECT Image, Page, Typ, FileName FROM Scan WHERE ItemID=? ORDER BY Page, rowid"));
    if (!rows.isValid() || !rows.bind(1, id))
        return false;
    while (rows.next())
        pages->append({rows.blob(0), rows.integer(1), rows.text(2), rows.text(3)});
    // next() also stops on an error, so the end of the loop alone does not prove that the pages
    // are complete.
    return !rows.hasError();
}

} // namespace FilingRecord
