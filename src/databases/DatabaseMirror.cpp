#include "databases/DatabaseMirror.h"

#include "app/SqlDates.h"
#include "platform/Database.h"
#include "sourcelist/BookTable.h"
#include "store/StoreSchema.h"

#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace DatabaseMirror {

namespace {

// How a column's source value is written into the destination.
enum class Kind {
    Text,       // read as text
    Integer,
    Real,
    Boolean,    // 0 or 1
    SaveDate,   // SQL date-time text
    ItemDate,   // SQL date text; an insert without one gets the start day
    Date,       // SQL date text or NULL
    Raw,        // the stored value as it is
    Blob        // the stored bytes as a blob (NULL stays NULL)
};

struct Column
{
    const char *name;
    Kind update;     // when the destination row exists
    Kind insert;     // when it is missing
    bool compared;   // a difference here rewrites the row
};

struct Table
{
    const char *name;
    const char *key;          // "ID" or "rowid": the pairing key, first in the source query
    std::vector<Column> columns;
    bool progress;            // one step per row
    bool deletion;            // rows the source lacks may be deleted
};

const Table &documents()
{
    static const Table t{"Item",
                         "ID",
                         {{"Typ", Kind::Text, Kind::Text, true},
                          {"SaveDate", Kind::SaveDate, Kind::SaveDate, true},
                          {"Name", Kind::Text, Kind::Text, true},
                          {"Info", Kind::Text, Kind::Text, true},
                          {"Category", Kind::Text, Kind::Text, true},
                          {"ItemDate", Kind::Date, Kind::ItemDate, true},
                          {"Amount", Kind::Real, Kind::Real, true},
                          {"Currency", Kind::Text, Kind::Text, true},
                          {"Warranty", Kind::Boolean, Kind::Boolean, true},
                          {"WarrantyTime", Kind::Integer, Kind::Integer, true},
                          {"WRDate", Kind::Date, Kind::Date, true},
                          {"ContractTyp", Kind::Integer, Kind::Integer, true},
                          {"ContractDate", Kind::Date, Kind::Date, true},
                          {"ToDel", Kind::Boolean, Kind::Boolean, true},
                          {"Detail", Kind::Text, Kind::Text, true},
                          {"Search", Kind::Text, Kind::Text, true},
                          {"Tags", Kind::Text, Kind::Text, true},
                          {"ItemDate2", Kind::Date, Kind::Date, true}},
                         true,
                         true};
    return t;
}

const Table &pages()
{
    // Image last and not compared: it is read only for a row that is written.
    static const Table t{"Scan",
                         "rowid",
                         {{"ItemID", Kind::Integer, Kind::Integer, true},
                          {"Page", Kind::Integer, Kind::Integer, true},
                          {"Preview", Kind::Raw, Kind::Blob, true},
                          {"Typ", Kind::Text, Kind::Text, true},
                          {"FileName", Kind::Text, Kind::Text, true},
                          {"Image", Kind::Raw, Kind::Blob, false}},
                         true,
                         true};
    return t;
}

const Table &texts()
{
    static const Table t{"DocIndex",
                         "rowid",
                         {{"ItemID", Kind::Text, Kind::Integer, true},
                          {"OCR", Kind::Text, Kind::Text, true},
                          {"KeyWords", Kind::Text, Kind::Text, false}},
                         false,
                         true};
    return t;
}

const Table &books()
{
    // Nothing compared: a book found is always rewritten. Color is not copied.
    static const Table t{"Book",
                         "ID",
                         {{"Name", Kind::Text, Kind::Text, false},
                          {"Typ", Kind::Text, Kind::Text, false},
                          {"Option", Kind::Integer, Kind::Integer, false},
                          {"Total", Kind::Boolean, Kind::Boolean, false}},
                         false,
                         false};
    return t;
}

bool sameText(const QByteArrayView a, const QByteArrayView b)
{
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// Whether a compared column holds the same value on both sides: read as
// text and compared without regard to case; a blob on either side is
// compared byte for byte.
bool sameValue(const Statement &a, int ca, const Statement &b, int cb)
{
    const Statement::Type ta = a.type(ca), tb = b.type(cb);
    // Two integers read as text are the same text exactly when they are the
    // same number: compared as they are, without making their texts.
    if (ta == Statement::Type::Integer && tb == Statement::Type::Integer)
        return a.int64(ca) == b.int64(cb);
    const bool blob = ta == Statement::Type::Blob || tb == Statement::Type::Blob;
    const QByteArrayView va = a.bytes(ca), vb = b.bytes(cb);
    if (va == vb)
        return true;
    return !blob && sameText(va, vb);
}

bool keyIsEmpty(const Statement &st)
{
    const Statement::Type type = st.type(0);
    return type == Statement::Type::Null
           || ((type == Statement::Type::Text || type == Statement::Type::Blob) && st.bytes(0).isEmpty());
}

class Mirror
{
public:
    Mirror(Database &source, Database &destination, bool deleteMissing, const Hooks &hooks, const QDateTime &start)
        : m_src(source), m_dst(destination), m_delete(deleteMissing), m_hooks(hooks),
          m_startText(start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
          m_startDay(start.date().toString(QStringLiteral("yyyy-MM-dd")))
    {
    }

    Result run();

private:
    void mirror(const Table &table);
    void changeStamp();
    bool bindColumn(Statement &to, int index, const Statement &from, int column, Kind kind, bool insert);
    bool prepareBooks();

    void write(Statement &st)
    {
        const bool ok = st.isValid() && st.exec();
        if (st.isValid())
            st.reset();
        if (!ok)
            failWrite();
    }
    // why: the message of a statement that could not be prepared earlier
    // (the connection's own message is cleared by later calls).
    void failWrite(const QString &why = QString())
    {
        m_result.ok = false;
        m_result.failure = Failure::Write;
        m_result.message = why.isEmpty() ? m_dst.errorMessage() : why;
        m_result.code = m_dst.errorCode();
        m_result.systemCode = m_dst.systemErrorCode();
        if (m_result.message.isEmpty())
            m_result.message = QStringLiteral("SQL logic error");
        // Some failures end the transaction themselves; nothing may be
        // written after that, or it would be committed one statement at a time.
        if (!m_dst.inTransaction())
            m_stop = true;
    }
    void failRead(const QString &message)
    {
        m_result.ok = false;
        m_result.failure = Failure::SourceRead;
        m_result.message = message;
        m_stop = true;
    }
    void step()
    {
        if (m_hooks.step)
            m_hooks.step();
    }
    void yield()
    {
        if (m_hooks.yield)
            m_hooks.yield();
    }

    Database &m_src;
    Database &m_dst;
    const bool m_delete;
    const Hooks &m_hooks;
    const QString m_startText;   // the start of the run as SQL date-time text
    const QString m_startDay;    // and its day as SQL date text
    Result m_result;
    bool m_stop = false;
};

Result Mirror::run()
{
    for (Database *db : {&m_src, &m_dst}) {
        if (!db->isOpen()) {
            m_result = notConnected(db);
            return m_result;
        }
    }
    // Both must be archives before anything is written: a file that changed
    // since it was chosen is refused here, untouched.
    for (Database *db : {&m_src, &m_dst}) {
        if (StoreSchema::detectLayout(*db) != StoreSchema::Layout::Current) {
            m_result = {false, Failure::NotArchive, QString(), 0, 0};
            return m_result;
        }
    }

    Transaction tx(m_dst, true);
    if (!tx.isActive()) {
        m_result = {false, Failure::Commit, m_dst.errorMessage(), m_dst.errorCode(), m_dst.systemErrorCode()};
        return m_result;
    }
    // The source is read in one read transaction: every step sees the same
    // source, and its many lookups take no lock of their own. Not when both
    // connections are on one file, whose commit would wait for that lock.
    const bool sameFile = QFileInfo(m_src.path()).canonicalFilePath() == QFileInfo(m_dst.path()).canonicalFilePath();
    const bool reading = !sameFile && !m_src.inTransaction() && m_src.exec(QStringLiteral("BEGIN"));
    for (const Table *table : {&documents(), &pages(), &texts()}) {
        if (!m_result.ok || m_stop)
            break;
        mirror(*table);
    }
    if (m_result.ok && !m_stop && prepareBooks())
        mirror(books());
    if (m_result.ok && !m_stop)
        changeStamp();

    if (reading)
        m_src.exec(QStringLiteral("ROLLBACK"));   // it wrote nothing
    if (m_result.ok && !tx.commit())
        m_result = {false, Failure::Commit, m_dst.errorMessage(), m_dst.errorCode(), m_dst.systemErrorCode()};
    else if (!m_result.ok)
        tx.rollback();
    return m_result;
}

// A destination without a Book table gets one (without rows) so that the
// source's books can be written; a source without books leaves it alone.
bool Mirror::prepareBooks()
{
    if (!m_src.tableExists(QStringLiteral("Book")) || m_dst.tableExists(QStringLiteral("Book")))
        return true;
    if (!m_dst.exec(BookTable::createStatement())) {
        failWrite();
        return false;
    }
    return true;
}

bool Mirror::bindColumn(Statement &to, int index, const Statement &from, int column, Kind kind, bool insert)
{
    switch (kind) {
    case Kind::Text:
        return to.bindText(index, from.bytes(column));
    case Kind::Integer:
        return to.bind(index, from.int64(column));
    case Kind::Real:
        return to.bind(index, from.real(column));
    case Kind::Boolean:
        return to.bind(index, from.boolean(column));
    case Kind::Raw:
        return to.bindColumn(index, from, column);
    case Kind::Blob: {
        if (from.type(column) == Statement::Type::Null)
            return to.bindNull(index);
        const QByteArrayView bytes = from.bytes(column);
        return to.bindBlob(index, QByteArray::fromRawData(bytes.data(), bytes.size()));
    }
    case Kind::SaveDate: {
        const QString when = SqlDates::dateTimeText(from.text(column));
        if (!when.isEmpty())
            return to.bind(index, when);
        return insert ? to.bind(index, m_startText) : to.bindNull(index);
    }
    case Kind::ItemDate:
    case Kind::Date: {
        const QString day = SqlDates::dateText(from.text(column));
        if (!day.isEmpty())
            return to.bind(index, day);
        return (insert && kind == Kind::ItemDate) ? to.bind(index, m_startDay) : to.bindNull(index);
    }
    }
    return false;
}

// The destination's keys of a table as they were before the table's pass,
// in ascending order. They are read in one statement without an order, so
// that SQLite may take them from an index (every index holds the rowid):
// read from the table itself they would cost a read of every page of rows
// as large as a page, a second time. Eight bytes a row are kept.
class DestinationKeys
{
public:
    DestinationKeys(Database &db, const QString &table)
    {
        Statement all = db.prepare(QStringLiteral("SELECT rowid FROM %1").arg(table));
        while (all.isValid() && all.next())
            m_keys.push_back(all.int64(0));
        // Keys that cannot be read (all of them) delete nothing.
        if (!all.isValid() || all.hasError())
            m_keys.clear();
        std::sort(m_keys.begin(), m_keys.end());
    }

    // The lowest key not yet passed; nothing when no key is left. Rows
    // written since were read from the source and are never deleted.
    std::optional<qint64> head() const
    {
        if (m_at == m_keys.size())
            return std::nullopt;
        return m_keys[m_at];
    }
    void pop() { ++m_at; }

private:
    std::vector<qint64> m_keys;
    size_t m_at = 0;
};

void Mirror::mirror(const Table &table)
{
    QStringList all, compared, assignments, marks{QStringLiteral("?")};
    for (const Column &c : table.columns) {
        all << QLatin1String(c.name);
        assignments << QLatin1String(c.name) + QStringLiteral("=?");
        marks << QStringLiteral("?");
        if (c.compared)
            compared << QLatin1String(c.name);
    }
    const QString name = QLatin1String(table.name), key = QLatin1String(table.key);
    // Tables whose missing rows are deleted are read in key order: the rows
    // the source lacks are then the destination's keys it passes over.
    const bool deleting = m_delete && table.deletion;
    Statement source = m_src.prepare(QStringLiteral("SELECT %1,%2 FROM %3%4")
                                         .arg(key, all.join(','), name,
                                              deleting ? QStringLiteral(" ORDER BY ") + key : QString()));
    if (!source.isValid())
        return;   // the source has nothing to give this table
    Statement lookup = m_dst.prepare(QStringLiteral("SELECT rowid%1 FROM %2 WHERE %3=?")
                                         .arg(compared.isEmpty() ? QString() : QLatin1Char(',') + compared.join(','),
                                              name, key));
    Statement update =
        m_dst.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(name, assignments.join(',')));
    const QString updateError = m_dst.errorMessage();
    Statement insert = m_dst.prepare(QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (%4)")
                                         .arg(name, key, all.join(','), marks.join(',')));
    const QString insertError = m_dst.errorMessage();
    Statement remove = m_dst.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(name));
    const QString removeError = m_dst.errorMessage();
    std::optional<DestinationKeys> keys;
    if (deleting)
        keys.emplace(m_dst, name);
    const int columns = int(table.columns.size());

    // Deletes the destination's rows below the given key (all that are
    // left without one): the source, read in key order, has none of them.
    auto deleteBelow = [&](std::optional<qint64> below) {
        while (!m_stop) {
            const std::optional<qint64> d = keys->head();
            if (!d || (below && *d >= *below))
                return;
            keys->pop();
            if (table.progress)
                step();
            if (remove.isValid() && remove.bind(1, *d))
                write(remove);
            else
                failWrite(remove.isValid() ? QString() : removeError);
            yield();
        }
    };

    bool first = true;
    while (!m_stop && source.next()) {
        // A table whose first row has no key has nothing to mirror.
        if (first && keyIsEmpty(source))
            return;
        first = false;
        if (table.progress)
            step();
        if (keys) {
            const qint64 k = source.int64(0);
            deleteBelow(k);
            if (keys->head() == k)
                keys->pop();
        }

        bool exists = false, differs = compared.isEmpty();
        qint64 rowid = 0;
        if (lookup.isValid()) {
            lookup.reset();
            lookup.bindColumn(1, source, 0);
            exists = lookup.next();
            if (exists) {
                rowid = lookup.int64(0);
                for (int c = 0, l = 1; c < columns && !differs; ++c) {
                    if (table.columns[size_t(c)].compared && !sameValue(source, c + 1, lookup, l++))
                        differs = true;
                }
            }
            lookup.reset();
        }

        if (exists && differs) {
            bool bound = update.isValid();
            for (int c = 0; c < columns && bound; ++c)
                bound = bindColumn(update, c + 1, source, c + 1, table.columns[size_t(c)].update, false);
            bound = bound && update.bind(columns + 1, rowid);
            if (bound)
                write(update);
            else
                failWrite(update.isValid() ? QString() : updateError);
        } else if (!exists) {
            bool bound = insert.isValid() && insert.bind(1, source.int64(0));
            for (int c = 0; c < columns && bound; ++c)
                bound = bindColumn(insert, c + 2, source, c + 1, table.columns[size_t(c)].insert, true);
            if (bound)
                write(insert);
            else
                failWrite(insert.isValid() ? QString() : insertError);
        }
        // The destination's row of this key, as the deletion pass meets it.
        if (keys && table.progress)
            step();
        yield();
    }
    if (source.hasError()) {
        // A source that breaks off is no end of its rows: nothing it did not
        // get to is deleted.
        failRead(m_src.errorMessage());
        return;
    }
    if (keys)
        deleteBelow(std::nullopt);
}

void Mirror::changeStamp()
{
    Statement source = m_src.prepare(QStringLiteral("SELECT Value FROM Config where Name='DBLastChange'"));
    if (!source.isValid() || !source.next())
        return;
    const QString value = source.text(0);
    source = Statement();
    if (value.isEmpty())
        return;
    Statement row = m_dst.prepare(QStringLiteral("SELECT rowid FROM Config where Name='DBLastChange'"));
    const bool exists = row.isValid() && row.next();
    const qint64 rowid = exists ? row.int64(0) : 0;
    row = Statement();
    Statement st = exists ? m_dst.prepare(QStringLiteral("UPDATE Config SET Value=? WHERE rowid=?"))
                          : m_dst.prepare(QStringLiteral("INSERT INTO Config (Name,Value) VALUES ('DBLastChange',?)"));
    if (!st.isValid() || !st.bind(1, value) || (exists && !st.bind(2, rowid)))
        failWrite();
    else
        write(st);
}

} // namespace

Result notConnected(const Database *db)
{
    const QString message = db ? db->errorMessage() : QString();
    return {false, Failure::NotConnected, message.isEmpty() ? QStringLiteral("unable to open database file") : message,
            db ? db->errorCode() : 0, db ? db->systemErrorCode() : 0};
}

Result run(Database &source, Database &destination, bool deleteMissing, const Hooks &hooks, const QDateTime &start)
{
    return Mirror(source, destination, deleteMissing, hooks, start).run();
}

} // namespace DatabaseMirror
