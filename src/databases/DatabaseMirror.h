#pragma once
// Makes one archive (the destination) follow another (the source): its
// documents, their pages and files, their extracted texts, the books and the
// change stamp. The source is only read; every write goes to the
// destination inside one transaction, committed when every write succeeded
// and rolled back otherwise.
//
// Rows are paired by key: documents by ID, pages and text rows by rowid,
// books by ID. A destination row is rewritten when a compared column
// differs (texts without regard to letter case, blobs byte for byte), a
// missing one is inserted with the source's key, and with deleteMissing the
// documents, pages and text rows the source lacks are deleted. Books are
// always rewritten and never deleted; their colour stays.
//
// Keys read from either file are bound to prepared statements, never put
// into SQL text. A deletion is made only after the source answered that it
// lacks the row: a source that cannot be read keeps every row and fails the
// run.

#include <QDateTime>
#include <QString>

#include <functional>

class Database;

namespace DatabaseMirror {

enum class Failure {
    None,
    NotConnected,   // source or destination is not open
    NotArchive,     // source or destination lacks the archive's tables
    Write,          // a write of the destination failed
    SourceRead,     // the source could not be read while deciding a deletion
    Commit          // the transaction could not be begun or committed
};

struct Result
{
    bool ok = true;
    Failure failure = Failure::None;
    // The message of the database that failed (the destination's for a
    // write; with several failed writes, the last one's).
    QString message;
    // Its error code and the system's error number behind it (Database::
    // systemErrorCode), for a write or commit of the destination.
    int code = 0;
    int systemCode = 0;
};

struct Hooks
{
    // One progress step for each document and page row passed, by the
    // mirroring and by the deletion passes.
    std::function<void()> step;
    // Called at the end of every pass of every row loop.
    std::function<void()> yield;
};

// The refusal of a side that is not connected: db closed (its message, or
// SQLite's "unable to open database file" when it has none), or no database
// at all (null: no archive is open). Nothing is written.
Result notConnected(const Database *db);

// start: inserted documents without a filing date get it, without a
// document date its day.
Result run(Database &source, Database &destination, bool deleteMissing, const Hooks &hooks = {},
           const QDateTime &start = QDateTime::currentDateTime());

} // namespace DatabaseMirror
