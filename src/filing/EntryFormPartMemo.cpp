// Main window methods of the per-file memo: what the entry form held for
// each page file, so that selecting the file again puts the typed values
// back instead of a new suggestion.


#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "filing/KtFieldMemo.h"
#include "filing/PageListPart.h"

#include <QCheckBox>

namespace {

// Selects the last row whose caption is the text; none: the row stays.
void selectCaption(PopupMenu *menu, const QString &caption)
{
    // Keeps searching after a match, so among equal captions the later row wins. Starting at -1
    // tells "no match" apart from row 0.
    int found = -1;
    for (int i = 0; i < menu->ListCount(); ++i) {
        if (menu->itemText(i) == caption)
            found = i;
    }
    if (found >= 0)
        menu->setListIndex(found);
}

} // namespace

// Copies the whole form into a new memo and files it under one key: the given path, else the
// chosen page's path, else NoFileKey when no page is chosen. A memo already under that key is
// replaced.
void EntryFormPart::SubUpdateFieldMemo(const QString &path)
{
    auto memo = std::make_shared<KtFieldMemo>();
    memo->Type = PopupType->currentText();
    memo->Category = FieldCategory->Text();
    memo->Tags = m_links.tagsText();
    memo->Company = FieldCompany->text();
    memo->Reference = FieldReference->text();
    memo->Date1 = FieldDate->Text();
    memo->Date2 = FieldDate2->Text();
    memo->Amount = FieldAmount->text();
    memo->PopupCurrency = PopupCurrency->currentText();
    memo->CheckWarranty = CheckWarranty->isChecked();
    memo->Warranty = FieldWarranty->Text();
    // Kept by row number, unlike book and currency, which are kept by caption; PopupContract_Open
    // must therefore keep its row order.
    memo->PopupContract = PopupContract->ListIndex();
    memo->DateContract = FieldDateContract->Text();
    memo->Detail = TextAreaDetail->Text();
    if (!path.isEmpty()) {
        DicFieldAdd.insert(path, memo);
        return;
    }
    const PageListPart::Page chosen = m_links.chosenPage();
    DicFieldAdd.insert(chosen.row < 0 ? QString::fromLatin1(EntryForm::NoFileKey) : chosen.path, memo);
}

// Returns false, with the form untouched, when nothing is held for the path. Otherwise the fields
// are overwritten, empty values included, and the memo stays stored for the next selection.
bool EntryFormPart::SubRestoreFieldMemo(const QString &path)
{
    const std::shared_ptr<KtFieldMemo> memo = DicFieldAdd.value(path);
    if (!memo)
        return false;
    // A book whose caption is no longer in the menu leaves the current row selected.
    selectCaption(PopupType, memo->Type);
    FieldCategory->setText(memo->Category);
    m_links.setTagsText(memo->Tags);
    FieldCompany->setText(memo->Company);
    FieldReference->setText(memo->Reference);
    FieldDate->setText(memo->Date1);
    FieldDate2->setText(memo->Date2);
    FieldAmount->setText(memo->Amount);
    selectCaption(PopupCurrency, memo->PopupCurrency);
    CheckWarranty->setChecked(memo->CheckWarranty);
    FieldWarranty->setEditText(memo->Warranty);
    PopupContract->setListIndex(int(memo->PopupContract));
    FieldDateContract->setText(memo->DateContract);
    TextAreaDetail->setText(memo->Detail);
    return true;
}

// Only these six fields are weighed; a second date, currency, warranty, contract or detail text
// entered alone does not count.
bool EntryFormPart::SubFieldMemoWanted() const
{
    return EntryForm::memoWorthStoring(FieldCategory->Text(), m_links.tagsText(),
                                       FieldCompany->text(), FieldReference->text(), FieldDate->Text(),
                                       FieldAmount->text());
}

void EntryFormPart::SubMoveNoFileMemo()
{
    const QString noFile = QString::fromLatin1(EntryForm::NoFileKey);
    if (m_links.pageCount() != 1 || !m_state.KeepEnteredData || !DicFieldAdd.contains(noFile))
        return;
    // take removes the entry under NoFileKey before insert runs, so the values end up under the
    // page's path alone, replacing any memo that page had.
    DicFieldAdd.insert(m_links.pageFiles().constFirst(), DicFieldAdd.take(noFile));
}
