#include "platform/Database.h"

#include <sqlite3.h>

#include <cerrno>

Database::~Database()
{
    close();
}

Database::Database(Database &&other) noexcept
    : m_db(other.m_db), m_busyTimeoutMs(other.m_busyTimeoutMs), m_path(std::move(other.m_path)),
      m_readOnly(other.m_readOnly), m_errorCode(other.m_errorCode), m_errorMessage(std::move(other.m_errorMessage)),
      m_systemErrno(other.m_systemErrno)
{
    // The watcher knows the connection by its object: it lets go first.
    other.letWatcherGo();
    other.m_db = nullptr;
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        close();
        other.letWatcherGo();
        m_db = other.m_db;
        m_busyTimeoutMs = other.m_busyTimeoutMs;
        m_path = std::move(other.m_path);
        m_readOnly = other.m_readOnly;
        m_errorCode = other.m_errorCode;
        m_errorMessage = std::move(other.m_errorMessage);
        m_systemErrno = other.m_systemErrno;
        other.m_db = nullptr;
    }
    return *this;
}

namespace {

// SQLite counts the memory it holds under one lock shared by every
// connection: the window's reads and a reader aside would queue on it at
// every allocation. Nothing here asks for those counts, so they are off.
// This has to come before SQLite's first start in the process; where
// something started it earlier the call is refused and changes nothing.
void configureOnce()
{
    static const bool configured = []() {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

} // namespace

bool Database::open(const QString &path, Mode mode, int busyTimeoutMs)
{
    configureOnce();
    close();
    clearError();
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // Why the system could not open the file (EIO from a failing disk).
        const int primary = rc & 0xff;
        const int system = db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) ? sqlite3_system_errno(db) : 0;
        if (db)
            sqlite3_close(db);
        setError(rc, message, system);
        return false;
    }
    m_db = db;
    m_path = path;
    m_readOnly = mode == Mode::ReadOnly;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    m_busyTimeoutMs = busyTimeoutMs;
    return true;
}

void Database::letWatcherGo()
{
    if (Watcher *w = m_watcher) {
        m_watcher = nullptr;
        w->beforeClose();
    }
}

namespace {

// Whether a statement takes the write lock: it writes, or it is a BEGIN
// IMMEDIATE or EXCLUSIVE (which count as read-only statements).
bool takesWriteLock(sqlite3_stmt *stmt)
{
    if (!sqlite3_stmt_readonly(stmt))
        return true;
    const QByteArray text = QByteArray(sqlite3_sql(stmt)).simplified().toUpper();
    return text.startsWith("BEGIN IMMEDIATE") || text.startsWith("BEGIN EXCLUSIVE");
}

} // namespace

void Database::tellWatcher(const QByteArray &sql)
{
    // Each statement of the text is made ready once to ask whether it
    // writes; only while a watcher listens (a few seconds after an opening).
    const char *tail = sql.constData();
    const char *end = tail + sql.size();
    while (m_watcher && tail < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &stmt, &next) != SQLITE_OK) {
            // The run itself reports the fault; letting go costs nothing.
            sqlite3_finalize(stmt);
            m_watcher->beforeWrite();
            return;
        }
        const bool writes = stmt && takesWriteLock(stmt);
        sqlite3_finalize(stmt);
        if (writes) {
            m_watcher->beforeWrite();
            return;
        }
        if (!next || next == tail)
            return;
        tail = next;
    }
}

void Database::close()
{
    letWatcherGo();
    if (m_db) {
        // Any statement still alive is a programming error; close_v2 defers
        // the close until they are finalised instead of leaking the handle.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
    m_readOnly = false;
}

bool Database::isReadOnly() const
{
    return m_readOnly || (m_db && sqlite3_db_readonly(m_db, "main") == 1);
}

void Database::clearError()
{
    m_errorCode = 0;
    m_errorMessage.clear();
    m_systemErrno = 0;
}

void Database::setError(int code)
{
    setError(code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code)));
}

