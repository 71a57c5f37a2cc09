#pragma once
// The rules of the synchronisation window that need no window: which chosen
// file may be synchronised, which direction is proposed from the change
// stamps and counts of both archives, what the direction arrow does, and how
// each state looks.

#include <QString>

#include <optional>

namespace SyncStates {

// The window's state and direction (WinSync::SyncDir).
enum State : int {
    UpToDate = 0,          // same stamp, similar counts: nothing to do
    LocalToSelected = 1,   // the open archive is the source
    SelectedToLocal = 2,   // the chosen file is the source
    Done = 3,              // mirrored
    Failed = 4,            // the mirror failed
    AskDirection = 5       // the two differ too much: the user chooses
};

// Whether a file chosen for synchronisation goes on to the version check:
// it exists, is no folder, and its name holds ".vellumrydb" in any case.
bool acceptsChosenFile(const QString &path);

// Whether two counts are alike: the smaller is at least nine tenths of the
// larger, and neither is 0. (The same as the whole percentage of the smaller
// over the larger being 90 or more.)
bool countsAlike(qint64 one, qint64 other);

// The proposal from the change stamps (seconds; nothing when an archive has
// none) and the counts of documents and pages of the open archive (a, b)
// and of the chosen one (c, d): the later stamp's side is the source, equal
// stamps are up to date, a missing stamp proposes the open archive; counts
// that are not alike ask the user whatever the stamps say.
State decide(std::optional<qint64> stamp1, std::optional<qint64> stamp2, qint64 a, qint64 b, qint64 c,
             qint64 d);

// A click on the direction arrow: 1 becomes 2, 2 and 5 become 1, the others
// stay.
int afterArrow(int state);

// How the window shows a state.
struct Look
{
    int info = 0;               // which WinSync.Cons_SyncInfo<n> text LabelInfo shows
    bool okCaption = false;     // ButtonSync reads "OK" (else WinSync.Cons_Sync)
    bool syncEnabled = true;    // ButtonSync enabled
    bool cancelVisible = true;  // ButtonCancel shown
    bool deleteEnabled = true;  // CheckSyncDel enabled
    bool clearDelete = false;   // CheckSyncDel unticked on entering the state
    bool errorLook = false;     // LabelInfo centred, red and bold, with the error text
    const char *picture = "";   // the arrow's picture ("" for none)
};
// The look of states 0 to 5; nothing for any other value.
std::optional<Look> look(int state);

// LabelInfo's text in the failed state: the explanation, two line breaks,
// and the destination's message between "<< " and " >>".
QString errorText(const QString &explanation, const QString &message);

} // namespace SyncStates
