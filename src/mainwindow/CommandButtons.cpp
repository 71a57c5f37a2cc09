#include "mainwindow/CommandButtons.h"

namespace CommandButtons {

States states(const Inputs &in)
{
    States s;
    // While a command runs, none starts another.
    if (in.commandRunning)
        return s;
    if (in.page == 2) {
        // The entry page: the only document at hand is the one edited; the
        // list's selection behind the page is not.
        s.remove = in.recordEdit;
        s.dbOption = !in.recordEdit;
        return s;
    }
    // The list page: the view and the edit need exactly one document. The
    // document view page shows the current row's document, whatever else
    // is selected around it: View and Edit act on that one. The archive's
    // menu is the list page's.
    s.viewDoc = in.listIndex >= 0 && (in.page == 1 || in.selCount == 1);
    s.dbOption = in.page != 1;
    s.add = in.dbOpen;
    s.edit = s.viewDoc && !in.rowInTrash;
    s.remove = s.print = s.share = in.listIndex >= 0;
    return s;
}

} // namespace CommandButtons
