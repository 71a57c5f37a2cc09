#pragma once
// What the commands on documents share: the selected documents, a
// database command run under the busy cursor with its failure shown, and
// the list page brought back.

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "commands/CommandsPart.h"
#include "store/ChangeStamp.h"
#include "store/StoreText.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>

namespace CommandRun {

// The busy cursor for the life of the object.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The documents selected in the main window's list, top to bottom.
inline QList<qint64> selected(const CommandsPart &m)
{
    return m.SubSelectedIDs();
}

// Runs a command of DocumentCommands (given the connection it writes
// through) under the busy cursor, aside from the window's thread on a large
// archive (the writeAside link). Once it has committed, the same connection
// writes the archive's change stamp (*stamped true when it did; see
// changed): written on the window's thread, the stamp's commit would wait
// there until a pass of the list's reader over every document lets go of
// the file. When it did not commit, shows the one error
// dialog of the command: that the archive's file is gone, or that it may
// not be written to, as filing tells them; a write the disk refused or a
// disk that failed with its cause (StoreText::causeOf), the path, what to do
// and that nothing was lost; else the database's message.
template <typename Command>
auto reported(CommandsPart &m, Command &&command, bool *stamped)
{
    Database &db = m.state().db;
    decltype(command(db)) outcome;
    CommandsPart::WriteCodes codes;
    *stamped = false;
    {
        BusyCursor busy;
        codes = m.links().writeAside([&](Database &to) {
            outcome = command(to);
            if (outcome.committed)
                *stamped = ChangeStamp::write(to, ChangeStamp::now());
        });
    }
    if (outcome.committed)
        return outcome;
    if (m.links().archiveGone())
        return outcome;
    if (const QString readOnly = StoreText::readOnlyExplanationFor(db.path()); !readOnly.isEmpty())
        KtMsgDialog::Error(StoreText::readOnlyText(), readOnly);
    else if (StoreText::isWriteFailure(codes.error, codes.system, db.path()))
        KtMsgDialog::Error(Languages::Cons_Error(),
                           StoreText::writeFailureExplanation(db.path(), codes.error, outcome.error, codes.system,
                                                              StoreText::Unchanged::Database));
    else
        KtMsgDialog::Error(Languages::Cons_Error(), outcome.error);
    return outcome;
}

// What follows a committed command: the change stamp written when reported
// did not write it, and the steps that follow the stamp.
inline void changed(CommandsPart &m, bool stamped)
{
    if (stamped)
        m.links().archiveStamped();
    else
        m.links().archiveChanged();
}

// The page the main page panel shows: 0 the list, 1 the document view, 2
// the entry form.
inline int page(const CommandsPart &m)
{
    return m.links().page();
}

// Shows the list page unless it is shown.
inline void showListPage(CommandsPart &m)
{
    if (m.links().page() != 0)
        m.links().showPage(0);
}

} // namespace CommandRun
