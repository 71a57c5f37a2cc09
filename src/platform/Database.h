#pragma once
// Thin RAII layer over the SQLite C API. One Database per thread; a
// connection never crosses threads. Values always travel as bound
// parameters, never inside SQL text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class Statement;

class Database
{
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;

    // Opens the file; returns false and sets the error on failure. A file
    // that does not exist is only created with ReadWriteCreate.
    bool open(const QString &path, Mode mode = Mode::ReadWrite, int busyTimeoutMs = 5000);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // Opened for reading only, or the file could only be opened so (SQLite
    // opens a file it may not write to for reading).
    bool isReadOnly() const;

    // Runs one or more statements without parameters (DDL, BEGIN, ...).
    bool exec(const QString &sql);
    // Prepares one statement. Check Statement::isValid() or error().
    Statement prepare(const QString &sql);

    // Runs a statement with positional values bound to its "?" parameters.
    bool execute(const QString &sql, const QVariantList &values = {});
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    qint64 lastInsertRowId() const;
    int changes() const;

    // Error state of the last call on this connection.
    bool error() const { return m_errorCode != 0; }
    int errorCode() const { return m_errorCode; }
    QString errorMessage() const { return m_errorMessage; }
    // The system's error number behind a failed read or write of the file
    // (EFBIG, ENOSPC, EIO …); 0 when the failure was not the system's or it
    // gave none.
    int systemErrorCode() const { return m_systemErrno; }
    void clearError();

    bool tableExists(const QString &name);
    bool inTransaction() const;

    sqlite3 *handle() const { return m_db; }
    int busyTimeout() const { return m_busyTimeoutMs; }

    // Told on this connection's thread before a statement that writes (or
    // takes the write lock: BEGIN IMMEDIATE) is made ready on it, and before
    // the connection closes or is moved. A helper that holds the file's write
    // lock from a connection of its own (ListIndexBuild) lets go of it there,
    // so this connection's writes never wait for it. One watcher at a time;
    // it is forgotten when told of the close.
    //
    // A write that this connection's owner runs through another connection
    // (a write aside from a window's thread) is told by a pair, on this
    // connection's thread: beforeWriteAside lets go of the lock as
    // beforeWrite does, and the helper takes it no more until
    // afterWriteAside, however long the write lasts, so that none of that
    // write's transactions waits for it.
    class Watcher
    {
    public:
        virtual ~Watcher() = default;
        virtual void beforeWrite() = 0;
        virtual void beforeClose() = 0;
        virtual void beforeWriteAside() = 0;
        virtual void afterWriteAside() = 0;
    };
    void setWatcher(Watcher *watcher) { m_watcher = watcher; }
    Watcher *watcher() const { return m_watcher; }

private:
    friend class Statement;
    friend class Transaction;
    void setError(int code);
    void setError(int code, const QString &message);
    void setError(int code, const QString &message, int systemErrno);
    // After a write that failed on the disk (a full disk, a size limit, a
    // disk error) SQLite has ended the transaction but puts the file back
    // only on the next read: the file may have grown and its journal stays
    // beside it until then. This read puts it back at once (only once no
    // transaction is open; the error state is kept). endedItself: the
    // transaction ended without a ROLLBACK of ours, whatever the error now.
    void settleFailedWrite(bool endedItself = false);
    // Tells the watcher before the close or the move of the connection.
    void letWatcherGo();
    // Tells the watcher when one of the statements of sql writes.
    void tellWatcher(const QByteArray &sql);

    sqlite3 *m_db = nullptr;
    Watcher *m_watcher = nullptr;
    int m_busyTimeoutMs = 0;
    QString m_path;
    bool m_readOnly = false;
    int m_errorCode = 0;
    QString m_errorMessage;
    int m_systemErrno = 0;
};

class Statement
{
public:
    Statement() = default;
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    bool isValid() const { return m_stmt != nullptr; }

    // Parameters are numbered from 1, as in SQLite.
    bool bind(int index, const QString &value);
    bool bind(int index, const char *value) { return bind(index, QString::fromUtf8(value)); }
    bool bind(int index, qint64 value);
    bool bind(int index, int value) { return bind(index, static_cast<qint64>(value)); }
    bool bind(int index, bool value) { return bind(index, static_cast<qint64>(value ? 1 : 0)); }
    bool bind(int index, double value);
    bool bindBlob(int index, const QByteArray &value);
    // Binds UTF-8 bytes as a text without converting them (copied).
    bool bindText(int index, QByteArrayView utf8);
    bool bindNull(int index);
    // Binds by the variant's type: null/invalid, bool, integers, double,
    // QByteArray as a blob, everything else as text.
    bool bindValue(int index, const QVariant &value);
    bool bindAll(const QVariantList &values);
    int parameterCount() const;

    // Advances to the next row: true while a row is there. On the end of the
    // rows or an error it returns false; hasError() tells them apart.
    bool next();
    // Runs a statement that returns no rows; true when it completed.
    bool exec();
    bool reset();
    bool hasError() const { return m_failed; }

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const;
    bool isNull(int column) const;

    // Typed reads: NULL reads as "", 0, 0.0, false or an empty byte array.
    QString text(int column) const;
    // The text's UTF-8 bytes as SQLite holds them, without a copy: valid
    // until the statement steps, resets or ends. Empty for NULL.
    QByteArrayView utf8(int column) const;
    qint64 int64(int column) const;
    int integer(int column) const { return static_cast<int>(int64(column)); }
    double real(int column) const;
    bool boolean(int column) const { return int64(column) != 0; }
    QByteArray blob(int column) const;
    QVariant value(int column) const;

    // The storage class of a column of the current row, as SQLite holds it.
    enum class Type { Null, Integer, Float, Text, Blob };
    Type type(int column) const;
    // The bytes of a column of the current row without a copy: a text as
    // UTF-8 (numbers converted to text), a blob as it is stored; empty for
    // NULL. Valid until the statement steps, resets or reads the column in
    // another form. Ask type() first: this read may change it.
    QByteArrayView bytes(int column) const;
    // Binds the value of a column of another statement's current row, with
    // its storage class and bytes, as a copy (the other statement may belong
    // to another connection).
    bool bindColumn(int index, const Statement &from, int column);

    QString text(const QString &column) const { return text(columnIndex(column)); }
    qint64 int64(const QString &column) const { return int64(columnIndex(column)); }
    double real(const QString &column) const { return real(columnIndex(column)); }
    bool boolean(const QString &column) const { return boolean(columnIndex(column)); }
    QByteArray blob(const QString &column) const { return blob(columnIndex(column)); }

private:
    friend class Database;
    Statement(Database *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    bool checkBind(int rc);
    void finalize();

    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
};

// Begins a transaction; rolls it back on destruction unless commit() succeeded.
class Transaction
{
public:
    explicit Transaction(Database &db, bool immediate = false);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

    // Runs `work` (bool(QString *message)) as one transaction: committed
    // when it answers true; otherwise rolled back, false, with the work's own
    // message or else the database's in *message.
    template <typename Work>
    static bool run(Database &db, Work &&work, QString *message, bool immediate = false)
    {
        QString own;
        QString &text = message ? *message : own;
        text.clear();
        Transaction tx(db, immediate);
        if (tx.isActive() && work(&text) && tx.commit())
            return true;
        if (text.isEmpty())
            text = db.errorMessage();
        tx.rollback();
        return false;
    }

private:
    Database &m_db;
    bool m_active = false;
};
