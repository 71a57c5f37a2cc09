#pragma once
// What the main window's controls become when its page panel shows another
// page (0 the list page, 1 the document view page, 2 the entry page), as
// one value computed without a window. An unset optional leaves that
// control as it was. The toolbar's command buttons are CommandButtons'.

#include <array>
#include <optional>

namespace PageSwitch {

struct Inputs {
    int page = 0;
    int displayMode = 0;          // the list's view mode, 0..2
    int listIndex = -1;           // the list's current row
    int selCount = 0;             // selected rows
    bool recordEdit = false;      // the entry form edits a stored document
    std::array<bool, 4> previewModes{}; // picture mode per list view mode, then the document view page
};

enum class Timer { Unchanged, Off, Repeating };

struct States {
    std::optional<int> selectView;      // the view switch to mark (-1: none)
    std::optional<bool> slider1Shown, slider2Shown;
    std::optional<bool> listEnabled, previewEnabled, previewPicture;
    std::optional<bool> statusShown;    // unset on the list page: the totals decide
    std::optional<bool> dataAnalysis;
    bool readPreview = false;           // the preview shows the current row again
    bool leaveEntry = false;            // the entry form's work ends
    bool renewFieldMemo = false;        // … and its memo of typed values goes
    bool scrollEntryTop = false;
    bool focusList = false;
    bool parkWebView = false;           // hidden, disabled, moved off to the left
    bool showTotals = false;            // the status line is written again
    Timer scanTimer = Timer::Unchanged;
    bool viewKeyTimer = false;          // runs on pages 1 and 2, stopped on 0
};

States states(const Inputs &in);

} // namespace PageSwitch
