#pragma once
// What the commands on documents share: the selected documents, a
// database command run aside with its failure shown, and the list page
// brought back.

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "commands/CommandsPart.h"
#include "store/ChangeStamp.h"
#include "store/StoreText.h"
#include "store/WriteAside.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <type_traits>

namespace CommandRun {

// The documents selected in the main window's list, top to bottom.
inline QList<qint64> selected(const CommandsPart &m)
{
    return m.SubSelectedIDs();
}

// The one error dialog of a command that did not commit: that the
// archive's file is gone, or that it may not be written to, as filing
// tells them; a write the disk refused or a disk that failed with its cause
// (StoreText::causeOf), the path, what to do and that nothing was lost;
// else the database's message.
inline void tellFailure(CommandsPart &m, const QString &error, const WriteAside::Codes &codes)
{
    const Database &db = m.state().db;
    if (m.links().archiveGone())
        return;
    if (const QString readOnly = StoreText::readOnlyExplanationFor(db.path()); !readOnly.isEmpty())
        KtMsgDialog::Error(StoreText::readOnlyText(), readOnly);
    else if (StoreText::isWriteFailure(codes.error, codes.system, db.path()))
        KtMsgDialog::Error(Languages::Cons_Error(),
                           StoreText::writeFailureExplanation(db.path(), codes.error, error, codes.system,
                                                              StoreText::Unchanged::Database));
    else
        KtMsgDialog::Error(Languages::Cons_Error(), error);
}

// Runs a command of DocumentCommands (given the connection it writes
// through, holding what it needs by value), aside from the window's thread
// on a large archive (the writeAside link). Once it has committed, the same
// connection writes the archive's change stamp: written on the window's
// thread, the stamp's commit would wait there until a pass of the list's
// reader over every document lets go of the file. When it did not commit,
// tells why (tellFailure). Then done(outcome, stamped) on the window's
// thread, stamped true when the stamp was written with it (see changed).
template <typename Command, typename Done>
void reported(CommandsPart &m, Command command, Done done)
{
    using Outcome = std::decay_t<std::invoke_result_t<Command &, Database &>>;
    struct Written
    {
        Outcome outcome;
        bool stamped = false;
    };
    WriteAside::through(
        m.links().writeAside,
        [command = std::move(command)](Database &to) mutable {
            Written w;
            w.outcome = command(to);
            if (w.outcome.committed)
                w.stamped = ChangeStamp::write(to, ChangeStamp::now());
            return w;
        },
        [part = &m, done = std::move(done)](const Written &w, const WriteAside::Codes &codes) mutable {
            if (!w.outcome.committed)
                tellFailure(*part, w.outcome.error, codes);
            done(w.outcome, w.stamped);
        });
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
