// Handlers of the main window's pages, toolbar, menus and layout that its
// design binds, with the answer an unhandled event gives, until the window's
// layout builds them.

#include "mainwindow/Main.h"

#include "controls/KtSlider.h"
#include "controls/Splitter.h"
#include "mainwindow/MainDesign.h"

#include <QStackedWidget>

void Main::Splitter1_Moved(Splitter *)
{
}

void Main::Splitter1_Finisch(Splitter *)
{
}

void Main::SepListV_Moved(VSplit *)
{
}

void Main::SepListV_Finisch(VSplit *)
{
}

// The drag limits of the separator and its grip.
void Main::Splitter1_Open(Splitter *grip)
{
    grip->setPosMin(180);
    grip->setPosMax(420);
}

void Main::SepListV_Open(VSplit *separator)
{
    separator->setPosMin(180);
    separator->setPosMax(420);
}

