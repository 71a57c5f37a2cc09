#pragma once
// The other archive files of the database folder: which of them the menus
// offer, and whether one holds documents matching a search text. A probed
// file is only read: opened read-only (never created, upgraded or
// written), and a missing, locked, damaged or foreign file is no hit.

#include <QString>
#include <QStringList>

namespace OtherDatabases {

// The names of the folder's archive files (the name ends in ".vellumrydb",
// letter case ignored), in name order as a file manager lists them, without the open one
// (openFileName, compared exactly) and without hidden or unusable names.
QStringList list(const QString &folder, const QString &openFileName);

// True when the archive at path holds a document whose search text (with
// searchAll also: one of whose extracted texts) contains the normalised
// text as one piece. "_" and "%" keep their LIKE meaning. The connection
// is closed before the call returns, on every path.
bool hasHits(const QString &path, const QString &normalisedText, bool searchAll);

// How long a locked file is waited for before it counts as no hit.
inline constexpr int BusyWaitMs = 200;

} // namespace OtherDatabases
