// Handlers of the main window's pages, toolbar, menus and layout that its
// design binds, with the answer an unhandled event gives, until the window's
// layout builds them.

#include "mainwindow/Main.h"

void Main::MainPage_Change(QStackedWidget *panel)
{
    Q_UNUSED(panel);
}

void Main::TimerViewKeyDown_Action()
{
}

void Main::TimerOpenWinAddFolder_Action()
{
}

void Main::ButtonAdd_Action(MenuButton *)
{
}

void Main::ButtonDBOption_Action(MenuButton *)
{
}

void Main::ButtonDelete_Action(MenuButton *)
{
}

void Main::ButtonEdit_Action(MenuButton *)
{
}

void Main::ButtonPrint_Action(MenuButton *)
{
}

void Main::ButtonViewDoc_Action(MenuButton *)
{
}

void Main::ButtonViewDoc_ButtonColor(MenuButton *, QColor &)
{
}

void Main::ButtonViewlist_Action(MenuButton *)
{
}

void Main::ButtonViewlist_ButtonColor(MenuButton *, QColor &)
{
}

void Main::ButtonViewTable_Action(MenuButton *)
{
}

void Main::ButtonViewTable_ButtonColor(MenuButton *, QColor &)
{
}

void Main::ButtonViewGrid_Action(MenuButton *)
{
}

void Main::ButtonViewGrid_ButtonColor(MenuButton *, QColor &)
{
}

void Main::ButtonPLeft_Action(MenuButton *)
{
}

void Main::ButtonPRight_Action(MenuButton *)
{
}
