#pragma once
// What the main window's commands on documents share: the selected
// documents, a database command run under the busy cursor with its failure
// shown, and the list page brought back.

#include "app/KtMsgDialog.h"
#include "app/DocumentId.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "store/StoreText.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QStackedWidget>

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
inline QList<qint64> selected(const Main &m)
{
    return m.SubSelectedIDs();
}

// Runs a command of DocumentCommands (given the connection it writes
// through) under the busy cursor, aside from the window's thread on a large
// archive (Main::writeAside); when it did not commit, shows the one error
// dialog of the command: that the archive's file is gone, or that it may
// not be written to, as filing tells them; a write the disk refused with
// its cause in the system's words, the path and that nothing was lost;
// else the database's message.
template <typename Command>
auto reported(Main &m, Command &&command)
{
    decltype(command(m.db)) outcome;
    Main::WriteCodes codes;
    {
        BusyCursor busy;
        codes = m.writeAside([&](Database &db) { outcome = command(db); });
    }
    if (outcome.committed)
        return outcome;
    if (m.databases()->SubArchiveGone())
        return outcome;
    if (const QString readOnly = StoreText::readOnlyExplanationFor(m.db.path()); !readOnly.isEmpty())
        KtMsgDialog::Error(StoreText::readOnlyText(), readOnly);
    else if (StoreText::isWriteFailure(codes.error))
        KtMsgDialog::Error(Languages::Cons_Error(),
                           StoreText::writeFailureExplanation(m.db.path(), codes.error, outcome.error, codes.system,
                                                              StoreText::Unchanged::Database));
    else
        KtMsgDialog::Error(Languages::Cons_Error(), outcome.error);
    return outcome;
}

// The page the main page panel shows: 0 the list, 1 the document view, 2
// the entry form.
inline int page(const Main &m)
{
    return m.MainPage ? m.MainPage->currentIndex() : 0;
}

// Shows the list page unless it is shown.
inline void showListPage(Main &m)
{
    if (m.MainPage && m.MainPage->currentIndex() != 0)
        m.MainPage->setCurrentIndex(0);
}

} // namespace CommandRun
