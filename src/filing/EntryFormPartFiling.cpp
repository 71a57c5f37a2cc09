// Main window methods that start a new document on the entry page, empty
// the form after filing, and leave the page again.


#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/WindowControls.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>

#include <memory>
#include <optional>

namespace {

// The first page is chosen and ticked when the list holds one page, or
// several and the user wants the first, unless the user's own action left
// none chosen.
void pickFirstPage(EntryFormPart &m)
{
    const int rows = m.links().pageCount();
    if (rows == 0 || m.links().pageChoiceByHand() || !(m.state().SelectFirstFile || rows == 1))
        return;
    m.links().chooseFirstPage();
    m.links().showPreview();
}

// The company field takes the focus while it is empty.
void focusCompany(EntryFormPart &m)
{
    if (m.FieldCompany && m.FieldCompany->text().isEmpty())
        m.FieldCompany->setFocus();
}

void redrawPreview(EntryFormPart &m)
{
    m.links().repaintPreview();
}

} // namespace

void EntryFormPart::SubAdd(bool selectFirst)
{
    // A new document takes the form: a Save still waiting for the one
    // before is given up (its files stay in the import folder).
    SubDropSave();
    // A new document: whatever was edited before is no longer.
    m_state.RecordEdit = false;
    m_state.ChangeRecordScan = false;
    SubClearInputFields(true);
    m_links.startPagesOver();
    // The pane shows nothing of the document selected before; a page
    // chosen below shows its own picture.
    m_links.resetPreview();
    m_links.addImportedPages();
    m_links.sortPages();
    if (selectFirst)
        pickFirstPage(*this);
    m_state.DataNotSaved.set(false);
    m_links.countTickedPages();
    redrawPreview(*this);
    focusCompany(*this);
}

void EntryFormPart::SubClearInputFields(bool keepPage)
{
    m_links.clearTags();
    FieldCategory->setText(QString());
    FieldCompany->setText(QString());
    FieldReference->setText(QString());
    InvoiceDate.reset();
    FieldDate->setText(QString());
    // An emptied second date reads as none, also when its text was empty already.
    InvoiceDate2.reset();
    FieldDate2->setText(QString());
    FieldAmount->setText(QString());
    CheckWarranty->setChecked(false);
    ContractDate.reset();
    if (PopupContract->ListCount() > 0)
        PopupContract->setListIndex(0);
    FieldDateContract->setText(QString());
    TextAreaDetail->setText(QString());
    if (PopupCurrency->ListCount() > 0)
        PopupCurrency->setListIndex(0);
    if (!keepPage)
        return;
    if (CanvasAddTitle)
        CanvasAddTitle->update();
    SubPopupType();
    if (m_links.page() != 2) {
        m_links.showPage(2);
        m_links.resizeWindow();
        m_links.readPageView();
    }
    pickFirstPage(*this);
    m_links.countTickedPages();
    redrawPreview(*this);
    focusCompany(*this);
    m_state.DataManuelChanged = false;
    m_state.DataNotSaved.set(false);
}

bool EntryFormPart::SubMayLeaveEntry()
{
    // Only "no" (do not save) leaves; "yes" and "cancel" stay on the page,
    // where Save is at hand.
    return !m_state.DataNotSaved.isSet()
           || KtMsgDialog::Ask(Languages::Cons_CancelAdd(), Languages::Cons_CancelAddMsg()) == QLatin1String("no");
}

bool EntryFormPart::SubMayQuitEntry(const std::function<void()> &quitOnceFiled)
{
    if (!m_state.DataNotSaved.isSet() && !m_saveWaits)
        return true;
    const QString answer = KtMsgDialog::Ask(Languages::Cons_CancelAdd(), Languages::Cons_CancelAddMsg());
    if (answer == QLatin1String("no")) {
        SubDropSave();
        return true;
    }
    if (answer != QLatin1String("yes"))
        return false;
    // "yes" saves as the Save button does, with its checks and questions;
    // the program quits only once the document is filed. The answer comes
    // before Save returns, unless Save waits: for the write that runs
    // aside, then the quit follows it. A Save that waits for a PDF is not
    // waited for: it files now, its PDFs not read yet stored as they are.
    struct Answer
    {
        std::optional<bool> filed;
        bool later = false;
    };
    const auto answered = std::make_shared<Answer>();
    auto done = [this, answered, quitOnceFiled](bool filed) {
        if (!answered->later) {
            answered->filed = filed;
            return;
        }
        m_quitWaits = false;
        if (filed && quitOnceFiled)
            quitOnceFiled();
    };
    if (m_saveWaits) {
        m_saveDone = std::move(done);
        SubSaveNow();
    } else {
        SubSaveEntry(std::move(done));
    }
    if (answered->filed)
        return *answered->filed;
    answered->later = true;
    m_quitWaits = true;
    return false;
}

void EntryFormPart::SubAddCancel()
{
    // The form stays while its Save waits for its pages.
    if (m_saveWaits || !SubMayLeaveEntry())
        return;
    if (m_state.RecordGroup && m_state.db.isOpen() && m_state.db.inTransaction())
        m_state.db.exec(QStringLiteral("ROLLBACK"));
    m_state.RecordGroup = false;
    m_state.DataNotSaved.set(false);
    m_links.setNoFile(false);
    m_links.showPage(0);
    m_links.readPreview();
    m_links.focusListRows();
    m_links.forgetDroppedPages();
}
