#pragma once
// What the main window's commands on documents share: the selected
// documents, a database command run under the busy cursor with its failure
// shown, and the list page brought back.

#include "app/KtMsgDialog.h"
#include "app/DocumentId.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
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

// Runs a command of DocumentCommands under the busy cursor; when it did not
// commit, shows the one error dialog of the command with the database's
// message (or the message that the archive's file is gone).
template <typename Command>
auto reported(Command &&command)
{
    auto outcome = [&]() {
        BusyCursor busy;
        return command();
    }();
    // An archive whose file is gone is told as such, not by SQLite's words.
    if (!outcome.committed) {
        Main *window = Main::instance();
        if (!window || !window->SubArchiveGone())
            KtMsgDialog::Error(Languages::Cons_Error(), outcome.error);
    }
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
