// Handlers of the entry form, the filing and the page list that the main
// window's design binds, with the answer an unhandled event gives, until
// those parts build them.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/KtCheckBox.h"
#include "texts/SharedTexts.h"

#include <QStackedWidget>

// ---- the page list

bool Main::ListScan_CellBackgroundPaint(ListBox *, QPainter &, int, int)
{
    return false;
}

void Main::ListScan_Change(ListBox *)
{
}

void Main::ListScan_CellAction(ListBox *, int, int)
{
}

bool Main::ListScan_KeyDown(ListBox *, const QString &)
{
    return false;
}

bool Main::ListScan_CellTextPaint(ListBox *, QPainter &, int, int, int, int)
{
    return false;
}

void Main::ListScan_GotFocus(ListBox *)
{
}

bool Main::ListScan_ConstructContextualMenu(ListBox *, QMenu *, int, int)
{
    return false;
}

bool Main::ListScan_ContextualMenuAction(ListBox *, QAction *)
{
    return false;
}

bool Main::ListScan_DragReorderRows(ListBox *, int, int)
{
    return false;
}

void Main::ListScan_MouseMove(ListBox *, int, int)
{
}

void Main::ListScan_MouseExit(ListBox *)
{
}

bool Main::ListScan_CellClick(ListBox *, int, int, int, int)
{
    return false;
}

void Main::ListScan_CellLostFocus(ListBox *, int, int)
{
}

void Main::ListScan_DoubleClick(ListBox *)
{
}

void Main::ButtonAddScan_Action(PushButton *)
{
}

void Main::CanvasPicImport_Paint(ControlCanvas *, QPainter &)
{
}

void Main::ButtonDataInfo_Action(MenuButton *)
{
}

void Main::ButtonScanFolder_Action(MenuButton *)
{
}

void Main::KtCheckNoFile_Action(KtCheckBox *)
{
}

// ---- the save area

void Main::TimerScan_Action()
{
}

// ---- filing, the least the entry form needs until filing builds it

bool Main::SubCheckBeforeAdd()
{
    return true;
}

bool Main::SubAddToDB()
{
    return false;
}

bool Main::SubSaveToDB()
{
    return false;
}

void Main::SubClearInputFields(bool)
{
    DataNotSaved = false;
}

void Main::SubAddCancel()
{
    if (DataNotSaved && KtMsgDialog::Ask(Languages::Cons_CancelAdd(), Languages::Cons_CancelAddMsg()) != QLatin1String("no"))
        return;
    RecordGroup = false;
    DataNotSaved = false;
    if (KtCheckNoFile)
        KtCheckNoFile->setValue(false);
    MainPage->setCurrentIndex(0);
}