void Database::setError(int code, const QString &message)
{
    // SQLite keeps the system's number of a failed read or write of the file
    // within a statement; a write that failed at the commit leaves it only
    // with the file, which is asked then (taking only the numbers a refused
    // write gives, not those of a lock another program holds).
    const int primary = code & 0xff;
    int system = 0;
    if (m_db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        system = sqlite3_system_errno(m_db);
    if (m_db && primary == SQLITE_IOERR && system == 0) {
        int last = 0;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_LAST_ERRNO, &last) == SQLITE_OK
            && (last == EFBIG || last == ENOSPC || last == EDQUOT || last == EIO || last == EROFS))
            system = last;
    }
    // The system's layer answers a read that the disk failed (EIO) as a
    // damaged file: "database disk image is malformed". The file keeps the
    // error number, so that the disk, not the file, can be told.
    if (m_db && primary == SQLITE_CORRUPT) {
        const auto diskFailed = [](int number) {
            return number == EIO || number == ENXIO || number == ENODEV || number == ERANGE;
        };
        int last = 0;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_LAST_ERRNO, &last) == SQLITE_OK && diskFailed(last))
            system = last;
        else if (diskFailed(sqlite3_system_errno(m_db)))
            system = sqlite3_system_errno(m_db);
    }
    setError(code, message, system);
}

void Database::setError(int code, const QString &message, int systemErrno)
{
    m_errorCode = code;
    m_errorMessage = message;
    m_systemErrno = systemErrno;
}

void Database::settleFailedWrite(bool endedItself)
{
    const int primary = m_errorCode & 0xff;
    if (!m_db || inTransaction() || (!endedItself && primary != SQLITE_IOERR && primary != SQLITE_FULL))
        return;
    // Taking the read lock finds the journal of the failed write and plays it
    // back: the file gets its old pages and size again and the journal goes.
    sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

bool Database::exec(const QString &sql)
{
    clearError();
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (m_watcher)
        tellWatcher(utf8);
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        setError(rc, err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_free(err);
        settleFailedWrite();
        return false;
    }
    return true;
}

Statement Database::prepare(const QString &sql)
{
    clearError();
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
        return {};
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        if (stmt)
            sqlite3_finalize(stmt);
        return {};
    }
    if (m_watcher && stmt && takesWriteLock(stmt))
        m_watcher->beforeWrite();
    return Statement(this, stmt);
}

