// Handlers of the main window's pages, toolbar, menus and layout that its
// design binds, with the answer an unhandled event gives, until the window's
// layout builds them.

#include "mainwindow/Main.h"

#include "controls/KtSlider.h"
#include "controls/Splitter.h"
#include "mainwindow/MainDesign.h"

#include <QStackedWidget>

void Main::TimerViewKeyDown_Action()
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
    SubRemoveCurrent();
}

void Main::ButtonEdit_Action(MenuButton *)
{
}

void Main::ButtonPLeft_Action(MenuButton *)
{
}

void Main::ButtonPRight_Action(MenuButton *)
{
}
