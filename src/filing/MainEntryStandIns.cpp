// Handlers of the entry form, the filing and the page list that the main
// window's design binds, with the answer an unhandled event gives, until
// those parts build them.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/KtCheckBox.h"
#include "texts/SharedTexts.h"

#include <QStackedWidget>

// ---- the form

void Main::KtSearchResult1_ItemSelected(KtSearchResult *, const QString &, bool)
{
}

void Main::KtSearchResult1_Tab(KtSearchResult *)
{
}

void Main::KtSearchResult1_LostFocus(KtSearchResult *)
{
}

bool Main::KtSearchResult1_KeyDown(KtSearchResult *, const QString &)
{
    return false;
}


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

void Main::SwitchDataAnalysis_ActiveColor(KtSwitch *, QColor &)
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
