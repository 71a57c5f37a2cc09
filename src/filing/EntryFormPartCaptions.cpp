// The entry form's renamable field captions: a rename closes the
// suggestions and the list's rename bubble; the caption entered is stored
// with the open archive and shown wherever the field is named. The other captions are fixed and answer nothing.

#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchResult.h"

void EntryFormPart::startRename()
{
    if (KtSearchResult1)
        KtSearchResult1->Hide();
    m_links.hideListRename();
}

void EntryFormPart::LabelCompany_Edit(KtEditLabel *)
{
    startRename();
}

void EntryFormPart::LabelCompany_Action(KtEditLabel *label)
{
    m_state.Var_Company = label->Value();
    m_links.saveCaptions();
}

void EntryFormPart::LabelReference_Edit(KtEditLabel *)
{
    startRename();
}

void EntryFormPart::LabelReference_Action(KtEditLabel *label)
{
    m_state.Var_Reference = label->Value();
    m_links.saveCaptions();
}

void EntryFormPart::LabelCategory_Edit(KtEditLabel *)
{
    startRename();
}

void EntryFormPart::LabelCategory_Action(KtEditLabel *label)
{
    m_state.Var_Category = label->Value();
    m_links.saveCaptions();
}

void EntryFormPart::LabelDate_Edit(KtEditLabel *)
{
    startRename();
}

void EntryFormPart::LabelDate_Action(KtEditLabel *label)
{
    m_state.Var_Date = label->Value();
    m_links.saveCaptions();
}

void EntryFormPart::LabelDate2_Edit(KtEditLabel *)
{
    startRename();
}

void EntryFormPart::LabelDate2_Action(KtEditLabel *label)
{
    m_state.Var_Date2 = label->Value();
    m_links.saveCaptions();
}

// The fixed captions are not editable and raise neither event.

void EntryFormPart::LabelTyp_Action(KtEditLabel *) {}
void EntryFormPart::LabelTyp_Edit(KtEditLabel *) {}
void EntryFormPart::LabelTags_Action(KtEditLabel *) {}
void EntryFormPart::LabelTags_Edit(KtEditLabel *) {}
void EntryFormPart::LabelAmount2_Action(KtEditLabel *) {}
void EntryFormPart::LabelAmount2_Edit(KtEditLabel *) {}
void EntryFormPart::LabelIsWarranty_Action(KtEditLabel *) {}
void EntryFormPart::LabelIsWarranty_Edit(KtEditLabel *) {}
void EntryFormPart::LabelIsWarranty2_Action(KtEditLabel *) {}
void EntryFormPart::LabelIsWarranty2_Edit(KtEditLabel *) {}
void EntryFormPart::LabelDetail_Action(KtEditLabel *) {}
void EntryFormPart::LabelDetail_Edit(KtEditLabel *) {}
