// The border between the left column and the pages, dragged on the
// separator or on its grip in the bottom bar, and the window frame the
// settings remember between runs.

#include "mainwindow/Main.h"

#include "controls/Splitter.h"
#include "doclist/KtListBox.h"
#include "mainwindow/FrameMemory.h"

void Main::Splitter1_Open(Splitter *grip)
{
    grip->setPosMin(FrameMemory::DragMin);
    grip->setPosMax(FrameMemory::DragMax);
}

void Main::SepListV_Open(VSplit *separator)
{
    separator->setPosMin(FrameMemory::DragMin);
    separator->setPosMax(FrameMemory::DragMax);
}

// Each drag step: the dragged control has moved itself; the other follows,
// the list measures its columns again at its next paint, and the window is
// laid out anew. The release does the same but the measuring.
void Main::Splitter1_Moved(Splitter *grip)
{
    SepListV->move(grip->x() + FrameMemory::GripOffset, SepListV->y());
    KtListItems->NewWidth = true;
    SubResize();
}

void Main::Splitter1_Finisch(Splitter *grip)
{
    SepListV->move(grip->x() + FrameMemory::GripOffset, SepListV->y());
    SubResize();
}

void Main::SepListV_Moved(VSplit *separator)
{
    Splitter1->move(separator->x() - FrameMemory::GripOffset, Splitter1->y());
    KtListItems->NewWidth = true;
    SubResize();
}

void Main::SepListV_Finisch(VSplit *separator)
{
    Splitter1->move(separator->x() - FrameMemory::GripOffset, Splitter1->y());
    SubResize();
}

void Main::SubSetSeparator(int left)
{
    const int s = FrameMemory::restoredSeparator(left);
    SepListV->move(s, SepListV->y());
    Splitter1->move(s - FrameMemory::GripOffset, Splitter1->y());
}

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
