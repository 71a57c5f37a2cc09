// The main window's own state: the movable background and the cover.

#include "mainwindow/Main.h"

void Main::MoveByBackground(bool b)
{
    // Moving the window by its background is the window's layout's work;
    // here the flag is kept.
    if (b == MovableBackground)
        return;
    MovableBackground = b;
}

void Main::SubHideMe(bool show)
{
    Q_UNUSED(show);
}
