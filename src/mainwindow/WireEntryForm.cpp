// The entry form part made and linked to the rest of the window.

#include "mainwindow/Main.h"

#include "app/KtRename.h"
#include "controls/KtSwitch.h"
#include "databases/DatabasesPart.h"
#include "filing/EntryFormPart.h"
#include "tags/TagsPart.h"
#include "tags/KtTags.h"

void Main::makeEntryFormPart()
{
    EntryFormPart::Links links;
    links.tagsClearFocus = [this]() { tags()->SubTagsClearFocus(); };
    links.addTag = [this](const QString &tag) {
        if (tags()->KtTags1)
            tags()->KtTags1->AddTag(tag);
    };
    links.searchField = [this](bool show) { SubSearchField(show); };
    links.autoCompleteCategory = [this](const QString &id) { SubAutoCompleteCategory(id); };
    links.dataAnalysisOn = [this]() { return SwitchDataAnalysis && SwitchDataAnalysis->Value(); };
    links.scrollIntoView = [this](QWidget *field) { SubScrollIntoView(field); };
    links.saveCheckEnable = [this]() { SubSaveCheckEnable(); };
    links.changedByHand = [this](const QWidget *control) { SubChangedByHand(control); };
    links.saveCaptions = [this]() { databases()->SubDBSaveLabel(); };
    links.hideListRename = [this]() {
        if (KtRename1)
            KtRename1->setVisible(false);
    };
    m_entryForm = new EntryFormPart(state, std::move(links), this);
}
