/*
 * Runs SQL text directly on the connection's SQLite handle and turns the answers into rows of
 * text. isQuery() compiles a text to tell reading from writing, query() steps its first statement,
 * and execute() steps the whole text between BEGIN and COMMIT. These three hold a Guard while they
 * work, and the last two collect rows through stepAll().
 */
#include "databases/SqlConsole.h"

#include "platform/Database.h"
#include "store/ChangeStamp.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <sqlite3.h>

#include <cmath>

namespace SqlConsole {

namespace {

// SQLite calls this while it compiles a statement, so a refused action makes the prepare call fail
// and nothing of that statement runs.
int authorize(void *, int action, const char *, const char *name, const char *, const char *)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        return name && sqlite3_stricmp(name, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

QString notOpen()
{
    return QStringLiteral("The database is not open.");
}

QString cellOf(sqlite3_stmt *st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_BLOB:
        // Stored files are not turned into text: the list and the export
        // would hold every file of the archive.
        return QStringLiteral("<BLOB %1 bytes>").arg(sqlite3_column_bytes(st, column));
    default: {
        // The text call comes first because it may convert the value to UTF-8; the byte count
        // asked for afterwards is that of the converted text.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, column));
    }
    }
}

// Steps a prepared statement to its end; its rows (when it has columns)
// replace those of the result.
bool stepAll(sqlite3 *h, sqlite3_stmt *st, Result &r)
{
    const int n = sqlite3_column_count(st);
    QStringList headings;
    QList<QStringList> rows;
    for (int i = 0; i < n; ++i)
        headings << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << cellOf(st, i);
        rows << row;
    }
    if (rc != SQLITE_DONE) {
        r.error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
    }
    // A statement without columns, such as a plain INSERT, leaves the rows of an earlier SELECT in
    // place; a SELECT that finds nothing replaces them with none.
    if (n > 0) {
        r.headings = headings;
        r.rows = rows;
    }
    return true;
}

} // namespace

// A connection has one authorizer at a time, so guards must not be nested: the end of the inner
// one would lift the refusals of the outer. Extension loading stays switched off afterwards.
Guard::Guard(Database &db) : m_db(db)
{
    if (sqlite3 *h = m_db.handle()) {
        sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_set_authorizer(h, authorize, nullptr);
    }
}

Guard::~Guard()
{
    if (sqlite3 *h = m_db.handle())
        sqlite3_set_authorizer(h, nullptr, nullptr);
}

QStringList tables(Database &db)
{
    QStringList out;
    // The backslash makes the underscore literal. Without it LIKE would accept any character
    // there, and a table named sqlitedata would be left out.
    Statement st = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (st.next())
        out << st.text(0);
    return out;
}

QStringList columns(Database &db, const QString &table)
{
    QStringList out;
    Statement st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    if (!st.isValid() || !st.bind(1, table))
        return out;
    while (st.next())
        out << st.text(0);
    return out;
}

QString quoteIdentifier(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString selectTable(const QString &table)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return QStringLiteral("SELECT * FROM ") + (plain.match(table).hasMatch() ? table : quoteIdentifier(table));
}

// The answer comes from compiling alone; the statement is finalized without being stepped. Empty
// text or a lone comment yields no statement and counts as a query.
bool isQuery(Database &db, const QString &sql, QString *error)
{
    sqlite3 *h = db.handle();
    if (!h) {
        if (error)
            *error = notOpen();
        return false;
    }
    Guard guard(db);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
    }
    // BEGIN and its kind count as queries here; query() refuses to leave
    // a transaction open.
    const bool readOnly = !st || sqlite3_stmt_readonly(st) != 0 || sqlite3_stmt_isexplain(st) != 0;
    sqlite3_finalize(st);
    return readOnly;
}

