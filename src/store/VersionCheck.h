#pragma once
// Decides whether a file is an archive this program can use and brings an
// older archive up to the current schema, step by step, on a connection of
// its own. A file that is no archive is refused without a byte written.

#include <QString>

#include <functional>

class StoreUi;

namespace VersionCheck {

// "4.0.2" → 402, "4.1" → 410, "5.4.0" → 540, "4.10" → 500.
int versionNumber(const QString &text);

struct Result
{
    bool usable = false;        // the file may be used
    bool converted = false;     // the 3.0 layout was converted
    bool upgraded = false;      // at least one step ran
    bool searchRebuilt = false; // a step rebuilt the search text
    bool stepFailed = false;    // the conversion or an upgrade step failed
    int failureCode = 0;        // then: the database's error code (SQLITE_FULL on a full disk)
    bool notUpgraded = false;   // an older archive in a file that may not be written: nothing was tried
    bool busy = false;          // another program holds the file (locked): nothing could be read
};

// Runs on the check's thread before each upgrade step with the step's
// number (tests: a step made slow).
inline std::function<void(int)> stepStarting;

// Checks the file and upgrades it in place. Refuses (usable false) a
// missing file, a file that cannot be opened, one that is not an archive,
// and one whose conversion or upgrade step failed (the failure is shown
// through ui and that step is rolled back, leaving the file at its last
// complete version). An older archive whose file or folder may not be
// written is not upgraded and nothing is shown (notUpgraded): it is usable
// as it is when it holds every column the program reads (its search texts
// and extracted texts then stay in their older form), refused otherwise
// (the 3.0 layout, a layout without the second date or the keywords).
// With a ui the check runs behind the window (platform/Behind.h) while the
// calling thread waits, handing nothing to the window until the file is
// being upgraded; then it shows the wait window (ui's showUpgradeWait) and
// waits through it for the whole upgrade (ui's waitUpgrade, or yielding to
// a ui without it). It tells the failures and returns when the check has
// ended.
Result check(const QString &path, StoreUi *ui);

} // namespace VersionCheck
