// Main window methods of the entry form's warranty row and the focus step
// shared by the amount, warranty and detail fields.


#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

// Shared focus step of the form's fields. FieldType still names the field that was active before,
// so a tag entry is ended first; the result list is then hidden before the newly focused field is
// scrolled into view.
void EntryFormPart::SubEntryFieldFocus(QWidget *field)
{
    if (m_state.FieldType == FieldTypes::Tags)
        m_links.tagsClearFocus();
    if (KtSearchResult1)
        KtSearchResult1->Hide();
    SubScrollIntoView(field);
}

// Unticking only disables the duration field and its caption. The typed duration stays, and
// formValues reads it whatever the tick says.
void EntryFormPart::CheckWarranty_Action(QCheckBox *box)
{
    const bool on = box->isChecked();
    FieldWarranty->setEnabled(on);
    LabelMonth->setEnabled(on);
    if (on)
        FieldWarranty->setFocus();
}

bool EntryFormPart::FieldWarranty_MouseDown(ComboBox *field, int x, int)
{
    // Only the arrow button, the rightmost 20 pixels, opens the menu.
    if (!field->isEnabled() || x <= field->width() - 20)
        return false;
    QMenu menu;
    for (int months : EntryForm::warrantyMenuMonths()) {
        if (months < 0) {
            menu.addSeparator();
            continue;
        }
        // Whole years are named only above 12 months: 24 gives 2 with the years word, while 12 and
        // 18 stay in months. Zero stands for an undetermined duration.
        QString text;
        if (months == 0)
            text = Languages::Cons_Undetermined();
        else if (months > 12 && months % 12 == 0)
            text = QString::number(months / 12) + QLatin1Char(' ') + Languages::Cons_Years();
        else
            text = QString::number(months) + QLatin1Char(' ') + Languages::Cons_Month();
        // The month count travels as the action's data because the caption may be in years:
        // choosing the 2-year row puts 24 into the field.
        menu.addAction(text)->setData(months);
    }
    const QPoint at = field->mapToGlobal(QPoint(field->width() - 12, -225));
    // WarrantyMenuChooser, when set, picks the action without the menu being opened. A menu closed
    // without a choice gives null: the text stays and the field just takes the focus.
    if (QAction *chosen = WarrantyMenuChooser ? WarrantyMenuChooser(&menu) : menu.exec(at)) {
        const QString text = QString::number(chosen->data().toInt());
        // Qt raises no change for the same text: the caption runs anyway.
        if (field->currentText() == text)
            FieldWarranty_TextChanged(field);
        else
            field->setEditText(text);
        SubLabelMonth();
        SubChangedByHand(field);
    }
    field->setFocus();
    return true;
}

void EntryFormPart::FieldWarranty_TextChanged(ComboBox *)
{
    SubLabelMonth();
}

void EntryFormPart::FieldAmount_GotFocus(TextField *field)
{
    SubEntryFieldFocus(field);
}

void EntryFormPart::FieldWarranty_GotFocus(ComboBox *field)
{
    SubEntryFieldFocus(field);
}

void EntryFormPart::SubLabelMonth()
{
    const EntryForm::WarrantySpan span = EntryForm::warrantySpan(FieldWarranty->currentText());
    switch (span.unit) {
    case EntryForm::WarrantySpan::Undetermined:
        LabelMonth->setText(Languages::Cons_Undetermined());
        break;
    case EntryForm::WarrantySpan::Years:
        LabelMonth->setText(QString::number(span.count) + QLatin1Char(' ') + Languages::Cons_Years());
        break;
    case EntryForm::WarrantySpan::Months:
        LabelMonth->setText(QString::number(span.count) + QLatin1Char(' ') + Languages::Cons_Month());
        break;
    }
    // Set on every call, also when code rather than the user fills the field, so SubRecordEdit
    // clears the flag again once the form is loaded.
    m_state.DataNotSaved.set(true);
}