Result query(Database &db, const QString &sql)
{
    Result r;
    sqlite3 *h = db.handle();
    if (!h) {
        r.error = notOpen();
        return r;
    }
    Guard guard(db);
    // Remembered so that only a transaction begun by this statement is rolled back. BEGIN steps
    // without error, is then found open, and turns ok to false.
    const bool wasInTransaction = db.inTransaction();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        r.error = QString::fromUtf8(sqlite3_errmsg(h));
        return r;
    }
    r.ok = !st || stepAll(h, st, r);
    sqlite3_finalize(st);
    if (!wasInTransaction && db.inTransaction()) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        r.ok = false;
        r.error = QStringLiteral("Transactions are begun and ended by the console itself.");
    }
    return r;
}

Result execute(Database &db, const QString &sql)
{
    Result r;
    sqlite3 *h = db.handle();
    if (!h) {
        r.error = notOpen();
        return r;
    }
    Guard guard(db);
    // BEGIN fails inside an open transaction, so the caller must not hold one.
    if (!db.exec(QStringLiteral("BEGIN"))) {
        r.error = db.errorMessage();
        return r;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char *next = utf8.constData();
    const char *end = next + utf8.size();
    bool ok = true;
    while (ok && next < end) {
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        // Each statement is compiled only after the one before it has run, so CREATE TABLE t(x);
        // INSERT INTO t VALUES(1) works in one text. tail points into utf8, which must outlive the
        // loop.
        if (sqlite3_prepare_v2(h, next, int(end - next), &st, &tail) != SQLITE_OK) {
            r.error = QString::fromUtf8(sqlite3_errmsg(h));
            ok = false;
        } else if (st) {
            ok = stepAll(h, st, r);
        }
        sqlite3_finalize(st);
        if (!tail || tail == next)
            break;
        next = tail;
    }
    if (!ok) {
        // Some errors make SQLite roll back by itself, and a second ROLLBACK would fail. Rows of
        // earlier statements may remain in r, so ok decides.
        if (db.inTransaction())
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return r;
    }
    // The text may have ended the transaction itself, which leaves nothing to commit. A failed
    // COMMIT can leave it open, hence the ROLLBACK once the message is copied.
    if (db.inTransaction() && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        r.error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return r;
    }
    r.ok = true;
    return r;
}

bool showsRows(const Result &result)
{
    return !result.rows.isEmpty() && !result.rows.first().value(0).isEmpty();
}

QString formatMs(double ms)
{
    const QString fixed = QString::number(std::max(ms, 0.0), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = fixed.left(point);
    // Working from the right keeps the remaining positions valid: 1234567 gets a mark at 4, then
    // at 1, giving 1'234'567. Three digits start at 0 and get none.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char('\''));
    return whole + fixed.mid(point);
}

bool isStampColumn(const QString &heading)
{
    for (const char *name : {"Since", "EvTime", "LastUse", "CreateCD"}) {
        if (heading.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString stampText(const QString &cell)
{
    if (cell.isEmpty() || cell == QLatin1String("-1"))
        return QStringLiteral("--");
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    // Only the leading number counts: 12.9abc gives 12.9 and is cut to 12, and 1e5 gives 1 because
    // the pattern knows no exponent.
    const QRegularExpressionMatch m = number.match(cell);
    const double value = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
    const QDateTime when = ChangeStamp::toDateTime(qint64(std::trunc(value)));
    return when.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + when.time().toString(QStringLiteral("HH:mm:ss"));
}

bool writeTsv(const QString &path, const QStringList &headings, const QList<QStringList> &rows, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const int n = int(headings.size());
    auto line = [&](const QStringList &fields) {
        QStringList cells;
        cells.reserve(n);
        // The headings set the width: with three headings, a row of two cells gets an empty third,
        // and a fourth cell is dropped.
        for (int i = 0; i < n; ++i)
            cells << fields.value(i);
        file.write((cells.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    };
    line(headings);
    for (const QStringList &row : rows)
        line(row);
    // A failed write makes commit() fail as well, so the writes above need no check of their own.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace SqlConsole
