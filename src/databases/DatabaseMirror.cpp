#include "databases/DatabaseMirror.h"

#include "app/SqlDates.h"
#include "platform/Database.h"
#include "sourcelist/BookTable.h"
#include "store/StoreSchema.h"

#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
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

// Reads a database file ahead in large pieces while the mirror walks it.
// SQLite reads one page per system call; a pass over every row of a table
// costs one call per page, on both files, which is most of the time of a
// mirror that finds nothing to change. While installed, a read that starts
// at or shortly after the end of the previous one reads the next
// kChunk bytes at once and later reads of that span are served from
// memory.
//
// The buffered bytes are the file's only while nothing can have changed
// it: they are dropped on every change of the file's lock (no other
// connection writes the file while this one holds a lock), on every write
// or truncation by this connection, and on every file control. A file in
// WAL mode, whose lock stays the same while other connections write, is
// left alone. The file's methods are replaced for the time of the run only
// and forward everything else to SQLite's own.
class ReadAhead
{
public:
    explicit ReadAhead(Database &db)
    {
        sqlite3_file *file = nullptr;
        if (!db.isOpen()
            || sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
            || !file->pMethods || file->pMethods->xRead == &read || !walFree(db))
            return;   // (read: both sides are one connection, already read ahead)
        m_shim = new Shim{};
        Shim &s = *m_shim;
        s.last = -1;
        s.original = file->pMethods;
        s.file = file;
        s.buffer = new char[kChunk];
        sqlite3_io_methods &m = s.methods;
        m = *s.original;   // every method SQLite has, with its version
        m.xClose = &close;
        m.xRead = &read;
        m.xWrite = &write;
        m.xTruncate = &truncate;
        m.xLock = &lock;
        m.xUnlock = &unlock;
        m.xFileControl = &fileControl;
        file->pMethods = &s.methods;
    }
    ~ReadAhead()
    {
        if (!m_shim)
            return;
        if (!m_shim->closed && m_shim->file->pMethods == &m_shim->methods)
            m_shim->file->pMethods = m_shim->original;
        delete[] m_shim->buffer;
        delete m_shim;
    }
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

private:
    static constexpr int kChunk = 256 * 1024;
    // How far past the end of the previous read a read may start and still
    // count as walking forward (rows of two tables written in turn leave
    // every other page to the other table).
    static constexpr sqlite3_int64 kNear = 64 * 1024;

    // Standard layout with the methods first: the file's method pointer is
    // the address of its shim.
    struct Shim
    {
        sqlite3_io_methods methods;
        const sqlite3_io_methods *original;
        sqlite3_file *file;
        char *buffer;
        sqlite3_int64 start;    // the buffered span: [start, start + length)
        sqlite3_int64 length;
        sqlite3_int64 last;     // the end of the previous read; -1: none
        bool closed;
    };

    static bool walFree(Database &db)
    {
        Statement mode = db.prepare(QStringLiteral("PRAGMA main.journal_mode"));
        return mode.isValid() && mode.next() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0;
    }
    static Shim &shim(sqlite3_file *f)
    {
        return *reinterpret_cast<Shim *>(const_cast<sqlite3_io_methods *>(f->pMethods));
    }
    static Shim &drop(sqlite3_file *f)
    {
        Shim &s = shim(f);
        s.length = 0;
        s.last = -1;
        return s;
    }
    static int close(sqlite3_file *f)
    {
        Shim &s = drop(f);
        s.closed = true;
        f->pMethods = s.original;
        return s.original->xClose(f);
    }
    static int read(sqlite3_file *f, void *out, int amount, sqlite3_int64 offset)
    {
        Shim &s = shim(f);
        if (offset >= s.start && offset + amount <= s.start + s.length) {
            std::memcpy(out, s.buffer + (offset - s.start), size_t(amount));
            s.last = offset + amount;
            return SQLITE_OK;
        }
        const bool forward = s.last >= 0 && offset >= s.last && offset - s.last <= kNear;
        s.last = offset + amount;
        s.length = 0;
        sqlite3_int64 size = 0;
        if (!forward || amount > kChunk / 4 || s.original->xFileSize(f, &size) != SQLITE_OK
            || size - offset < amount)
            return s.original->xRead(f, out, amount, offset);
        const sqlite3_int64 length = std::min<sqlite3_int64>(kChunk, size - offset);
        if (s.original->xRead(f, s.buffer, int(length), offset) != SQLITE_OK)
            return s.original->xRead(f, out, amount, offset);
        s.start = offset;
        s.length = length;
        std::memcpy(out, s.buffer, size_t(amount));
        return SQLITE_OK;
    }
    static int write(sqlite3_file *f, const void *in, int amount, sqlite3_int64 offset)
    {
        return drop(f).original->xWrite(f, in, amount, offset);
    }
    static int truncate(sqlite3_file *f, sqlite3_int64 size)
    {
        return drop(f).original->xTruncate(f, size);
    }
    static int lock(sqlite3_file *f, int level)
    {
        return drop(f).original->xLock(f, level);
    }
    static int unlock(sqlite3_file *f, int level)
    {
        return drop(f).original->xUnlock(f, level);
    }
    static int fileControl(sqlite3_file *f, int op, void *arg)
    {
        return drop(f).original->xFileControl(f, op, arg);
    }

    Shim *m_shim = nullptr;
};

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
            m_result = {false, Failure::NotArchive, QString()};
            return m_result;
        }
    }

    // Both files are walked in key order, mostly in the order of their pages.
    ReadAhead sourceAhead(m_src), destinationAhead(m_dst);
    Transaction tx(m_dst, true);
    if (!tx.isActive()) {
        m_result = {false, Failure::Commit, m_dst.errorMessage()};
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
        m_result = {false, Failure::Commit, m_dst.errorMessage()};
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
    return {false, Failure::NotConnected, message.isEmpty() ? QStringLiteral("unable to open database file") : message};
}

Result run(Database &source, Database &destination, bool deleteMissing, const Hooks &hooks, const QDateTime &start)
{
    return Mirror(source, destination, deleteMissing, hooks, start).run();
}

} // namespace DatabaseMirror
