// Handlers of the source list that the main window's design binds, with the
// answer an unhandled event gives, until the source list builds them.

#include "mainwindow/Main.h"

bool Main::ListDB_CellBackgroundPaint(ListBox *, QPainter &, int, int)
{
    return false;
}

bool Main::ListDB_CellClick(ListBox *, int, int, int, int)
{
    return false;
}

bool Main::ListDB_CellTextPaint(ListBox *, QPainter &, int, int, int, int)
{
    return false;
}

void Main::ListDB_ExpandRow(ListBox *, int)
{
}

void Main::ListDB_CollapseRow(ListBox *, int)
{
}

void Main::ListDB_DoubleClick(ListBox *)
{
}

void Main::ListDB_Change(ListBox *)
{
}

bool Main::ListDB_KeyDown(ListBox *, const QString &)
{
    return false;
}

void Main::ListDB_CellAction(ListBox *, int, int)
{
}

bool Main::ListDB_DragOverRow(ListBox *, int, int, const QMimeData *, int, int &, int &, int &)
{
    return false;
}

void Main::ListDB_DropObjectOnRow(ListBox *, int, int, const QMimeData *, int, int, int, int)
{
}

void Main::ListDB_Open(ListBox *)
{
}

bool Main::ListDB_DragEnter(ListBox *, const QMimeData *, int)
{
    return false;
}

void Main::ListDB_DragExit(ListBox *, const QMimeData *, int)
{
}

void Main::ListDB_MouseDrag(ListBox *, int, int)
{
}
