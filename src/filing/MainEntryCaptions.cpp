// Main window methods of the entry form's renamable field captions: a
// rename closes the suggestions and the list's rename bubble; the caption
// entered is stored with the open archive and shown wherever the field is
// named. The other captions are fixed and answer nothing.

#include "mainwindow/Main.h"

#include "app/KtRename.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchResult.h"
#include "databases/DatabasesPart.h"

namespace {

void startRename(Main &m)
{
    if (m.KtSearchResult1)
        m.KtSearchResult1->Hide();
    if (m.KtRename1)
        m.KtRename1->setVisible(false);
}

} // namespace

void Main::LabelCompany_Edit(KtEditLabel *)
{
    startRename(*this);
}

void Main::LabelCompany_Action(KtEditLabel *label)
{
    Var_Company = label->Value();
    databases()->SubDBSaveLabel();
}

void Main::LabelReference_Edit(KtEditLabel *)
{
    startRename(*this);
}

void Main::LabelReference_Action(KtEditLabel *label)
{
    Var_Reference = label->Value();
    databases()->SubDBSaveLabel();
}

void Main::LabelCategory_Edit(KtEditLabel *)
{
    startRename(*this);
}

void Main::LabelCategory_Action(KtEditLabel *label)
{
    Var_Category = label->Value();
    databases()->SubDBSaveLabel();
}

void Main::LabelDate_Edit(KtEditLabel *)
{
    startRename(*this);
}

void Main::LabelDate_Action(KtEditLabel *label)
{
    Var_Date = label->Value();
    databases()->SubDBSaveLabel();
}

void Main::LabelDate2_Edit(KtEditLabel *)
{
    startRename(*this);
}

void Main::LabelDate2_Action(KtEditLabel *label)
{
    Var_Date2 = label->Value();
    databases()->SubDBSaveLabel();
}

// The fixed captions are not editable and raise neither event.

void Main::LabelTyp_Action(KtEditLabel *) {}
void Main::LabelTyp_Edit(KtEditLabel *) {}
void Main::LabelTags_Action(KtEditLabel *) {}
void Main::LabelTags_Edit(KtEditLabel *) {}
void Main::LabelAmount2_Action(KtEditLabel *) {}
void Main::LabelAmount2_Edit(KtEditLabel *) {}
void Main::LabelIsWarranty_Action(KtEditLabel *) {}
void Main::LabelIsWarranty_Edit(KtEditLabel *) {}
void Main::LabelIsWarranty2_Action(KtEditLabel *) {}
void Main::LabelIsWarranty2_Edit(KtEditLabel *) {}
void Main::LabelDetail_Action(KtEditLabel *) {}
void Main::LabelDetail_Edit(KtEditLabel *) {}
