#pragma once
// What the windows show about an archive file beside its name: its schema
// version, its size, how many documents and stored pages it holds and the
// time of its last change. The synchronisation window and the database page
// of the preferences both read them from here.
//
// Every reader takes a connection that may be closed; a closed connection
// gives the reader's "not available" value, never an error.

#include <QString>

#include <optional>

class Database;

namespace DatabaseInfo {

// The Config row "DBVersion"; the SQLite library's version when the row is
// missing or empty; "-" for a closed connection.
QString SubDBVersion(Database &db);

// Documents (Item rows with an ID above 0) and stored pages and files
// (Scan rows with an ItemID above 0); 0 when there are none or the count
// cannot be read.
qint64 totalItems(Database &db);
qint64 totalDoc(Database &db);
// The counts as the synchronisation window writes them: decimal digits
// without grouping, the empty text for 0. (The preferences write "0".)
QString countText(qint64 count);
QString SubTotalItems(Database &db);
QString SubTotalDoc(Database &db);

// A size in bytes with its decimal unit: "999 Bytes", "1.5 KB", "1000.0 MB",
// "2.5 GB" (powers of 1000, one decimal, rounded to the nearest tenth). The
// separator is the system's decimal separator unless one is given.
QString SubFileSize(qint64 bytes, const QString &decimalSeparator = QString());

// The change stamp of the archive in whole seconds (see ChangeStamp);
// nothing when the row is missing or empty, or the connection is closed.
std::optional<qint64> SubLastChange(Database &db);

} // namespace DatabaseInfo
