// Main window methods that start a new document on the entry page, empty
// the form after filing, and leave the page again.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "doclist/KtListBox.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "texts/SharedTexts.h"
#include "viewer/KtPreview.h"
#include "viewer/ViewerPart.h"

#include <QCheckBox>
#include <QStackedWidget>

namespace {

// The first page is chosen and ticked when the list holds one page, or
// several and the user wants the first, unless the user's own action left
// none chosen.
void pickFirstPage(Main &m)
{
    const int rows = m.pageList()->ListScan ? m.pageList()->ListScan->ListCount() : 0;
    if (rows == 0 || m.pageList()->ListScanManualSelect || !(m.state.SelectFirstFile || rows == 1))
        return;
    m.pageList()->ListScan->setListIndex(0);
    m.pageList()->ListScan->setCellCheck(0, 0, true);
    m.viewer()->SubSetPreview();
}

// The company field takes the focus while it is empty.
void focusCompany(Main &m)
{
    if (m.entryForm()->FieldCompany && m.entryForm()->FieldCompany->text().isEmpty())
        m.entryForm()->FieldCompany->setFocus();
}

void redrawPreview(Main &m)
{
    if (m.viewer()->KtPreview1)
        m.viewer()->KtPreview1->update();
}

} // namespace

void Main::SubAdd(bool selectFirst)
{
    // A new document: whatever was edited before is no longer.
    RecordEdit = false;
    ChangeRecordScan = false;
    SubClearInputFields(true);
    m_pageList->ListScanManualSort = false;
    m_pageList->ListScanManualSelect = false;
    m_pageList->ListScan->DeleteAllRows();
    // The pane shows nothing of the document selected before; a page
    // chosen below shows its own picture.
    if (viewer()->KtPreview1)
        viewer()->KtPreview1->Reset();
    m_pageList->SubAddScanToList();
    m_pageList->SubSortListScan();
    if (selectFirst)
        pickFirstPage(*this);
    DataNotSaved = false;
    m_pageList->SubCountSelectedScan();
    redrawPreview(*this);
    focusCompany(*this);
}

void Main::SubClearInputFields(bool keepPage)
{
    tags()->KtTags1->DeleteAllTag();
    m_entryForm->FieldCategory->setText(QString());
    m_entryForm->FieldCompany->setText(QString());
    m_entryForm->FieldReference->setText(QString());
    InvoiceDate.reset();
    m_entryForm->FieldDate->setText(QString());
    // An emptied second date reads as none, also when its text was empty already.
    InvoiceDate2.reset();
    m_entryForm->FieldDate2->setText(QString());
    m_entryForm->FieldAmount->setText(QString());
    m_entryForm->CheckWarranty->setChecked(false);
    ContractDate.reset();
    if (m_entryForm->PopupContract->ListCount() > 0)
        m_entryForm->PopupContract->setListIndex(0);
    m_entryForm->FieldDateContract->setText(QString());
    m_entryForm->TextAreaDetail->setText(QString());
    if (m_entryForm->PopupCurrency->ListCount() > 0)
        m_entryForm->PopupCurrency->setListIndex(0);
    if (!keepPage)
        return;
    if (m_entryForm->CanvasAddTitle)
        m_entryForm->CanvasAddTitle->update();
    SubPopupType();
    if (MainPage->currentIndex() != 2) {
        MainPage->setCurrentIndex(2);
        SubResize();
        viewer()->SubReadScanView();
    }
    pickFirstPage(*this);
    m_pageList->SubCountSelectedScan();
    redrawPreview(*this);
    focusCompany(*this);
    DataManuelChanged = false;
    DataNotSaved = false;
}

bool Main::SubMayLeaveEntry()
{
    // Only "no" (do not save) leaves; "yes" and "cancel" stay on the page,
    // where Save is at hand.
    return !DataNotSaved
           || KtMsgDialog::Ask(Languages::Cons_CancelAdd(), Languages::Cons_CancelAddMsg()) == QLatin1String("no");
}

void Main::SubAddCancel()
{
    if (!SubMayLeaveEntry())
        return;
    if (RecordGroup && db.isOpen() && db.inTransaction())
        db.exec(QStringLiteral("ROLLBACK"));
    RecordGroup = false;
    DataNotSaved = false;
    if (m_pageList->KtCheckNoFile)
        m_pageList->KtCheckNoFile->setValue(false);
    MainPage->setCurrentIndex(0);
    viewer()->SubReadPreview();
    if (KtListItems)
        KtListItems->SetFocus();
    m_pageList->SubRemoveDrag();
}
