// Main window methods of the hand changes of the entry form: the user's own
// change of any field, whatever its control, goes through one step, so that
// leaving an edited form asks before the change is lost and a suggestion
// that comes later leaves the field alone.

#include "mainwindow/Main.h"

#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "tags/TagsPart.h"
#include "filing/EntryFormPart.h"

#include <QApplication>
#include <QCheckBox>

using EntryForm::Field;

QWidget *Main::SubEntryFieldWidget(Field field) const
{
    switch (field) {
    case Field::Book: return m_entryForm->PopupType;
    case Field::Category: return m_entryForm->FieldCategory;
    case Field::Tags: return tags()->SubTagsWidget();
    case Field::Company: return m_entryForm->FieldCompany;
    case Field::Reference: return m_entryForm->FieldReference;
    case Field::Date1: return m_entryForm->FieldDate;
    case Field::Date2: return m_entryForm->FieldDate2;
    case Field::Amount: return m_entryForm->FieldAmount;
    case Field::Currency: return m_entryForm->PopupCurrency;
    case Field::WarrantyBox: return m_entryForm->CheckWarranty;
    case Field::WarrantyMonths: return m_entryForm->FieldWarranty;
    case Field::ContractKind: return m_entryForm->PopupContract;
    case Field::ContractDate: return m_entryForm->FieldDateContract;
    case Field::Detail: return m_entryForm->TextAreaDetail;
    }
    return nullptr;
}

std::optional<Field> Main::SubEntryFieldOf(const QWidget *control) const
{
    for (const Field field : EntryForm::fields()) {
        if (control && SubEntryFieldWidget(field) == control)
            return field;
    }
    return std::nullopt;
}

void Main::SubChangedByHand(const QWidget *control)
{
    // A control that is no field of the form still leaves it unsaved.
    const std::optional<Field> field = SubEntryFieldOf(control);
    m_entryForm->SubMarkHandEdit(!field || !EntryForm::handChangeStopsFilling(*field));
}

void Main::SubHandChangesOpen()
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
