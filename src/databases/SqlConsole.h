#pragma once
// The engine of the maintenance console: the tables and columns of the
// open archive, running a query into rows of text, running a writing
// statement inside a transaction, and the console's text forms (elapsed
// time, stamp columns, the tab-separated export).
//
// While a console statement is prepared and run, an authorizer refuses
// ATTACH and DETACH (which could create or reach files anywhere) and the
// loading of extensions; it is removed again when the statement is done.

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace SqlConsole {

// Installs the console's authorizer on the connection for its lifetime.
class Guard
{
public:
    explicit Guard(Database &db);
    ~Guard();
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    Database &m_db;
};

struct Result
{
    bool ok = false;        // prepared and stepped to its end
    QString error;          // the database's message when not ok
    QStringList headings;   // the result's column names
    QList<QStringList> rows;
};

// The archive's own tables (not SQLite's), in the order they were made.
QStringList tables(Database &db);
// The column names of a table, in declared order; empty when it has none.
QStringList columns(Database &db, const QString &table);

// A name as an SQL identifier: in double quotes, quotes inside doubled.
QString quoteIdentifier(const QString &name);
// "SELECT * FROM " and the table; the name stands quoted only where it
// must be (it is not a plain identifier), so the line runs as shown.
QString selectTable(const QString &table);

// True when the first statement of the text writes nothing (a query);
// false also when it cannot be prepared (error then holds the message).
bool isQuery(Database &db, const QString &sql, QString *error = nullptr);

// Runs the first statement of the text and reads all its rows as text
// (NULL as ""; a BLOB as "<BLOB n bytes>"). A statement that would leave a
// transaction open is rolled back and reported.
Result query(Database &db, const QString &sql);

// Runs the text (one or more statements) in a transaction of its own,
// collecting the rows of its last statement that returns any; on the
// first failure everything is rolled back and error holds the database's
// message.
Result execute(Database &db, const QString &sql);

// The console shows a result's rows only when the first value of its
// first row is not empty.
bool showsRows(const Result &result);

// Milliseconds with two decimals and "'" between thousands: "1'234.50".
QString formatMs(double ms);

// Columns that hold change stamps: "Since", "EvTime", "LastUse",
// "CreateCD", letter case ignored.
bool isStampColumn(const QString &heading);
// A stamp cell as shown: "--" for "-1" and "", otherwise the seconds the
// text begins with (0 when none) as a local date and time
// "yyyy-MM-dd HH:mm:ss".
QString stampText(const QString &cell);

// Writes the headings and the rows as tab-separated UTF-8 lines, each
// ended by a line feed; the file is replaced only once complete. false
// with the file system's message in *error on failure.
bool writeTsv(const QString &path, const QStringList &headings, const QList<QStringList> &rows,
              QString *error = nullptr);

} // namespace SqlConsole
