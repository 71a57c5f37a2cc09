// Main window methods of the per-file memo: what the entry form held for
// each page file, so that selecting the file again puts the typed values
// back instead of a new suggestion.

#include "mainwindow/Main.h"

#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"
#include "filing/KtFieldMemo.h"
#include "tags/TagsPart.h"
#include "filing/PageListPart.h"

#include <QCheckBox>

namespace {

// Selects the last row whose caption is the text; none: the row stays.
void selectCaption(PopupMenu *menu, const QString &caption)
{
    int found = -1;
    for (int i = 0; i < menu->ListCount(); ++i) {
        // The loop runs on past a match: with the captions A, B, A and the text A, found ends at
        // 2.
        if (menu->itemText(i) == caption)
            found = i;
    }
    if (found >= 0)
        menu->setListIndex(found);
}

} // namespace

// Reads the whole form into one memo and files it under the given path, else under the path of the
// chosen page row, else under the key for no file. A memo already held under that key is replaced.
void Main::SubUpdateFieldMemo(const QString &path)
{
    auto memo = std::make_shared<KtFieldMemo>();
    // The book and the currency are kept by caption and looked up again on restoring, while the
    // contract kind is kept by row number. The order of rows set in PopupContract_Open must
    // therefore stay the same while memos are held.
    memo->Type = m_entryForm->PopupType->currentText();
    memo->Category = m_entryForm->FieldCategory->Text();
    memo->Tags = tags()->SubTagsValue();
    memo->Company = m_entryForm->FieldCompany->text();
    memo->Reference = m_entryForm->FieldReference->text();
    memo->Date1 = m_entryForm->FieldDate->Text();
    memo->Date2 = m_entryForm->FieldDate2->Text();
    memo->Amount = m_entryForm->FieldAmount->text();
    memo->PopupCurrency = m_entryForm->PopupCurrency->currentText();
    memo->CheckWarranty = m_entryForm->CheckWarranty->isChecked();
    memo->Warranty = m_entryForm->FieldWarranty->Text();
    memo->PopupContract = m_entryForm->PopupContract->ListIndex();
    memo->DateContract = m_entryForm->FieldDateContract->Text();
    memo->Detail = m_entryForm->TextAreaDetail->Text();
    if (!path.isEmpty()) {
        DicFieldAdd.insert(path, memo);
        return;
    }
    // Column 1 holds the full path that SubAddScanToList and SubRecordEdit put there; column 0 is
    // only the caption.
    const int row = m_pageList->ListScan ? m_pageList->ListScan->ListIndex() : -1;
    DicFieldAdd.insert(row < 0 ? QString::fromLatin1(EntryForm::NoFileKey) : m_pageList->ListScan->Cell(row, 1), memo);
}

// Returns false and leaves the form untouched when nothing is held for the path. The memo stays in
// DicFieldAdd, so the same file can be restored again.
bool Main::SubRestoreFieldMemo(const QString &path)
{
    const std::shared_ptr<KtFieldMemo> memo = DicFieldAdd.value(path);
    if (!memo)
        return false;
    selectCaption(m_entryForm->PopupType, memo->Type);
    m_entryForm->FieldCategory->setText(memo->Category);
    tags()->SubTagsSetValue(memo->Tags);
    m_entryForm->FieldCompany->setText(memo->Company);
    m_entryForm->FieldReference->setText(memo->Reference);
    m_entryForm->FieldDate->setText(memo->Date1);
    m_entryForm->FieldDate2->setText(memo->Date2);
    m_entryForm->FieldAmount->setText(memo->Amount);
    selectCaption(m_entryForm->PopupCurrency, memo->PopupCurrency);
    m_entryForm->CheckWarranty->setChecked(memo->CheckWarranty);
    // The months go in as text, without a row being looked up, so a typed number that the list
    // lacks comes back too.
    m_entryForm->FieldWarranty->setEditText(memo->Warranty);
    m_entryForm->PopupContract->setListIndex(int(memo->PopupContract));
    m_entryForm->FieldDateContract->setText(memo->DateContract);
    m_entryForm->TextAreaDetail->setText(memo->Detail);
    return true;
}

// Only these six values decide; the second date, the warranty, the contract and the detail have no
// say in the answer.
bool Main::SubFieldMemoWanted() const
{
    return EntryForm::memoWorthStoring(m_entryForm->FieldCategory->Text(), tags()->SubTagsValue(),
                                       m_entryForm->FieldCompany->text(), m_entryForm->FieldReference->text(), m_entryForm->FieldDate->Text(),
                                       m_entryForm->FieldAmount->text());
}

// Hands the values entered while no file was chosen to the page file that is now the only row.
// With no rows, or two or more, they stay under their own key.
void Main::SubMoveNoFileMemo()
{
    const QString noFile = QString::fromLatin1(EntryForm::NoFileKey);
    if (!m_pageList->ListScan || m_pageList->ListScan->ListCount() != 1 || !state.KeepEnteredData || !DicFieldAdd.contains(noFile))
        return;
    // Taking the memo out, not copying it, keeps the same values from passing to a later file as
    // well.
    DicFieldAdd.insert(m_pageList->ListScan->Cell(0, 1), DicFieldAdd.take(noFile));
}
