#pragma once
// Looking into another archive file of the database folder without
// touching it: opened read-only (never created, upgraded or written), and
// refused without a word when it is not an archive (its tables Item, Scan
// and DocIndex), damaged or locked.

#include <QString>

namespace OtherArchive {

// True when the archive at path holds at least one document whose search
// text contains the normalised text as one piece (with searchAll, or one of
// whose extracted texts does); "_" in the text stands for any one
// character. The connection is closed before the call returns. False for a missing, unreadable, locked or
// foreign file.
bool hasMatch(const QString &path, const QString &normalisedText, bool searchAll);

// How long a locked file is waited for before it counts as unreadable.
inline constexpr int BusyWaitMs = 200;

} // namespace OtherArchive
