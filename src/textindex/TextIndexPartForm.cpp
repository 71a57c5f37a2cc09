// The entry form as the suggestions reach it: the window's page list,
// fields, book popup, warranty box and tag field, through the part's links.

#include "textindex/TextIndexPart.h"

#include "filing/EntryForm.h"
#include "textindex/SuggestionForm.h"

namespace {

// The form's field of a field the suggestions name.
EntryForm::Field formField(SuggestionForm::Field field)
{
    switch (field) {
    case SuggestionForm::Field::Company: return EntryForm::Field::Company;
    case SuggestionForm::Field::Reference: return EntryForm::Field::Reference;
    case SuggestionForm::Field::Category: return EntryForm::Field::Category;
    case SuggestionForm::Field::Warranty: return EntryForm::Field::WarrantyMonths;
    // Leaves the switch so that the return below also covers a value outside the enumerators, and
    // the function returns on every path.
    case SuggestionForm::Field::Tags: break;
    }
    return EntryForm::Field::Tags;
}

// Passes each call on to the window's links and keeps no field values of its own, so every read
// gives what the window holds at that moment.
class WindowForm : public SuggestionForm
{
public:
    explicit WindowForm(const TextIndexPart::Links &links) : m(links) {}

    QString selectedPagePath() const override { return m.chosenPagePath(); }
    QString selectedPageSource() const override { return m.chosenPageSource(); }

    bool restoreMemo(const QString &path) override { return m.restoreMemo(path); }
    void storeMemo() override { m.storeMemo(); }

    QStringList tags() const override { return m.tags(); }
    void setTags(const QStringList &tags) override { m.setTags(tags); }

    void clearInputFields() override { m.clearForm(); }

    QString text(Field field) const override
    {
        // For the tag field this is the tag still being typed; the tags already entered come from
        // tags().
        return field == Field::Tags ? m.typedTag() : m.fieldText(formField(field));
    }

    void setText(Field field, const QString &text) override
    {
        // A text for the tag field is dropped, since tags are written as a list through setTags().
        if (field != Field::Tags)
            m.setFieldText(formField(field), text);
    }

    void focus(Field field) override
    {
        if (field == Field::Tags)
            m.focusTags();
        else
            m.focusField(formField(field), field != Field::Warranty);
    }

    QRect geometry(Field field) const override { return m.fieldGeometry(formField(field)); }

    void selectBook(const QString &code) override { m.chooseBook(code); }
    QString book() const override { return m.book(); }

    void setWarranty(bool on) override { m.setWarranty(on); }
    bool warranty() const override { return m.warranty(); }

    QStringList knownTags() const override
    {
        QStringList tags = m.knownTags();
        // Sorted on a local copy; TypingSuggestions::tags keeps this order in the popup.
        tags.sort(Qt::CaseInsensitive);
        return tags;
    }

private:
    // A reference, not a copy: the links must outlive this object.
    const TextIndexPart::Links &m;
};

} // namespace

SuggestionForm *TextIndexPart::suggestionForm()
{
    // Made on first use, so a form given earlier through setSuggestionForm() is kept.
    if (!m_suggestionForm)
        m_suggestionForm = std::make_shared<WindowForm>(m_links);
    return m_suggestionForm.get();
}

void TextIndexPart::setSuggestionForm(std::shared_ptr<SuggestionForm> form)
{
    // A null form makes the next suggestionForm() build a WindowForm again.
    m_suggestionForm = std::move(form);
}
