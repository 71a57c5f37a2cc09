// What the other parts and the window ask of the entry form: its fields by
// name, the book and warranty the suggestion fills, the busy wheel of the
// pages panel, the suggestion popup's rows and place, the captions, the
// currency pop-up and the title band.

#include "filing/EntryFormPart.h"

#include "app/KtColor.h"
#include "controls/ControlCanvas.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSpinner.h"
#include "controls/KtSwitch.h"
#include "controls/SuggestionKeys.h"
#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "viewer/WebViewShow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>

using EntryForm::Field;

// Gives callers access to the entry form through Field values and plain calls, so that they need
// not hold its widgets. Text is read and written by a switch per field, while focus and geometry
// go through SubEntryFieldWidget; a field without a case reads as an empty string and ignores
// writes. One popup, KtSearchResult1, serves both the suggestions and the candidates, so its rows,
// fit setting and place are shared state that the last caller decides. A field's rectangle from
// fieldGeometry is in the coordinates of that popup's parent, ready for the calls that place it.
QString EntryFormPart::text(Field field) const
{
    switch (field) {
    case Field::Company: return FieldCompany->text();
    case Field::Reference: return FieldReference->text();
    case Field::Category: return FieldCategory->Text();
    case Field::WarrantyMonths: return FieldWarranty->Text();
    case Field::Date1: return FieldDate->Text();
    case Field::Date2: return FieldDate2->Text();
    case Field::ContractDate: return FieldDateContract->Text();
    case Field::Amount: return FieldAmount->text();
    case Field::Detail: return TextAreaDetail->Text();
    default: return QString();
    }
}

void EntryFormPart::setText(Field field, const QString &text)
{
    switch (field) {
    case Field::Company: FieldCompany->setText(text); break;
    case Field::Reference: FieldReference->setText(text); break;
    case Field::Category: FieldCategory->setText(text); break;
    case Field::WarrantyMonths: FieldWarranty->setText(text); break;
    case Field::Date1: FieldDate->setText(text); break;
    case Field::Date2: FieldDate2->setText(text); break;
    case Field::ContractDate: FieldDateContract->setText(text); break;
    case Field::Amount: FieldAmount->setText(text); break;
    case Field::Detail: TextAreaDetail->setText(text); break;
    default: break;
    }
}

// A field without a widget is skipped. Selecting all works for line edits and for combo boxes that
// have a line edit; other controls just get the focus.
void EntryFormPart::focus(Field field, bool selectAll, Qt::FocusReason reason)
{
    QWidget *control = SubEntryFieldWidget(field);
    if (!control)
        return;
    control->setFocus(reason);
    if (!selectAll)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->selectAll();
    else if (auto *box = qobject_cast<QComboBox *>(control); box && box->lineEdit())
        box->lineEdit()->selectAll();
}

bool EntryFormPart::hasFocus(Field field) const
{
    const QWidget *control = SubEntryFieldWidget(field);
    return control && control->hasFocus();
}

// Goes through global coordinates because the field and the popup may have different parents. With
// the field at global (300, 200) and the popup's parent at (100, 50), the result starts at (200,
// 150). The rectangle is null if the field has no widget or the popup no parent.
QRect EntryFormPart::fieldGeometry(Field field) const
{
    const QWidget *control = SubEntryFieldWidget(field);
    const QWidget *frame = KtSearchResult1 ? KtSearchResult1->parentWidget() : nullptr;
    if (!control || !frame)
        return QRect();
    return QRect(frame->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size());
}

// The first row with exactly this tag wins; an unknown code leaves the current choice as it was.
void EntryFormPart::chooseBookCode(const QString &code)
{
    const QString tag = QStringLiteral("SelFolder|") + code;
    for (int row = 0; row < PopupType->ListCount(); ++row) {
        if (PopupType->RowTag(row) == tag) {
            PopupType->setListIndex(row);
            return;
        }
    }
}

// The prefix is 10 characters long, so "SelFolder|AB" gives "AB". No selection, or a row with
// another kind of tag, gives an empty string.
QString EntryFormPart::bookCode() const
{
    const int row = PopupType->ListIndex();
    const QString tag = row < 0 ? QString() : PopupType->RowTag(row);
    return tag.startsWith(QLatin1String("SelFolder|")) ? tag.mid(10) : QString();
}

