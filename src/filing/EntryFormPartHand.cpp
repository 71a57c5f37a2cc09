// Main window methods of the hand changes of the entry form: the user's own
// change of any field, whatever its control, goes through one step, so that
// leaving an edited form asks before the change is lost and a suggestion
// that comes later leaves the field alone.


#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"

#include <QApplication>
#include <QCheckBox>

using EntryForm::Field;

QWidget *EntryFormPart::SubEntryFieldWidget(Field field) const
{
    switch (field) {
    case Field::Book: return PopupType;
    case Field::Category: return FieldCategory;
    case Field::Tags: return m_links.tagsWidget();
    case Field::Company: return FieldCompany;
    case Field::Reference: return FieldReference;
    case Field::Date1: return FieldDate;
    case Field::Date2: return FieldDate2;
    case Field::Amount: return FieldAmount;
    case Field::Currency: return PopupCurrency;
    case Field::WarrantyBox: return CheckWarranty;
    case Field::WarrantyMonths: return FieldWarranty;
    case Field::ContractKind: return PopupContract;
    case Field::ContractDate: return FieldDateContract;
    case Field::Detail: return TextAreaDetail;
    }
    return nullptr;
}

std::optional<Field> EntryFormPart::SubEntryFieldOf(const QWidget *control) const
{
    for (const Field field : EntryForm::fields()) {
        if (control && SubEntryFieldWidget(field) == control)
            return field;
    }
    return std::nullopt;
}

void EntryFormPart::SubChangedByHand(const QWidget *control)
{
    // A control that is no field of the form still leaves it unsaved.
    const std::optional<Field> field = SubEntryFieldOf(control);
    SubMarkHandEdit(!field || !EntryForm::handChangeStopsFilling(*field));
}

void EntryFormPart::SubHandChangesOpen()
{
    // Each kind of control by the signal Qt raises for the user's changes
    // only; the program writing a field raises none of them.
    for (const Field field : EntryForm::fields()) {
        QWidget *control = SubEntryFieldWidget(field);
        const auto changed = [this, control]() { SubChangedByHand(control); };
        if (field == Field::Tags) {
            // The tag field raises its own events for the user's changes
            // only; their handlers take the step (src/tags/MainEntryTags.cpp).
        } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
            connect(box, &QCheckBox::clicked, this, changed);
        } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
            connect(line, &QLineEdit::textEdited, this, changed);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // A row chosen from its list or with the arrow keys, and the
            // text typed into an editable one.
            connect(combo, &QComboBox::activated, this, changed);
            if (QLineEdit *typed = combo->lineEdit())
                connect(typed, &QLineEdit::textEdited, this, changed);
        } else if (auto *area = qobject_cast<TextArea *>(control)) {
            // A plain text area tells no typing apart: a change while it
            // holds the keyboard focus is the user's.
            connect(area, &TextArea::TextChange, this, [area, changed]() {
                const QWidget *focus = QApplication::focusWidget();
                if (focus && (focus == area || area->isAncestorOf(focus)))
                    changed();
            });
        } else if (control) {
            qWarning("The entry form's field %s has a control of no known kind",
                     qPrintable(EntryForm::controlName(field)));
        }
    }
}
