#pragma once
// Filing without a window: the Item row that the entry form gives, the
// names of page files (stored, cached and copied back), the document ID a
// command passes, and the reads of the archive that filing asks (documents
// that look like the one being filed, a stored document and its pages).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Database;

namespace FilingRecord {

// What the entry form holds when Save is pressed.
struct Form
{
    QString docType;          // book code
    QString tags;             // joined by "</tags>"
    QString category;
    QString company;
    QString reference;
    std::optional<QDate> invoiceDate;
    std::optional<QDate> invoiceDate2;
    double amount = 0;        // as the amount field reads
    QString currency;
    bool warranty = false;
    QString warrantyText;     // months, as typed
    int contractKind = 0;     // 0 to 4
    std::optional<QDate> contractDate;
    QString detail;
};

// A column value to write; absent: the column is not written (NULL for a
// new row, the stored value kept for an edited one).
using Column = std::optional<QVariant>;

// The Item columns filing writes (all but ID, ToDel and Search).
struct ItemRow
{
    QString typ;
    QString saveDate;         // yyyy-MM-dd HH:mm:ss
    QString tags;
    QString category;
    QString name;
    QString info;
    Column itemDate;
    Column itemDate2;
    double amount = 0;
    QString currency;
    bool warranty = false;
    int warrantyTime = 0;
    Column wrDate;
    int contractTyp = 0;
    QVariant contractDate;    // NULL or the date text
    QString detail;
};

// The SQL date text of a date (yyyy-MM-dd).
QString sqlDate(const QDate &date);

// The warranty end: the date moved on by whole months, the day kept (a day
// the target month lacks becomes its last day).
QDate warrantyEnd(const QDate &date, int months);

// The row of a new document (edit false) or of an edited one (edit true):
// a document date left empty keeps the stored one there, and a cleared
// warranty box keeps the stored warranty end. Company, reference and
// category lose their line breaks.
ItemRow itemRow(const Form &form, const QDateTime &now, bool edit);

// The name a page is stored under: the name to store when it holds more
// than blanks (kept as it is), else the row's file name.
QString storedFileName(const QString &nameToStore, const QString &rowName);

// A stored name made a bare file name, or empty when it cannot be one: no
// "/", "\\", NUL or control characters, not "." or "..", no leading ".".
QString bareName(const QString &name);

// Copies file into folder under the first free name of name, "01_" + name
// … "99_" + name, never replacing a file. Empty when the name cannot be a
// bare name, the folder is missing, every name is taken or the copy fails;
// otherwise the path written.
QString copyBack(const QString &file, const QString &folder, const QString &name);

// The cache file of a stored page: "File_" + counter + "-" + page +
// extension, in folder (made 0700 when missing), written new with
// owner-only access. Empty with *error set when it cannot be written.
QString writeCacheFile(const QString &folder, qint64 counter, int page, const QString &extension,
                       const QByteArray &data, QString *error);

// ---- reads of the archive

// The indexes of the duplicate check: documents by company and reference,
// and the lengths of the stored page texts (so that the check by text reads
// only the texts of the same length). Made once per archive; false (and no
// harm: the check is only slower) when the archive cannot take them.
bool ensureDuplicateIndexes(Database &db);

// Documents with this company, reference, amount (to the cent) and, when
// given, document date; the trash included.
QList<qint64> sameData(Database &db, const QString &company, const QString &reference,
                       const std::optional<QDate> &date, double amount);
// Documents with a page whose stored text equals this strictly normalised text.
QList<qint64> sameText(Database &db, const QString &ocr);

// A stored document as the entry form shows it.
struct StoredItem
{
    qint64 id = 0;
    QString typ;
    QString tags;
    QString category;
    QString name;
    QString info;
    QString itemDate;
    QString itemDate2;
    double amount = 0;
    bool warranty = false;
    QString warrantyTime;
    QString currency;
    qint64 contractTyp = 0;
    QString contractDate;
    QString detail;
};
std::optional<StoredItem> loadItem(Database &db, qint64 id);

struct StoredPage
{
    QByteArray image;
    int page = 0;
    QString typ;
    QString fileName;
};
// The pages of a document in page order; false when the query failed.
bool loadPages(Database &db, qint64 id, QList<StoredPage> *pages);

} // namespace FilingRecord
