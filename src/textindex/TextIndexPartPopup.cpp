// The suggestion popup's own events, as the main window answers them: a
// suggestion chosen in the popup with the mouse or the keyboard, Tab and
// other keys typed in its list, and its closing; and the colour of the
// data-analysis switch beside the page list.

#include "textindex/TextIndexPart.h"

#include "app/WindowState.h"

#include "controls/KtSearchResult.h"
#include "filing/EntryForm.h"
#include "doclist/ListReader.h"
#include "textindex/SuggestionForm.h"

void TextIndexPart::suggestionChosen(const QString &text, bool confirmed)
{
    if (!confirmed) {
        // A single click only highlights; Escape in the list (an empty
        // text) gives the focus back to the field the popup serves, which
        // keeps what was typed in it.
        if (!text.isEmpty())
            return;
        if (m_state.FieldType == FieldTypes::Tags)
            m_links.focusTags();
        else if (m_state.FieldType == FieldTypes::Category)
            m_links.focusField(EntryForm::Field::Category, false);
        else if (m_state.FieldType == FieldTypes::Company)
            m_links.focusField(EntryForm::Field::Company, false);
        else if (m_state.FieldType == FieldTypes::Reference)
            m_links.focusField(EntryForm::Field::Reference, false);
        return;
    }

    if (m_state.FieldType == FieldTypes::Tags) {
        // The tag field goes on taking tags: the popup stays.
        m_links.addTag(text);
        return;
    }
    if (m_state.FieldType == FieldTypes::Category) {
        m_links.setFieldText(EntryForm::Field::Category, text);
        m_links.focusField(EntryForm::Field::Company, false);
    } else if (m_state.FieldType == FieldTypes::Company) {
        // Filled from the company's documents as when it is taken with
        // the keyboard; the focus goes to the reference in either case.
        m_links.setFieldText(EntryForm::Field::Company, text);
        if (!m_links.fillFromCompany())
            m_links.focusField(EntryForm::Field::Reference, false);
    } else if (m_state.FieldType == FieldTypes::Reference) {
        m_links.setFieldText(EntryForm::Field::Reference, text);
        m_links.focusField(EntryForm::Field::Date1, false);
    }
    m_links.hideSuggestions();
}

void TextIndexPart::suggestionTab()
{
    // Tab in the list leaves the tag field for the company; elsewhere the
    // popup keeps the key and the focus.
    if (m_state.FieldType != FieldTypes::Tags)
        return;
    m_links.tagsClearFocus();
    m_links.focusField(EntryForm::Field::Company, false);
}

bool TextIndexPart::suggestionKey(const QString &key)
{
    // Typing goes on in the tag field while its popup has the focus; the
    // popup still handles the key itself (Space, Return, Enter, Escape, Tab).
    if (m_state.FieldType == FieldTypes::Tags && !key.isEmpty() && key.at(0).unicode() > 31)
        m_links.addTagKey(key);
    return false;
}

void TextIndexPart::suggestionsLeft()
{
    // A closed popup takes no suggestions that were still being read.
    m_links.listReadCancel(ListReader::Suggestions);
    // While the tag field owns the popup, its closing leaves the typed tag.
    if (m_state.FieldType != FieldTypes::Tags)
        m_links.tagsClearFocus();
}

void TextIndexPart::KtSearchResult1_ItemSelected(KtSearchResult *popup, const QString &text, bool confirmed)
{
    Q_UNUSED(popup);
    suggestionChosen(text, confirmed);
}

void TextIndexPart::KtSearchResult1_Tab(KtSearchResult *popup)
{
    Q_UNUSED(popup);
    suggestionTab();
}

bool TextIndexPart::KtSearchResult1_KeyDown(KtSearchResult *popup, const QString &key)
{
    Q_UNUSED(popup);
    return suggestionKey(key);
}

void TextIndexPart::KtSearchResult1_LostFocus(KtSearchResult *popup)
{
    Q_UNUSED(popup);
    suggestionsLeft();
}
