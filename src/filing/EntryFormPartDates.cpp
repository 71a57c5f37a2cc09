// Main window methods of the entry form's three date fields (the date, the
// second date and the contract date): the keys they take, reading the
// typed text into the window's date, the hint that shows how it was read,
// the OK or warning mark, today's date on leaving an empty field by the
// keyboard, and the calendar from the field's arrow button.


#include "app/KtDate.h"
#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// What tells the three fields apart.
struct DateSlot {
    ComboBox *field = nullptr;
    std::optional<QDateTime> *date = nullptr;
    QLabel *hint = nullptr;          // none for the contract date
    ControlCanvas *mark = nullptr;
    int tag = 0;                     // the calendar's tag
    int arrowPos = 35;
    QString fieldType;               // what the field makes m_state.FieldType, or none
    bool todayWhenLeftEmpty = true;
};

DateSlot slotOf(EntryFormPart &m, ComboBox *field)
{
    if (field == m.FieldDate2)
        return {m.FieldDate2, &m.InvoiceDate2, m.LabelDateInvoiceWarning2, m.DateInvoiceOK2, 2, 35,
                QStringLiteral("Date2"), false};
    if (field == m.FieldDateContract)
        return {m.FieldDateContract, &m.ContractDate, nullptr, m.DateContractOK, 3, 75, QString(), true};
    return {m.FieldDate, &m.InvoiceDate, m.LabelDateInvoiceWarning, m.DateInvoiceOK, 1, 35, QStringLiteral("Date"),
            true};
}

bool typedInto(const QWidget *field)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

// Writes the date into the field as the entry form shows dates; a text that
// stays the same is read again all the same.
void writeDate(EntryFormPart &m, const DateSlot &s, const QDate &date, bool fourDigits)
{
    const QString text = KtDate::AutoDate(date, fourDigits);
    if (s.field->Text() == text)
        m.FieldDate_TextChanged(s.field);
    else
        s.field->setText(text);
}

} // namespace

// ---- one handler for the three fields

bool EntryFormPart::FieldDate_KeyDown(ComboBox *, const QString &key)
{
    // Shortcuts (copy, paste, select all) are no typing.
    if (SubCommandHeld() || EntryForm::dateKeyPasses(key))
        return false;
    QApplication::beep();
    return true;
}

void EntryFormPart::FieldDate_TextChanged(ComboBox *field)
{
    const DateSlot s = slotOf(*this, field);
    const QString text = field->Text();
    const QDate read = EntryForm::readDate(text, KtDate::Format());
    if (read.isValid())
        *s.date = QDateTime(read, QTime(0, 0));
    else
        s.date->reset();
    // The hint shows how the text was read, and only when that differs from
    // the text. A text that reads as no date leaves it as it was (the mark
    // warns).
    if (s.hint && s.date->has_value()) {
        s.hint->setText(KtDate::AutoDate((*s.date)->date(), true));
        s.hint->setVisible(s.hint->text() != text);
    }
    if (s.mark)
        s.mark->update();
    SubSaveCheckEnable();
    m_state.DataNotSaved.set(true);
    if (typedInto(field))
        SubChangedByHand(field);
}

void EntryFormPart::FieldDate_GotFocus(ComboBox *field)
{
    const DateSlot s = slotOf(*this, field);
    if (m_state.FieldType == FieldTypes::Tags)
        m_links.tagsClearFocus();
    if (!s.fieldType.isEmpty())
        SubPlacePopup(field);
    KtSearchResult1->Hide();
    if (!s.fieldType.isEmpty())
        m_state.FieldType = s.fieldType;
    SubScrollIntoView(field);
}

void EntryFormPart::FieldDate_LostFocus(ComboBox *field)
{
    const DateSlot s = slotOf(*this, field);
    // Left by the keyboard, an empty field takes today; a press elsewhere
    // (the calendar's own, too) leaves it empty.
    if (s.todayWhenLeftEmpty && field->Text().isEmpty() && !SubMouseHeld()) {
        *s.date = QDateTime::currentDateTime();
        writeDate(*this, s, (*s.date)->date(), false);
    }
    if (!field->Text().isEmpty() && s.date->has_value())
        writeDate(*this, s, (*s.date)->date(), true);
}

