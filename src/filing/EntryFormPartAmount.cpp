// Main window methods of the entry form's amount and currency.


#include "app/KtFormat.h"
#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "controls/KtSwitch.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QLabel>

bool EntryFormPart::FieldAmount_KeyDown(TextField *field, const QString &key)
{
    // Shortcuts (select all, copy, paste, undo) are no typing: the field
    // acts on them as usual.
    if (SubCommandHeld())
        return false;
    const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const int length = field->hasSelectedText() ? int(field->selectedText().size()) : 0;
    const EntryForm::AmountKey k = EntryForm::amountKey(field->text(), start, length, key);
    if (!k.taken)
        return false;
    if (k.beep) {
        QApplication::beep();
        return true;
    }
    if (k.text != field->text())
        field->setText(k.text);
    field->setCursorPosition(k.caret);
    return true;
}

void EntryFormPart::FieldAmount_TextChange(TextField *field)
{
    // The amount as it will be stored.
    LabelAmount->setText(KtFormat::KtFormat(KtFormat::KtFormat(field->text()), false));
    m_state.DataNotSaved.set(true);
    // Typed by the user: a later suggestion leaves the form alone.
    if (field->hasFocus())
        SubChangedByHand(field);
}

QList<PopupRow> EntryFormPart::currencyRows() const
{
    return PopupCurrency ? PopupCurrency->rows() : QList<PopupRow>();
}

void EntryFormPart::setCurrencyRows(const QList<PopupRow> &rows)
{
    PopupCurrency->setRows(rows);
}

std::optional<QString> EntryFormPart::finishCurrencyRows()
{
    if (PopupCurrency->ListCount() == 0)
        return std::nullopt;
    PopupCurrency->AddSeparator();
    PopupCurrency->AddRow(Languages::Cons_Other(), QStringLiteral("WinPrefs"));
    PopupCurrency->setListIndex(0);
    return PopupCurrency->itemText(0);
}

bool EntryFormPart::dataAnalysis() const
{
    return SwitchDataAnalysis->Value();
}

void EntryFormPart::setDataAnalysis(bool on)
{
    SwitchDataAnalysis->setValue(on);
}

void EntryFormPart::PopupCurrency_Change(PopupMenu *menu)
{
    if (menu->currentText().size() == 3) {
        m_state.DataNotSaved.set(true);
        return;
    }
    // The last row opens the currency preferences; the document's currency
    // never stays on it.
    if (menu->RowTag(menu->ListIndex()) == QLatin1String("WinPrefs")) {
        if (OpenCurrencyPrefs)
            OpenCurrencyPrefs();
        else
            m_links.openPrefs(1);
    }
    if (menu->ListIndex() != 0 && menu->count() > 0)
        menu->setListIndex(0);
    m_state.DataNotSaved.set(true);
}
