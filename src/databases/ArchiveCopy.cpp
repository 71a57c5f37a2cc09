#include "databases/ArchiveCopy.h"

#include "app/DocumentId.h"
#include "app/SqlDates.h"
#include "platform/Database.h"
#include "store/ChangeStamp.h"

#include <QDate>
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <vector>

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

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// The duplicate test looks at the target's documents by company,
// reference, document date and amount, and Item has no index on them. The
// run keeps a hash of company and reference for every target document (16
// bytes each), so a document is looked for among the few that share them;
// the exact test, with all four values compared as SQLite compares them,
// runs on those few only.
class DuplicateIndex
{
public:
    bool build(Database &target)
    {
        Statement st = target.prepare(
            QStringLiteral("SELECT ID,Name,Info FROM Item WHERE Name IS NOT NULL AND Info IS NOT NULL"));
        if (!st.isValid())
            return false;
        while (st.next())
            m_sorted.emplace_back(key(st.bytes(1), st.bytes(2)), st.int64(0));
        if (st.hasError())
            return false;
        std::sort(m_sorted.begin(), m_sorted.end());
        m_verify = target.prepare(QStringLiteral(
            "SELECT ID FROM Item WHERE ID=? AND Name=? AND Info=? AND ItemDate=? AND Amount=?"));
        return m_verify.isValid();
    }

    // The lowest ID of a target document whose four values equal these.
    bool find(const QString &name, const QString &info, const QString &date, const QVariant &amount, qint64 *id)
    {
        const quint64 k = key(name, info);
        std::vector<qint64> candidates;
        auto range = std::equal_range(m_sorted.begin(), m_sorted.end(), std::make_pair(k, qint64(0)),
                                      [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second; ++it)
            candidates.push_back(it->second);
        for (auto it = m_added.constFind(k); it != m_added.cend() && it.key() == k; ++it)
            candidates.push_back(it.value());
        std::sort(candidates.begin(), candidates.end());
        for (const qint64 candidate : candidates) {
            m_verify.reset();
            m_verify.bindAll({candidate, name, info, date, amount});
            const bool same = m_verify.next() && !m_verify.text(0).isEmpty();
            m_verify.reset();
            if (same) {
                *id = candidate;
                return true;
            }
        }
        return false;
    }

    // A document this run added to the target.
    void add(const QString &name, const QString &info, qint64 id) { m_added.insert(key(name, info), id); }

private:
    // The texts as the statement binds them: their UTF-8 bytes, which SQLite
    // compares with the stored bytes.
    static quint64 key(QByteArrayView name, QByteArrayView info) { return quint64(qHashMulti(0, name, info)); }
    static quint64 key(const QString &name, const QString &info)
    {
        const QByteArray n = name.toUtf8(), i = info.toUtf8();
        return key(QByteArrayView(n), QByteArrayView(i));
    }

    std::vector<std::pair<quint64, qint64>> m_sorted;
    QMultiHash<quint64, qint64> m_added;
    Statement m_verify;
};

// Reads one document's rows of the source in one read transaction, unless
// the connection has one open already: one lock instead of one per query.
class SourceRead
{
public:
    SourceRead(Database &source, Statement &begin, Statement &commit) : m_commit(commit)
    {
        m_began = !source.inTransaction() && begin.reset() && begin.exec();
    }
    ~SourceRead()
    {
        if (m_began && m_commit.reset())
            m_commit.exec();
    }
    SourceRead(const SourceRead &) = delete;
    SourceRead &operator=(const SourceRead &) = delete;

private:
    Statement &m_commit;
    bool m_began = false;
};

// A text column carried as SQLite holds it (no conversion on the way);
// NULL arrives as the empty text, as the typed read gives it.
bool bindText(Statement &to, int index, const Statement &from, int column)
{
    return from.isNull(column) ? to.bind(index, QString()) : to.bindColumn(index, from, column);
}

bool bindDate(Statement &to, int index, const QString &date)
{
    return date.isEmpty() ? to.bindNull(index) : to.bind(index, date);
}

} // namespace

struct Copier::State
{
    bool ok = true;
    QString error;

    Statement sourceItem, sourceScan, sourceIndex, sourceBook, sourceBegin, sourceCommit;
    Statement update, insert, deleteScan, addScan, deleteIndex, addIndex;
    Statement bookByName, bookCodes, addBook;
    DuplicateIndex duplicates;
    bool duplicatesBuilt = false;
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

Copier::Copier(Database &source, Database &target, QMap<QString, QString> books, QDateTime start,
               std::function<bool()> stop)
    : m_source(source), m_target(target), m_books(std::move(books)), m_start(std::move(start)),
      m_stop(std::move(stop))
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
        State s;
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
        prepare(m_source, s.sourceBegin, QStringLiteral("BEGIN"));
        prepare(m_source, s.sourceCommit, QStringLiteral("COMMIT"));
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