void EntryFormPart::setWarranty(bool on)
{
    CheckWarranty->setChecked(on);
}

bool EntryFormPart::warranty() const
{
    return CheckWarranty->isChecked();
}

void EntryFormPart::showTextBusy(bool busy)
{
    ProgressOCR->setVisible(busy);
    if (busy)
        ProgressOCR->ON();
    else
        ProgressOCR->OFF();
}

void EntryFormPart::fitSuggestionsToRows(bool fits)
{
    KtSearchResult1->setFitsRows(fits);
}

void EntryFormPart::setSuggestionRows(const QStringList &rows)
{
    KtSearchResult1->DeleteAllRows();
    KtSearchResult1->AddRows(rows);
    KtSearchResult1->setScrollPosition(0);
}

// Takes only the top from popupPlace and keeps the popup's own x and size. The height is read
// here, so whatever changes it has to come first.
void EntryFormPart::hangSuggestionsUnder(const QRect &field)
{
    KtSearchResult *popup = KtSearchResult1;
    popup->move(popup->x(), SuggestionKeys::popupPlace(field, popup->height()).top());
    popup->show();
    popup->raise();
}

void EntryFormPart::showSuggestions()
{
    KtSearchResult1->show();
}

// Unlike hangSuggestionsUnder, this takes over the whole rectangle, width included. The fit
// setting stays off afterwards, until fitSuggestionsToRows sets it again.
void EntryFormPart::showCandidatesUnder(const QRect &field, const QStringList &rows)
{
    KtSearchResult *popup = KtSearchResult1;
    popup->setFitsRows(false);
    popup->DeleteAllRows();
    for (const QString &row : rows)
        popup->AddRow(row);
    popup->setGeometry(SuggestionKeys::popupPlace(field, popup->height()));
    popup->show();
    popup->raise();
}

void EntryFormPart::showCaptions(const QString &company, const QString &reference, const QString &category,
                                 const QString &date, const QString &date2)
{
    LabelCompany->setValue(company);
    LabelReference->setValue(reference);
    LabelCategory->setValue(category);
    LabelDate->setValue(date);
    LabelDate2->setValue(date2);
    LabelCheckCompagny->setText(company);
    LabelCheckReference->setText(reference);
    LabelCheckDate->setText(date);
}

void EntryFormPart::scrollToTop()
{
    ScrollAdd->setValue(0);
}

void EntryFormPart::enableDataAnalysis(bool on)
{
    if (SwitchDataAnalysis)
        SwitchDataAnalysis->setEnabled(on);
}

void EntryFormPart::followDesktopColours()
{
    if (!TextAreaDetail)
        return;
    QPalette p = TextAreaDetail->palette();
    // Compared first, since setting a palette sends the widget a change event even when the colour
    // is the same.
    if (p.color(QPalette::Base) != KtColor::KtcontrolColor()) {
        p.setColor(QPalette::Base, KtColor::KtcontrolColor());
        TextAreaDetail->setPalette(p);
    }
}

void EntryFormPart::repaintBand()
{
    if (CanvasFondAdd)
        CanvasFondAdd->update();
}

std::optional<QRect> EntryFormPart::webViewArea(const QWidget *onto, const QWidget *container, int bottomBand) const
{
    if (!CanvasFondAdd || !container)
        return std::nullopt;
    return WebViewShow::webViewArea(onto, CanvasFondAdd, container, bottomBand);
}

int EntryFormPart::currencyIndex() const
{
    return PopupCurrency ? PopupCurrency->ListIndex() : -1;
}

// Signals are blocked so that filling the list does not count as a choice by the user:
// PopupCurrency_Change would mark the form as unsaved and could open the preferences. The rows go
// in before the index, which refers to the new list.
void EntryFormPart::setCurrencyPopup(const QList<PopupRow> &rows, int index)
{
    if (!PopupCurrency)
        return;
    const QSignalBlocker quiet(PopupCurrency);
    PopupCurrency->setRows(rows);
    PopupCurrency->setListIndex(index);
}
