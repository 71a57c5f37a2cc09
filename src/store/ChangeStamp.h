#pragma once
// The time of the last change of an archive: the Config row "DBLastChange",
// whole seconds since 1 January 1904, 00:00 local time, in decimal digits.
// Every writer and reader of the stamp uses this one clock.

#include <QDateTime>
#include <QString>

class Database;

namespace ChangeStamp {

// Seconds from 1904-01-01 00:00 to the given local date and time, the
// fraction of the last second dropped.
qint64 seconds(const QDateTime &when);
qint64 now();
QString text(qint64 seconds);
// The local date and time of a stamp.
QDateTime toDateTime(qint64 seconds);

// Writes the stamp into the first "DBLastChange" row of the database, or
// inserts that row when there is none, in a transaction of its own. On a
// failure everything is rolled back, false is returned and *error holds the
// database's message.
bool write(Database &db, qint64 seconds, QString *error = nullptr);

} // namespace ChangeStamp
