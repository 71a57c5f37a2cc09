// The window frame the settings remember between runs.

#include "mainwindow/Main.h"

void Main::SubWinReadFrame()
{
    state.WinLeftMemo = x();
    state.WinTopMemo = y();
    state.WinWidthMemo = width();
    state.WinHeightMemo = height();
}

void Main::SubResizeToMemo()
{
    move(state.WinLeftMemo, state.WinTopMemo);
    resize(state.WinWidthMemo, state.WinHeightMemo);
}