bool Database::execute(const QString &sql, const QVariantList &values)
{
    Statement st = prepare(sql);
    if (!st.isValid())
        return false;
    if (!st.bindAll(values))
        return false;
    return st.exec();
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    Statement st = prepare(sql);
    if (!st.isValid() || !st.bindAll(values))
        return {};
    if (!st.next())
        return {};
    return st.value(0);
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool Database::tableExists(const QString &name)
{
    const QVariant v = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"), {name});
    return v.toLongLong() > 0;
}

bool Database::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// ---------------------------------------------------------------- Statement

Statement::~Statement()
{
    finalize();
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_failed(other.m_failed)
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        finalize();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_failed = other.m_failed;
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::finalize()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

bool Statement::checkBind(int rc)
{
    if (rc == SQLITE_OK)
        return true;
    m_failed = true;
    if (m_db)
        m_db->setError(rc);
    return false;
}

bool Statement::bind(int index, const QString &value)
{
    if (!m_stmt)
        return false;
    const QByteArray utf8 = value.toUtf8();
    return checkBind(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

bool Statement::bind(int index, qint64 value)
{
    return m_stmt && checkBind(sqlite3_bind_int64(m_stmt, index, value));
}

bool Statement::bind(int index, double value)
{
    return m_stmt && checkBind(sqlite3_bind_double(m_stmt, index, value));
}

bool Statement::bindBlob(int index, const QByteArray &value)
{
    if (!m_stmt)
        return false;
    // An empty array still binds a zero-length blob, not NULL.
    return checkBind(sqlite3_bind_blob64(m_stmt, index, value.isNull() ? "" : value.constData(),
                                         sqlite3_uint64(value.size()), SQLITE_TRANSIENT));
}

bool Statement::bindText(int index, QByteArrayView utf8)
{
    if (!m_stmt)
        return false;
    // A null view still binds the empty text, not NULL.
    return checkBind(sqlite3_bind_text64(m_stmt, index, utf8.isNull() ? "" : utf8.data(),
                                         sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

bool Statement::bindNull(int index)
{
    return m_stmt && checkBind(sqlite3_bind_null(m_stmt, index));
}

bool Statement::bindValue(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return bind(index, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        return bindBlob(index, value.toByteArray());
    default:
        return bind(index, value.toString());
    }
}

bool Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        if (!bindValue(i + 1, values.at(i)))
            return false;
    }
    return true;
}

int Statement::parameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
}

bool Statement::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        if (m_db)
            m_db->setError(rc);
    }
    return false;
}

bool Statement::exec()
{
    if (!m_stmt) {
        m_failed = true;
        return false;
    }
    int rc;
    do {
        rc = sqlite3_step(m_stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        m_failed = true;
        if (m_db)
            m_db->setError(rc);
        sqlite3_reset(m_stmt);
        if (m_db)
            m_db->settleFailedWrite();
        return false;
    }
    sqlite3_reset(m_stmt);
    return true;
}

bool Statement::reset()
{
    if (!m_stmt)
        return false;
    m_failed = false;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return true;
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Statement::isNull(int column) const
{
    return !m_stmt || column < 0 || column >= columnCount() || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    if (isNull(column))
        return QString();
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const int n = sqlite3_column_bytes(m_stmt, column);
    return QString::fromUtf8(p, n);
}

QByteArrayView Statement::utf8(int column) const
{
    if (!m_stmt || isNull(column))
        return {};
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(p, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::int64(int column) const
{
    return isNull(column) ? 0 : sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return isNull(column) ? 0.0 : sqlite3_column_double(m_stmt, column);
}

QByteArray Statement::blob(int column) const
{
    if (isNull(column))
        return QByteArray();
    const void *p = sqlite3_column_blob(m_stmt, column);
    const int n = sqlite3_column_bytes(m_stmt, column);
    return QByteArray(static_cast<const char *>(p), n);
}

QVariant Statement::value(int column) const
{
    if (!m_stmt || column < 0 || column >= columnCount())
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(int64(column));
    case SQLITE_FLOAT: return QVariant(real(column));
    case SQLITE_BLOB: return QVariant(blob(column));
    case SQLITE_NULL: return QVariant();
    default: return QVariant(text(column));
    }
}

Statement::Type Statement::type(int column) const
{
    if (isNull(column))
        return Type::Null;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Float;
    case SQLITE_BLOB: return Type::Blob;
    default: return Type::Text;
    }
}

QByteArrayView Statement::bytes(int column) const
{
    if (isNull(column))
        return {};
    const int type = sqlite3_column_type(m_stmt, column);
    const void *p = type == SQLITE_BLOB ? sqlite3_column_blob(m_stmt, column)
                                        : static_cast<const void *>(sqlite3_column_text(m_stmt, column));
    const int n = sqlite3_column_bytes(m_stmt, column);
    return QByteArrayView(static_cast<const char *>(p), p ? n : 0);
}

bool Statement::bindColumn(int index, const Statement &from, int column)
{
    if (!m_stmt)
        return false;
    if (!from.m_stmt || column < 0 || column >= from.columnCount())
        return bindNull(index);
    return checkBind(sqlite3_bind_value(m_stmt, index, sqlite3_column_value(from.m_stmt, column)));
}

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db, bool immediate) : m_db(db)
{
    m_active = m_db.exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (!m_db.exec(QStringLiteral("COMMIT"))) {
        // A failed COMMIT may leave the transaction open (e.g. SQLITE_BUSY):
        // make sure nothing half-written stays pending. rollback() keeps
        // the COMMIT's error.
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // The error that made us roll back stays readable for the caller.
    const bool open = m_db.inTransaction();
    if (open)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    // A write that failed on the disk may have ended the transaction itself
    // (also when later statements of the work replaced its error): its
    // changes to the file are put back now, not at some later read.
    m_db.settleFailedWrite(!open);
}
