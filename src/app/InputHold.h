#pragma once
// The user's input while the window waits for work it must not be disturbed
// in (a write on the archive that runs aside): nothing typed is dropped, and
// nothing acts before the wait has ended.
//
// While a hold lives, every key the user types (its press and release, a
// shortcut it matched, the text an input method committed) is kept in
// order; pointer input (clicks, moves, the wheel, context menus) and drops
// are not taken, as under a modal wait. Once the last hold has ended, the
// kept keys reach, one after the other and in the order typed, the control
// that has the focus by then (a shortcut its own action), each in a turn of
// the event loop of its own: a key that starts a wait again (Return on a
// command) keeps the rest until that wait has ended too, and a key that
// opens a dialog leaves the rest to the dialog's fields. Keys typed while
// kept keys are still being given come after them.
//
// Holds nest: any number may live at once, on the window's thread.

#include <functional>

class QObject;

class InputHold
{
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

    // A hold lives now.
    static bool holding();
    // Keys typed and not yet given (during a hold, or waiting for their turn
    // after it).
    static int keysKept();
    // Calls call on the window's thread once no hold lives and every kept
    // key has been given: at once when that is so now, else in a turn of
    // the event loop of its own afterwards (nothing if context is gone
    // first). For what the user must see and answer, such as a dialog: during a
    // hold it could take neither a click nor a key.
    static void whenFree(QObject *context, std::function<void()> call);
};
