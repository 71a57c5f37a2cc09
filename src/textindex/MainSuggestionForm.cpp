// The entry form as the suggestions reach it: the window's own page list,
// fields, book popup and warranty box.
//
// Until the entry form builds them, three of its services are done here in
// their least form or not at all: emptying the form does what
// SubClearInputFields(false) does to the controls; the page memos
// (DicFieldAdd of KtFieldMemo) are neither read nor written; the tag field
// offers no tags to read or replace.

#include "mainwindow/Main.h"

#include "controls/KtSearchResult.h"
#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "textindex/SuggestionForm.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Carries out the suggestions' reads and writes directly on the main window's controls, so no form
// state is held here beyond a pointer to the window. Text, focus and position requests are each
// dispatched by Field, while page queries go through one helper that reads the selected list row.
// Services not overridden keep the base class's neutral answers. Main creates the adapter on first
// request and hands out the same one until another is set.
class WindowForm : public SuggestionForm
{
public:
    explicit WindowForm(Main *main) : m(main) {}

    QString selectedPagePath() const override { return cell(1); }
    QString selectedPageSource() const override { return cell(2); }

    void clearInputFields() override
    {
        m->FieldCategory->setText(QString());
        m->FieldCompany->clear();
        m->FieldReference->clear();
        m->FieldDate->setText(QString());
        m->FieldDate2->setText(QString());
        m->FieldAmount->clear();
        m->CheckWarranty->setChecked(false);
        // Row 0 is the reset state of both popups; the book chosen in PopupType is left as it is.
        m->PopupContract->setListIndex(0);
        m->FieldDateContract->setText(QString());
        m->TextAreaDetail->setText(QString());
        m->PopupCurrency->setListIndex(0);
    }

    QString text(Field field) const override
    {
        switch (field) {
        case Field::Company: return m->FieldCompany->text();
        case Field::Reference: return m->FieldReference->text();
        case Field::Category: return m->FieldCategory->Text();
        case Field::Warranty: return m->FieldWarranty->Text();
        case Field::Tags: {
            // Only the tag still being typed is read, and a missing tag field reads as empty.
            const QLineEdit *typing = tagTyping();
            return typing ? typing->text() : QString();
        }
        }
        return QString();
    }

    void setText(Field field, const QString &text) override
    {
        switch (field) {
        case Field::Company: m->FieldCompany->setText(text); break;
        case Field::Reference: m->FieldReference->setText(text); break;
        case Field::Category: m->FieldCategory->setText(text); break;
        case Field::Warranty: m->FieldWarranty->setText(text); break;
        case Field::Tags: break;
        }
    }

    void focus(Field field) override
    {
        switch (field) {
        case Field::Company:
            m->FieldCompany->setFocus();
            // With the old text selected, the next key typed replaces it.
            m->FieldCompany->selectAll();
            break;
        case Field::Reference:
            m->FieldReference->setFocus();
            m->FieldReference->selectAll();
            break;
        case Field::Category:
            m->FieldCategory->setFocus();
            if (m->FieldCategory->lineEdit())
                m->FieldCategory->lineEdit()->selectAll();
            break;
        case Field::Warranty:
            m->FieldWarranty->setFocus();
            break;
        case Field::Tags:
            if (QLineEdit *typing = tagTyping())
                typing->setFocus();
            break;
        }
    }

    QRect geometry(Field field) const override
    {
        const QWidget *w = widget(field);
        const QWidget *frame = m->KtSearchResult1->parentWidget();
        if (!w || !frame)
            return QRect();
        // Going through global coordinates works even when field and popup have different parents.
        // A field corner at global (500, 300) with the frame's origin at (400, 100) gives (100,
        // 200), and the size is kept.
        return QRect(frame->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
    }

    void selectBook(const QString &code) override
    {
        // Code "A1" matches only a row tagged exactly "SelFolder|A1"; the first match wins.
        const QString tag = QStringLiteral("SelFolder|") + code;
        for (int row = 0; row < m->PopupType->ListCount(); ++row) {
            if (m->PopupType->RowTag(row) == tag) {
                m->PopupType->setListIndex(row);
                return;
            }
        }
    }

    void setWarranty(bool on) override { m->CheckWarranty->setChecked(on); }

    QStringList knownTags() const override
    {
        QStringList tags(m->Var_Tags.cbegin(), m->Var_Tags.cend());
        // Sorts the local copy, so Var_Tags keeps its own order.
        tags.sort(Qt::CaseInsensitive);
        return tags;
    }

private:
    QString cell(int column) const
    {
        const int row = m->ListScan->ListIndex();
        // A negative index means no row is selected, so path and source both come back empty.
        return row < 0 ? QString() : m->ListScan->Cell(row, column);
    }
    const QWidget *widget(Field field) const
    {
        switch (field) {
        case Field::Company: return m->FieldCompany;
        case Field::Reference: return m->FieldReference;
        case Field::Category: return m->FieldCategory;
        case Field::Warranty: return m->FieldWarranty;
        case Field::Tags: return tagField();
        }
        return nullptr;
    }
    // The tag field, and the line its next tag is typed in.
    QWidget *tagField() const { return m->control<QWidget>(QStringLiteral("KtTags1")); }
    // Looked up afresh at each call, so no pointer to the inner line edit can go stale; null when
    // the tag field or its editor is absent.
    QLineEdit *tagTyping() const { return tagField() ? tagField()->findChild<QLineEdit *>() : nullptr; }

    // Not owned; the form must not be used after its window is destroyed.
    Main *m;
};

} // namespace

SuggestionForm *Main::suggestionForm()
{
    // Built on demand, so a form set beforehand is used instead of the window's own.
    if (!m_suggestionForm)
        m_suggestionForm = std::make_shared<WindowForm>(this);
    // Ownership stays with the member: callers should not keep this pointer across
    // setSuggestionForm.
    return m_suggestionForm.get();
}

void Main::setSuggestionForm(std::shared_ptr<SuggestionForm> form)
{
    // Drops this window's hold on the previous form. Passing null makes the next suggestionForm()
    // call build a WindowForm again.
    m_suggestionForm = std::move(form);
}
