// The memo step of the page list: the entry form's values kept for the
// page selected so far, through the form as the suggestions reach it.

#include "mainwindow/Main.h"

#include "controls/WindowControls.h"
#include "textindex/SuggestionForm.h"

void Main::SubScanFormMemo()
{
    // Only a form holding a category, tags, company, reference, date or
    // amount is worth a memo.
    const bool holds = (FieldCategory && !FieldCategory->Text().isEmpty()) || !SubTagsValue().isEmpty()
                       || (FieldCompany && !FieldCompany->text().isEmpty())
                       || (FieldReference && !FieldReference->text().isEmpty())
                       || (FieldDate && !FieldDate->Text().isEmpty())
                       || (FieldAmount && !FieldAmount->text().isEmpty());
    if (holds)
        suggestionForm()->storeMemo();
}
