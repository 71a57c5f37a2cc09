// The suggestion popup's own events, as the main window answers them: a
// suggestion chosen in the popup with the mouse or the keyboard, Tab and
// other keys typed in its list, and its closing; and the colour of the
// data-analysis switch beside the page list.

#include "mainwindow/Main.h"

#include "app/KtColor.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSwitch.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "mainwindow/ListReader.h"
#include "tags/TagsPart.h"
#include "textindex/SuggestionForm.h"

namespace {

const QString kCompany = QStringLiteral("Company");
const QString kReference = QStringLiteral("Reference");
const QString kCategory = QStringLiteral("Category");
const QString kTags = QStringLiteral("Tags");

} // namespace

void Main::KtSearchResult1_ItemSelected(KtSearchResult *popup, const QString &text, bool confirmed)
{
    if (!confirmed) {
        // A single click only highlights; Escape in the list (an empty
        // text) gives the focus back to the field the popup serves, which
        // keeps what was typed in it.
        if (!text.isEmpty())
            return;
        if (state.FieldType == kTags)
            tags()->SubTagsFocus();
        else if (state.FieldType == kCategory)
            m_entryForm->FieldCategory->setFocus();
        else if (state.FieldType == kCompany)
            m_entryForm->FieldCompany->setFocus();
        else if (state.FieldType == kReference)
            m_entryForm->FieldReference->setFocus();
        return;
    }

    if (state.FieldType == kTags) {
        // The tag field goes on taking tags: the popup stays.
        tags()->SubTagsAddTag(text);
        return;
    }
    if (state.FieldType == kCategory) {
        m_entryForm->FieldCategory->setText(text);
        m_entryForm->FieldCompany->setFocus();
    } else if (state.FieldType == kCompany) {
        // Filled from the company's documents as when it is taken with
        // the keyboard; the focus goes to the reference in either case.
        m_entryForm->FieldCompany->setText(text);
        if (!m_entryForm->SubFillFromCompany())
            m_entryForm->FieldReference->setFocus();
    } else if (state.FieldType == kReference) {
        m_entryForm->FieldReference->setText(text);
        m_entryForm->FieldDate->setFocus();
    }
    popup->Hide();
}

void Main::KtSearchResult1_Tab(KtSearchResult *popup)
{
    Q_UNUSED(popup);
    // Tab in the list leaves the tag field for the company; elsewhere the
    // popup keeps the key and the focus.
    if (state.FieldType != kTags)
        return;
    tags()->SubTagsClearFocus();
    m_entryForm->FieldCompany->setFocus();
}

bool Main::KtSearchResult1_KeyDown(KtSearchResult *popup, const QString &key)
{
    Q_UNUSED(popup);
    // Typing goes on in the tag field while its popup has the focus; the
    // popup still handles the key itself (Space, Return, Enter, Escape, Tab).
    if (state.FieldType == kTags && !key.isEmpty() && key.at(0).unicode() > 31)
        tags()->SubTagsAddKey(key);
    return false;
}

void Main::KtSearchResult1_LostFocus(KtSearchResult *popup)
{
    Q_UNUSED(popup);
    // A closed popup takes no suggestions that were still being read.
    listReadCancel(ListReader::Suggestions);
    // While the tag field owns the popup, its closing leaves the typed tag.
    if (state.FieldType != kTags)
        tags()->SubTagsClearFocus();
}

void Main::SwitchDataAnalysis_ActiveColor(KtSwitch *control, QColor &colour)
{
    colour = control->isEnabled() ? myAccentColor : KtColor::KtdisabledControlColor();
}
