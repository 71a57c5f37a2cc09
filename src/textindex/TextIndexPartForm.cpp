// The entry form as the suggestions reach it: the window's own page list,
// fields, book popup and warranty box.

#include "textindex/TextIndexPart.h"

#include "app/WindowState.h"
#include "filing/PageListPart.h"

#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "tags/TagsPart.h"
#include "filing/EntryFormPart.h"
#include "textindex/SuggestionForm.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

class WindowForm : public SuggestionForm
{
public:
    explicit WindowForm(TextIndexPart *part) : m(part) {}

    QString selectedPagePath() const override { return m->pageList()->chosenPage().path; }
    QString selectedPageSource() const override { return m->pageList()->chosenPage().source; }

    bool restoreMemo(const QString &path) override { return m->entryForm()->SubRestoreFieldMemo(path); }
    void storeMemo() override { m->entryForm()->SubUpdateFieldMemo(); }

    QStringList tags() const override { return m->tags()->SubTagsItems(); }
    void setTags(const QStringList &tags) override { m->tags()->SubTagsReplace(tags); }

    void clearInputFields() override { m->entryForm()->SubClearInputFields(false); }

    QString text(Field field) const override
    {
        switch (field) {
        case Field::Company: return m->entryForm()->FieldCompany->text();
        case Field::Reference: return m->entryForm()->FieldReference->text();
        case Field::Category: return m->entryForm()->FieldCategory->Text();
        case Field::Warranty: return m->entryForm()->FieldWarranty->Text();
        case Field::Tags: return m->tags()->SubTagsTyped();
        }
        return QString();
    }

    void setText(Field field, const QString &text) override
    {
        switch (field) {
        case Field::Company: m->entryForm()->FieldCompany->setText(text); break;
        case Field::Reference: m->entryForm()->FieldReference->setText(text); break;
        case Field::Category: m->entryForm()->FieldCategory->setText(text); break;
        case Field::Warranty: m->entryForm()->FieldWarranty->setText(text); break;
        case Field::Tags: break;
        }
    }

    void focus(Field field) override
    {
        switch (field) {
        case Field::Company:
            m->entryForm()->FieldCompany->setFocus();
            m->entryForm()->FieldCompany->selectAll();
            break;
        case Field::Reference:
            m->entryForm()->FieldReference->setFocus();
            m->entryForm()->FieldReference->selectAll();
            break;
        case Field::Category:
            m->entryForm()->FieldCategory->setFocus();
            if (m->entryForm()->FieldCategory->lineEdit())
                m->entryForm()->FieldCategory->lineEdit()->selectAll();
            break;
        case Field::Warranty:
            m->entryForm()->FieldWarranty->setFocus();
            break;
        case Field::Tags:
            m->tags()->SubTagsFocus();
            break;
        }
    }

    QRect geometry(Field field) const override
    {
        const QWidget *w = widget(field);
        const QWidget *frame = m->entryForm()->KtSearchResult1->parentWidget();
        if (!w || !frame)
            return QRect();
        return QRect(frame->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
    }

    void selectBook(const QString &code) override
    {
        const QString tag = QStringLiteral("SelFolder|") + code;
        for (int row = 0; row < m->entryForm()->PopupType->ListCount(); ++row) {
            if (m->entryForm()->PopupType->RowTag(row) == tag) {
                m->entryForm()->PopupType->setListIndex(row);
                return;
            }
        }
    }

    QString book() const override
    {
        const int row = m->entryForm()->PopupType->ListIndex();
        const QString tag = row < 0 ? QString() : m->entryForm()->PopupType->RowTag(row);
        return tag.startsWith(QLatin1String("SelFolder|")) ? tag.mid(10) : QString();
    }

    void setWarranty(bool on) override { m->entryForm()->CheckWarranty->setChecked(on); }
    bool warranty() const override { return m->entryForm()->CheckWarranty->isChecked(); }

    QStringList knownTags() const override
    {
        QStringList tags(m->tags()->Var_Tags.cbegin(), m->tags()->Var_Tags.cend());
        tags.sort(Qt::CaseInsensitive);
        return tags;
    }

private:
    const QWidget *widget(Field field) const
    {
        switch (field) {
        case Field::Company: return m->entryForm()->FieldCompany;
        case Field::Reference: return m->entryForm()->FieldReference;
        case Field::Category: return m->entryForm()->FieldCategory;
        case Field::Warranty: return m->entryForm()->FieldWarranty;
        case Field::Tags: return m->tags()->SubTagsWidget();
        }
        return nullptr;
    }

    TextIndexPart *m;
};

} // namespace

SuggestionForm *TextIndexPart::suggestionForm()
{
    if (!m_suggestionForm)
        m_suggestionForm = std::make_shared<WindowForm>(this);
    return m_suggestionForm.get();
}

void TextIndexPart::setSuggestionForm(std::shared_ptr<SuggestionForm> form)
{
    m_suggestionForm = std::move(form);
}