bool EntryFormPart::FieldDate_MouseDown(ComboBox *field, int x, int y)
{
    const DateSlot s = slotOf(*this, field);
    if (m_state.FieldType == FieldTypes::Tags)
        m_links.tagsClearFocus();
    KtSearchResult1->Hide();
    if (!EntryForm::onDateArrow(x, y, field->width(), field->height()))
        return false;
    // A second press on the arrow closes the calendar (its own rule).
    if (m_links.datePickerShown() == s.tag)
        return true;
    const QPoint at = field->mapToGlobal(QPoint(field->width() - 10, field->height()));
    const QDateTime start = s.date->has_value() ? **s.date : QDateTime();
    // The calendar waits while the window goes on; another date field may
    // take it over meanwhile, and this one then gets none.
    QPointer<ComboBox> alive(field);
    const std::optional<QDateTime> chosen = m_links.pickDate(start, at, s.arrowPos, s.tag);
    if (!alive || !chosen)
        return true;
    *s.date = *chosen;
    writeDate(*this, s, chosen->date(), true);
    return true;
}

void EntryFormPart::DateInvoiceOK_Paint(ControlCanvas *, QPainter &g)
{
    if (InvoiceDate)
        KtModule::DrawRetina(&g, KtModule::IcOk, 0, 0);
    else if (!FieldDate->Text().isEmpty())
        KtModule::DrawRetina(&g, KtModule::IcWarning, 0, 0);
}

// ---- the second date and the contract date go the same way

void EntryFormPart::FieldDate2_GotFocus(ComboBox *field)
{
    FieldDate_GotFocus(field);
}

bool EntryFormPart::FieldDate2_KeyDown(ComboBox *field, const QString &key)
{
    return FieldDate_KeyDown(field, key);
}

void EntryFormPart::FieldDate2_TextChanged(ComboBox *field)
{
    FieldDate_TextChanged(field);
}

bool EntryFormPart::FieldDate2_MouseDown(ComboBox *field, int x, int y)
{
    return FieldDate_MouseDown(field, x, y);
}

void EntryFormPart::FieldDate2_LostFocus(ComboBox *field)
{
    FieldDate_LostFocus(field);
}

void EntryFormPart::DateInvoiceOK2_Paint(ControlCanvas *, QPainter &g)
{
    if (InvoiceDate2)
        KtModule::DrawRetina(&g, KtModule::IcOk, 0, 0);
    else if (!FieldDate2->Text().isEmpty())
        KtModule::DrawRetina(&g, KtModule::IcWarning, 0, 0);
}

void EntryFormPart::FieldDateContract_GotFocus(ComboBox *field)
{
    FieldDate_GotFocus(field);
}

bool EntryFormPart::FieldDateContract_KeyDown(ComboBox *field, const QString &key)
{
    return FieldDate_KeyDown(field, key);
}

void EntryFormPart::FieldDateContract_TextChanged(ComboBox *field)
{
    FieldDate_TextChanged(field);
}

bool EntryFormPart::FieldDateContract_MouseDown(ComboBox *field, int x, int y)
{
    return FieldDate_MouseDown(field, x, y);
}

void EntryFormPart::FieldDateContract_LostFocus(ComboBox *field)
{
    FieldDate_LostFocus(field);
}

void EntryFormPart::DateContractOK_Paint(ControlCanvas *, QPainter &g)
{
    // The OK mark needs the field shown; its text alone gives the warning.
    if (ContractDate && FieldDateContract->isVisible())
        KtModule::DrawRetina(&g, KtModule::IcOk, 0, 0);
    else if (!FieldDateContract->Text().isEmpty())
        KtModule::DrawRetina(&g, KtModule::IcWarning, 0, 0);
}
