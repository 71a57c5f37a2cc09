// What the main window holds of the date picker: its one picker, shared by
// the entry form's date fields.

#include "mainwindow/Main.h"

#include "datepicker/KtCalender.h"

KtCalender *Main::makeKtCalender1()
{
    // Placed on the window itself, not inside a page; focusable by click and
    // by PopUp, never by Tab. The settings reader sets FirstDayOfWeek.
    auto *picker = new KtCalender(this);
    picker->setObjectName(QStringLiteral("KtCalender1"));
    picker->setGeometry(144, 492, KtCalender::DesignWidth, KtCalender::DesignHeight);
    picker->setFocusPolicy(Qt::ClickFocus);
    picker->alphaValue = 40;
    picker->FirstDayOfWeek = 0;
    picker->hide();
    return picker;
}
