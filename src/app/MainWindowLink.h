#pragma once
// How the shared services below the main window reach it without knowing its
// class: the application object hands documents over to it, the message
// dialogs and floating windows cover it, and windows are placed over it.
// The main window links itself here when it is built and unlinks when it
// goes; until then every call finds no main window and does nothing. Tests
// link a window of their own.

#include <QStringList>

#include <functional>

class QEvent;
class QWidget;

namespace MainWindowLink {

struct Hooks
{
    // Covers the main window while a dialog or a floating window shows
    // (false uncovers it).
    std::function<void(bool show)> hideMe;
    // Puts documents handed over by the system into the entry form: a new
    // entry when the form is not the page shown, and the form marked changed.
    std::function<void(const QStringList &files)> addDocuments;
};

// Links the window with its hooks, replacing any window linked before.
void link(QWidget *window, Hooks hooks);
// Unlinks the window when it is the one linked; any other call does nothing.
void unlink(const QWidget *window);

// The linked main window, or null.
QWidget *window();
// Covers (or uncovers) the main window; nothing without one.
void hideMe(bool show);
// For a floating window's changeEvent: when the event is the window's
// activation, the main window is covered. Other events do nothing.
void coverWhenActivated(const QWidget *window, const QEvent *event);
// Hands the documents to the main window's entry form. False, and nothing
// done, when no main window takes them.
bool addDocuments(const QStringList &files);

} // namespace MainWindowLink
