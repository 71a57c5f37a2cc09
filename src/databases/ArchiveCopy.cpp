#include "databases/ArchiveCopy.h"

#include "platform/Database.h"
#include "store/ChangeStamp.h"
#include "store/StoreUi.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QTime>

namespace ArchiveCopy {

namespace {

// Positions of the document's columns in the source query.
enum Column {
    cID, cTyp, cSaveDate, cName, cInfo, cCategory, cItemDate, cAmount, cCurrency, cWarranty, cWarrantyTime,
    cWRDate, cContractTyp, cContractDate, cToDel, cDetail, cSearch, cTags, cItemDate2
};

const char *const kSourceItem =
    "SELECT ID,Typ,SaveDate,Name,Info,Category,ItemDate,Amount,Currency,Warranty,WarrantyTime,WRDate,"
    "ContractTyp,ContractDate,ToDel,Detail,Search,Tags,ItemDate2 FROM Item WHERE ID=?";
const char *const kItemSet =
    "Typ=?,SaveDate=?,Name=?,Info=?,Category=?,ItemDate=?,Amount=?,Currency=?,Warranty=?,WarrantyTime=?,"
    "WRDate=?,ContractTyp=?,ContractDate=?,ToDel=?,Detail=?,Search=?,Tags=?,ItemDate2=?";
const char *const kItemInsert =
    "INSERT INTO Item (Typ,SaveDate,Name,Info,Category,ItemDate,Amount,Currency,Warranty,WarrantyTime,"
    "WRDate,ContractTyp,ContractDate,ToDel,Detail,Search,Tags,ItemDate2) "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// The duplicate test looks at the target's documents by company,
// reference, document date and amount. Item has no index on them, so a
// copy of the four keys with one lives in the connection's temporary
// schema for the run; its columns have the same declared types as Item's,
// so values compare exactly as they would in Item itself.
const char *const kKeys = "temp.vellumry_copy_keys";

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString dateRule(const QString &stored)
{
    if (stored.size() != 10)
        return QString();
    const QDate date = QDate::fromString(stored, kDateFormat);
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

QString dateTimeRule(const QString &stored)
{
    if (stored.size() < 10)
        return QString();
    const QDate date = QDate::fromString(stored.left(10), kDateFormat);
    if (!date.isValid())
        return QString();
    QTime time(0, 0);
    const QString rest = stored.mid(10);
    if (rest.size() >= 9 && (rest.at(0) == QLatin1Char(' ') || rest.at(0) == QLatin1Char('T'))) {
        const QTime t = QTime::fromString(rest.mid(1, 8), kTimeFormat);
        if (t.isValid())
            time = t;
    }
    // Date and time are written apart: a local time that a clock change
    // skipped is still a valid stored text.
    return date.toString(kDateFormat) + QLatin1Char(' ') + time.toString(kTimeFormat);
}

struct Copier::State
{
    explicit State(StoreUi *ui) : yield(ui) {}

    bool ok = true;
    QString error;
    PassYield yield;

    Statement sourceItem, sourceScan, sourceIndex, sourceBook;
    Statement findKey, dropKey, addKey;
    Statement update, insert, deleteScan, addScan, deleteIndex, addIndex;
    Statement bookByName, bookCodes, addBook;
    bool keysMade = false;
    // The target code each source code was given in this run.
    QHash<QString, QString> bookCodesGiven;

    // The error test after a write on the target.
    void check(bool written, Database &target)
    {
        if (!written) {
            ok = false;
            error = target.errorMessage();
        }
    }
};

Copier::Copier(Database &source, Database &target, QMap<QString, QString> books, QDateTime start, StoreUi *ui)
    : m_source(source), m_target(target), m_books(std::move(books)), m_start(std::move(start)), m_ui(ui)
{
}

Outcome Copier::run(const QList<Row> &rows)
{
    Outcome outcome;
    if (!m_target.isOpen()) {
        outcome.error = QStringLiteral("The database is not open.");
        return outcome;
    }
    Transaction tx(m_target, true);
    if (!tx.isActive()) {
        outcome.error = m_target.errorMessage();
        return outcome;
    }
    {
        State s(m_ui);
        auto prepare = [&](Database &db, Statement &st, const QString &sql) {
            if (!s.ok)
                return;
            st = db.prepare(sql);
            if (!st.isValid()) {
                s.ok = false;
                s.error = db.errorMessage();
            }
        };
        prepare(m_source, s.sourceItem, QString::fromLatin1(kSourceItem));
        prepare(m_source, s.sourceScan,
                QStringLiteral("SELECT ItemID,Page,Preview,Typ,FileName,Image FROM Scan WHERE ItemID=?"));
        prepare(m_source, s.sourceIndex, QStringLiteral("SELECT ItemID,OCR,KeyWords FROM DocIndex WHERE ItemID=?"));
        prepare(m_source, s.sourceBook,
                QStringLiteral("SELECT ID,Name,Option,Total,Color FROM Book WHERE Typ=? ORDER BY rowid LIMIT 1"));
        prepare(m_target, s.update, QStringLiteral("UPDATE Item SET %1 WHERE ID=?").arg(QLatin1String(kItemSet)));
        prepare(m_target, s.insert, QString::fromLatin1(kItemInsert));
        prepare(m_target, s.deleteScan, QStringLiteral("DELETE FROM Scan WHERE ItemID=?"));
        prepare(m_target, s.addScan,
                QStringLiteral("INSERT INTO Scan (ItemID,Page,Preview,Typ,FileName,Image) VALUES (?,?,?,?,?,?)"));
        prepare(m_target, s.deleteIndex, QStringLiteral("DELETE FROM DocIndex WHERE ItemID=?"));
        prepare(m_target, s.addIndex, QStringLiteral("INSERT INTO DocIndex (ItemID,OCR,KeyWords) VALUES (?,?,?)"));
        // A book of the same name with a code of its own; a row of that name
        // without a code is passed over, so a run never adds the same book
        // twice.
        prepare(m_target, s.bookByName,
                QStringLiteral("SELECT ID,Typ FROM Book WHERE Name=? AND Typ<>'' ORDER BY rowid LIMIT 1"));
        prepare(m_target, s.bookCodes, QStringLiteral("SELECT ID,Typ FROM Book"));
        prepare(m_target, s.addBook,
                QStringLiteral("INSERT INTO Book (ID,Name,Typ,Option,Total,Color) VALUES (?,?,?,?,?,?)"));

        const QString startDateTime = m_start.toString(kDateFormat + QLatin1Char(' ') + kTimeFormat);
        const QString startDate = m_start.date().toString(kDateFormat);

        // The target code of a book: the target's book of the same name, else
        // the first free user code "01" to "63" with the book's row copied
        // there; empty for no known book or when every code is taken.
        auto targetCode = [&](const QString &code) -> QString {
            if (code.isEmpty())
                return QString();
            if (const auto given = s.bookCodesGiven.constFind(code); given != s.bookCodesGiven.cend())
                return *given;
            // Book codes are keys whatever their letter case.
            auto book = m_books.constFind(code);
            for (auto it = m_books.cbegin(); book == m_books.cend() && it != m_books.cend(); ++it) {
                if (it.key().compare(code, Qt::CaseInsensitive) == 0)
                    book = it;
            }
            if (book == m_books.cend())
                return QString();
            QString found;
            s.bookByName.reset();
            s.bookByName.bind(1, book.value());
            if (s.bookByName.next() && !s.bookByName.text(0).isEmpty())
                found = s.bookByName.text(1);
            s.bookByName.reset();
            if (found.isEmpty()) {
                QSet<QString> taken;
                s.bookCodes.reset();
                while (s.bookCodes.next()) {
                    if (!s.bookCodes.text(0).isEmpty())
                        taken.insert(s.bookCodes.text(1));
                }
                s.bookCodes.reset();
                for (int n = 1; n <= 63; ++n) {
                    const QString candidate = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
                    if (taken.contains(candidate))
                        continue;
                    found = candidate;
                    s.sourceBook.reset();
                    s.sourceBook.bind(1, code);
                    if (s.sourceBook.next() && !s.sourceBook.text(0).isEmpty()) {
                        s.addBook.reset();
                        s.addBook.bindAll({qint64(n + 5), s.sourceBook.text(1), candidate, s.sourceBook.int64(2),
                                           s.sourceBook.boolean(3), s.sourceBook.int64(4)});
                        s.check(s.addBook.exec(), m_target);
                    }
                    s.sourceBook.reset();
                    break;
                }
            }
            s.bookCodesGiven.insert(code, found);
            return found;
        };

        auto makeKeys = [&]() {
            if (s.keysMade || !s.ok)
                return;
            s.keysMade = true;
            const QString keys = QString::fromLatin1(kKeys);
            s.check(m_target.exec(QStringLiteral("CREATE TEMP TABLE vellumry_copy_keys "
                                                 "(Name VarChar, Info VarChar, ItemDate Date, Amount Double, ID Integer);"
                                                 "INSERT INTO %1 SELECT Name,Info,ItemDate,Amount,ID FROM main.Item;"
                                                 "CREATE INDEX temp.vellumry_copy_key ON vellumry_copy_keys "
                                                 "(Name,Info,ItemDate,Amount,ID)")
                                      .arg(keys)),
                    m_target);
            prepare(m_target, s.findKey,
                    QStringLiteral("SELECT ID FROM %1 WHERE Name=? AND Info=? AND ItemDate=? AND Amount=? "
                                   "ORDER BY ID LIMIT 1")
                        .arg(keys));
            prepare(m_target, s.dropKey, QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(keys));
            prepare(m_target, s.addKey,
                    QStringLiteral("INSERT INTO %1 SELECT Name,Info,ItemDate,Amount,ID FROM main.Item WHERE ID=?")
                        .arg(keys));
        };

        // One document: its Item row updated or added, then its pages and
        // texts replaced. Returns without a write when the source lacks it.
        auto carry = [&](const QString &idText, const QString &code) {
            bool numeric = false;
            const qint64 sourceId = idText.trimmed().toLongLong(&numeric);
            if (!numeric)
                return;
            Statement &src = s.sourceItem;
            src.reset();
            src.bind(1, sourceId);
            if (!src.next() || src.text(cID).isEmpty()) {
                src.reset();
                return;
            }
            makeKeys();
            bool duplicate = false;
            qint64 targetId = 0;
            if (s.keysMade && s.findKey.isValid()) {
                s.findKey.reset();
                s.findKey.bindAll({src.text(cName), src.text(cInfo), src.text(cItemDate), src.value(cAmount)});
                if (s.findKey.next() && !s.findKey.text(0).isEmpty()) {
                    duplicate = true;
                    targetId = s.findKey.int64(0);
                }
                s.findKey.reset();
            }
            const QString saveDate = dateTimeRule(src.text(cSaveDate));
            const QString itemDate = dateRule(src.text(cItemDate));
            QVariantList values = {code,
                                   duplicate ? orNull(saveDate) : QVariant(saveDate.isEmpty() ? startDateTime : saveDate),
                                   src.text(cName),
                                   src.text(cInfo),
                                   src.text(cCategory),
                                   duplicate ? orNull(itemDate) : QVariant(itemDate.isEmpty() ? startDate : itemDate),
                                   src.real(cAmount),
                                   src.text(cCurrency),
                                   src.boolean(cWarranty),
                                   src.int64(cWarrantyTime),
                                   orNull(dateRule(src.text(cWRDate))),
                                   src.int64(cContractTyp),
                                   orNull(dateRule(src.text(cContractDate))),
                                   src.boolean(cToDel),
                                   src.text(cDetail),
                                   src.text(cSearch),
                                   src.text(cTags),
                                   orNull(dateRule(src.text(cItemDate2)))};
            src.reset();
            if (duplicate) {
                values << targetId;
                s.update.reset();
                s.check(s.update.bindAll(values) && s.update.exec(), m_target);
            } else {
                s.insert.reset();
                const bool written = s.insert.bindAll(values) && s.insert.exec();
                targetId = m_target.lastInsertRowId();
                s.check(written, m_target);
            }
            // The key copy follows the row as it now stands.
            if (s.ok) {
                s.dropKey.reset();
                s.dropKey.bind(1, targetId);
                s.check(s.dropKey.exec(), m_target);
                s.addKey.reset();
                s.addKey.bind(1, targetId);
                s.check(s.addKey.exec(), m_target);
            }
            if (!s.ok)
                return;

            s.deleteScan.reset();
            s.deleteScan.bind(1, targetId);
            s.check(s.deleteScan.exec(), m_target);
            // One page at a time: the file of each page is read and written
            // before the next is read.
            s.sourceScan.reset();
            s.sourceScan.bind(1, sourceId);
            while (s.sourceScan.next()) {
                s.addScan.reset();
                s.check(s.addScan.bindAll({targetId, s.sourceScan.int64(1), s.sourceScan.value(2),
                                           s.sourceScan.text(3), s.sourceScan.text(4), s.sourceScan.value(5)})
                            && s.addScan.exec(),
                        m_target);
                s.yield();
            }
            s.sourceScan.reset();

            s.deleteIndex.reset();
            s.deleteIndex.bind(1, targetId);
            s.check(s.deleteIndex.exec(), m_target);
            s.sourceIndex.reset();
            s.sourceIndex.bind(1, sourceId);
            while (s.sourceIndex.next()) {
                s.addIndex.reset();
                s.check(s.addIndex.bindAll({targetId, s.sourceIndex.text(1), s.sourceIndex.text(2)})
                            && s.addIndex.exec(),
                        m_target);
                s.yield();
            }
            s.sourceIndex.reset();
        };

        const bool prepared = s.ok;
        if (prepared) {
            for (const Row &row : rows) {
                const QString code = targetCode(row.bookCode);
                carry(row.documentId, code);
                s.yield();
            }
        }

        // The change stamp: the moment the copy began.
        if (s.ok) {
            const QString stamp = ChangeStamp::text(ChangeStamp::seconds(m_start));
            const QVariant rowid =
                m_target.scalar(QStringLiteral("SELECT rowid FROM Config WHERE Name='DBLastChange' LIMIT 1"));
            if (rowid.isValid() && !rowid.toString().isEmpty())
                s.check(m_target.execute(QStringLiteral("UPDATE Config SET Value=? WHERE rowid=?"), {stamp, rowid}),
                        m_target);
            else
                s.check(m_target.execute(QStringLiteral("INSERT INTO Config (Name,Value) VALUES ('DBLastChange',?)"),
                                         {stamp}),
                        m_target);
        }
        outcome.ok = s.ok;
        outcome.error = s.error;
    }
    if (outcome.ok) {
        if (!tx.commit()) {
            outcome.ok = false;
            outcome.error = m_target.errorMessage();
        }
    } else {
        tx.rollback();
    }
    m_target.exec(QStringLiteral("DROP TABLE IF EXISTS temp.vellumry_copy_keys"));
    return outcome;
}

} // namespace ArchiveCopy
