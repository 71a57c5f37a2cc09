// Handlers of the main window's pages, toolbar, menus and layout that its
// design binds, with the answer an unhandled event gives, until the window's
// layout builds them.

#include "mainwindow/Main.h"

#include "controls/KtSlider.h"
#include "controls/Splitter.h"
#include "mainwindow/MainDesign.h"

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

void Main::SliderSizeM2_ValueChanged(KtSlider *, qint64)
{
}

void Main::SliderSizeM2_ActiveColor(KtSlider *, QColor &)
{
}

void Main::SliderSizeM1_ValueChanged(KtSlider *, qint64)
{
}

void Main::SliderSizeM1_ActiveColor(KtSlider *, QColor &)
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

// The grid slider takes turns with the table slider in one place.
void Main::SliderSizeM2_Open(KtSlider *slider)
{
    const MainDesign::Control *m1 = MainDesign::control(QStringLiteral("SliderSizeM1"));
    slider->move(m1->rect.topLeft());
}
