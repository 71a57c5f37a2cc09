#pragma once
// Decides whether a file is an archive this program can use and brings an
// older archive up to the current schema, step by step, on a connection of
// its own. A file that is no archive is refused without a byte written.

#include <QString>

#include <functional>
#include <memory>

class QObject;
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

// The same check for a command of the window, which never waits for an
// upgrade inside the command: the call returns once the file has been
// looked at. A file that needs no upgrade has been checked whole by then,
// its failures told and done(result) called, and the call answers true. A
// file being upgraded gets the wait window (ui's showUpgradeWait) and the
// call answers false at once: done(result) follows on the window's thread
// once the upgrade has ended, after the wait window has closed and the
// failures were told (the wait window closes even when context is gone
// first; done is then not called).
bool checkThen(const QString &path, std::shared_ptr<StoreUi> ui, QObject *context,
               std::function<void(const Result &)> done);

} // namespace VersionCheck
