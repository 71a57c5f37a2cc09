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
