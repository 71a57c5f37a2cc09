// Handlers of the entry form, the filing and the page list that the main
// window's design binds, with the answer an unhandled event gives, until
// those parts build them.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/KtCheckBox.h"
#include "texts/SharedTexts.h"

#include <QStackedWidget>

// ---- the form

void Main::FieldDate_LostFocus(ComboBox *)
{
}

void Main::FieldDate_GotFocus(ComboBox *)
{
}

bool Main::FieldDate_KeyDown(ComboBox *, const QString &)
{
    return false;
}

void Main::FieldDate_TextChanged(ComboBox *)
{
}

bool Main::FieldDate_MouseDown(ComboBox *, int, int)
{
    return false;
}

void Main::FieldReference_GotFocus(TextField *)
{
}

void Main::FieldReference_LostFocus(TextField *)
{
}

bool Main::FieldReference_KeyDown(TextField *, const QString &)
{
    return false;
}

void Main::FieldReference_TextChange(TextField *)
{
}

void Main::FieldCompany_GotFocus(TextField *)
{
}

bool Main::FieldCompany_KeyDown(TextField *, const QString &)
{
    return false;
}

void Main::FieldCompany_LostFocus(TextField *)
{
}

void Main::FieldCompany_TextChange(TextField *)
{
}

void Main::FieldCategory_GotFocus(ComboBox *)
{
}

bool Main::FieldCategory_KeyDown(ComboBox *, const QString &)
{
    return false;
}

void Main::FieldCategory_LostFocus(ComboBox *)
{
}

void Main::FieldCategory_TextChanged(ComboBox *)
{
}

bool Main::FieldCategory_MouseDown(ComboBox *, int, int)
{
    return false;
}

void Main::FieldDateContract_LostFocus(ComboBox *)
{
}

void Main::FieldDateContract_GotFocus(ComboBox *)
{
}

bool Main::FieldDateContract_KeyDown(ComboBox *, const QString &)
{
    return false;
}

void Main::FieldDateContract_TextChanged(ComboBox *)
{
}

bool Main::FieldDateContract_MouseDown(ComboBox *, int, int)
{
    return false;
}

void Main::TextAreaDetail_GotFocus(TextArea *)
{
}

void Main::TextAreaDetail_LostFocus(TextArea *)
{
}

bool Main::TextAreaDetail_KeyDown(TextArea *, const QString &)
{
    return false;
}

void Main::DateContractOK_Paint(ControlCanvas *, QPainter &)
{
}

void Main::DateInvoiceOK_Paint(ControlCanvas *, QPainter &)
{
}

void Main::KtTags1_Resizing(KtTags *)
{
}

void Main::KtTags1_GotFocus(KtTags *)
{
}

void Main::KtTags1_TextChange(KtTags *, const QString &)
{
}

bool Main::KtTags1_KeyDown(KtTags *, const QString &)
{
    return false;
}

void Main::KtTags1_ContextualMenu(KtTags *)
{
}

void Main::KtTags1_ActiveColor(KtTags *, QColor &)
{
}

void Main::KtTags1_MouseClick(KtTags *, int, int)
{
}

void Main::KtTags1_LostFocus(KtTags *)
{
}

void Main::DateInvoiceOK2_Paint(ControlCanvas *, QPainter &)
{
}

void Main::FieldDate2_GotFocus(ComboBox *)
{
}

bool Main::FieldDate2_KeyDown(ComboBox *, const QString &)
{
    return false;
}

void Main::FieldDate2_TextChanged(ComboBox *)
{
}

bool Main::FieldDate2_MouseDown(ComboBox *, int, int)
{
    return false;
}

void Main::FieldDate2_LostFocus(ComboBox *)
{
}

void Main::LabelDate2_Action(KtEditLabel *)
{
}

void Main::LabelDate2_Edit(KtEditLabel *)
{
}

void Main::LabelDate_Action(KtEditLabel *)
{
}

void Main::LabelDate_Edit(KtEditLabel *)
{
}

void Main::LabelReference_Action(KtEditLabel *)
{
}

void Main::LabelReference_Edit(KtEditLabel *)
{
}

void Main::LabelCompany_Action(KtEditLabel *)
{
}

void Main::LabelCompany_Edit(KtEditLabel *)
{
}

void Main::LabelCategory_Action(KtEditLabel *)
{
}

void Main::LabelCategory_Edit(KtEditLabel *)
{
}

void Main::LabelTyp_Action(KtEditLabel *)
{
}

void Main::LabelTyp_Edit(KtEditLabel *)
{
}

void Main::LabelTags_Action(KtEditLabel *)
{
}

void Main::LabelTags_Edit(KtEditLabel *)
{
}

void Main::LabelAmount2_Action(KtEditLabel *)
{
}

void Main::LabelAmount2_Edit(KtEditLabel *)
{
}

void Main::LabelIsWarranty_Action(KtEditLabel *)
{
}

void Main::LabelIsWarranty_Edit(KtEditLabel *)
{
}

void Main::LabelIsWarranty2_Action(KtEditLabel *)
{
}

void Main::LabelIsWarranty2_Edit(KtEditLabel *)
{
}

void Main::LabelDetail_Action(KtEditLabel *)
{
}

void Main::LabelDetail_Edit(KtEditLabel *)
{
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