        auto buildDuplicates = [&]() {
            if (s.duplicatesBuilt || !s.ok)
                return;
            s.duplicatesBuilt = true;
            if (!s.duplicates.build(m_target)) {
                s.ok = false;
                s.error = m_target.errorMessage();
            }
        };

        // One document: its Item row updated or added, then its pages and
        // texts replaced. Returns without a write when the source lacks it.
        auto carry = [&](const QString &idText, const QString &code) {
            const std::optional<qint64> readId = DocumentId::read(idText);
            if (!readId)
                return;
            const qint64 sourceId = *readId;
            const SourceRead read(m_source, s.sourceBegin, s.sourceCommit);
            Statement &src = s.sourceItem;
            src.reset();
            src.bind(1, sourceId);
            if (!src.next() || src.text(cID).isEmpty()) {
                src.reset();
                return;
            }
            buildDuplicates();
            qint64 targetId = 0;
            const bool duplicate = s.duplicates.find(src.text(cName), src.text(cInfo), src.text(cItemDate),
                                                             src.value(cAmount), &targetId);
            const QString name = src.text(cName);
            const QString info = src.text(cInfo);
            QString saveDate = SqlDates::dateTimeText(src.text(cSaveDate));
            QString itemDate = SqlDates::dateText(src.text(cItemDate));
            if (!duplicate) {
                // A new document is filed now and dated today when it has
                // no moment of its own.
                if (saveDate.isEmpty())
                    saveDate = startDateTime;
                if (itemDate.isEmpty())
                    itemDate = startDate;
            }
            Statement &write = duplicate ? s.update : s.insert;
            write.reset();
            bool written = write.bind(1, code) && bindDate(write, 2, saveDate) && write.bind(3, name)
                           && write.bind(4, info) && bindText(write, 5, src, cCategory) && bindDate(write, 6, itemDate)
                           && write.bind(7, src.real(cAmount)) && bindText(write, 8, src, cCurrency)
                           && write.bind(9, src.boolean(cWarranty)) && write.bind(10, src.int64(cWarrantyTime))
                           && bindDate(write, 11, SqlDates::dateText(src.text(cWRDate)))
                           && write.bind(12, src.int64(cContractTyp))
                           && bindDate(write, 13, SqlDates::dateText(src.text(cContractDate)))
                           && write.bind(14, src.boolean(cToDel)) && bindText(write, 15, src, cDetail)
                           && bindText(write, 16, src, cSearch) && bindText(write, 17, src, cTags)
                           && bindDate(write, 18, SqlDates::dateText(src.text(cItemDate2)));
            if (duplicate)
                written = written && write.bind(19, targetId);
            src.reset();
            written = written && write.exec();
            if (!duplicate)
                targetId = m_target.lastInsertRowId();
            s.check(written, m_target);
            if (s.ok && !duplicate)
                s.duplicates.add(name, info, targetId);
            if (!s.ok)
                return;

            s.deleteScan.reset();
            s.deleteScan.bind(1, targetId);
            s.check(s.deleteScan.exec(), m_target);
            // One page at a time: the file of each page is read and written
            // before the next is read.
            s.sourceScan.reset();
            s.sourceScan.bind(1, sourceId);
            // Stored files and texts go from row to row as SQLite holds them.
            while (s.sourceScan.next()) {
                s.addScan.reset();
                const Statement &page = s.sourceScan;
                s.check(s.addScan.bind(1, targetId) && s.addScan.bind(2, page.int64(1))
                            && s.addScan.bindColumn(3, page, 2) && bindText(s.addScan, 4, page, 3)
                            && bindText(s.addScan, 5, page, 4) && s.addScan.bindColumn(6, page, 5)
                            && s.addScan.exec(),
                        m_target);
            }
            s.sourceScan.reset();

            s.deleteIndex.reset();
            s.deleteIndex.bind(1, targetId);
            s.check(s.deleteIndex.exec(), m_target);
            s.sourceIndex.reset();
            s.sourceIndex.bind(1, sourceId);
            while (s.sourceIndex.next()) {
                s.addIndex.reset();
                const Statement &text = s.sourceIndex;
                s.check(s.addIndex.bind(1, targetId) && bindText(s.addIndex, 2, text, 1)
                            && bindText(s.addIndex, 3, text, 2) && s.addIndex.exec(),
                        m_target);
            }
            s.sourceIndex.reset();
        };

        const auto stop = [this]() { return m_stop && m_stop(); };
        const bool prepared = s.ok;
        if (prepared) {
            for (const Row &row : rows) {
                if (stop()) {
                    outcome.stopped = true;
                    break;
                }
                const QString code = targetCode(row.bookCode);
                carry(row.documentId, code);
                if (documentDone)
                    documentDone(stop);
            }
        }

        // The change stamp: the moment the copy began.
        if (s.ok && !outcome.stopped) {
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
        outcome.ok = s.ok && !outcome.stopped;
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
    return outcome;
}

} // namespace ArchiveCopy
