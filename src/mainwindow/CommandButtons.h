#pragma once
// Which of the toolbar's command buttons are enabled, as one value computed
// without a window from everything they depend on: the page shown, the
// document list's current row and selection, the open archive, the stored
// document the entry form edits and a command still running. The toolbar
// sets its buttons from this alone, whichever of these changed.

namespace CommandButtons {

struct Inputs {
    int page = 0;                 // 0 the list, 1 the document view, 2 the entry page
    bool dbOpen = false;          // the archive connection is usable
    int listIndex = -1;           // the list's current (first selected) row
    int selCount = 0;             // selected rows
    bool rowInTrash = false;      // the current row's document is in the trash
    bool recordEdit = false;      // the entry form edits a stored document
    bool commandRunning = false;  // a command on the archive has not ended yet
};

struct States {
    bool add = false;
    bool viewDoc = false;
    bool edit = false;
    bool remove = false;
    bool print = false;
    bool share = false;
    bool dbOption = false;
};

States states(const Inputs &in);

} // namespace CommandButtons
