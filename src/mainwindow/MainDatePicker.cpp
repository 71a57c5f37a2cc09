// What the main window holds of the date picker: its one picker, shared by
// the entry form's date fields.

#include "mainwindow/Main.h"

#include "datepicker/KtCalender.h"

KtCalender *Main::makeKtCalender1()
{
    // Placed on the window itself, not inside a page; focusable by click and
    // by PopUp, never by Tab. The settings reader sets state.FirstDayOfWeek.
    auto *picker = designed(new KtCalender);
    picker->setFocusPolicy(Qt::ClickFocus);
    picker->alphaValue = 40;
    picker->arrowPos = 0;
    picker->FirstDayOfWeek = 0;
    picker->isOver = false;
    picker->Month.clear();
    picker->MouseOver = nullptr;
    picker->myClose = false;
    picker->SelDay = 0;
    picker->SelYear = 0;
    picker->Tag = 0;
    return picker;
}
