// The entry form's company, reference and category fields and the
// suggestion popup they share: which field owns the
// popup, where it hangs, the keys that move through it and take a row, and
// the category menu of the categories in use.

#include "filing/EntryFormPart.h"

#include "controls/KtSwitch.h"

#include "controls/KeyCodes.h"
#include "controls/KtSearchResult.h"
#include "controls/SuggestionKeys.h"
#include "controls/WindowControls.h"
#include "app/WindowState.h"
#include "filing/EntryForm.h"
#include "sourcelist/SourceNodes.h"
#include "sourcelist/SourceTargets.h"
#include "texts/MenuRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

namespace {


// The line a field's text is typed in (a combo box's own line).
QLineEdit *lineOf(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return nullptr;
}

// A line break typed or pasted becomes a blank; true when the text was
// changed (the change runs the handler again, which goes on from there).
bool cleanLineBreaks(QWidget *field)
{
    QLineEdit *line = lineOf(field);
    if (!line)
        return false;
    const QString text = line->text();
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return false;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(EntryForm::cleanField(text));
    else
        line->setText(EntryForm::cleanField(text));
    return true;
}

// The field has the keyboard focus (a text typed or pasted by the user).
bool typedInto(const QWidget *field)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

} // namespace

EntryFormPart::EntryFormPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

// A field takes the popup over: it hangs under the field, empty and
// hidden, and offers the field's values at once when the setting says so.
void EntryFormPart::takePopup(QWidget *field, const QString &type)
{
    if (m_state.FieldType == FieldTypes::Tags)
        m_links.tagsClearFocus();
    SubPlacePopup(field);
    KtSearchResult1->Hide();
    m_state.FieldType = type;
    if (m_state.DisplaySearchList)
        m_links.searchField(false);
    SubScrollIntoView(field);
}

// Every change of a suggesting field's text (line breaks already gone):
// the owning field's suggestions follow, Save is decided again, the form
// is not saved. A category change always counts as made by hand (by the
// suggestion, when it writes); the company and reference only when typed.
void EntryFormPart::suggestingTextChanged(QWidget *field, const QString &text, bool category)
{
    if (!text.isEmpty())
        m_links.searchField(false);
    else if (m_state.DisplaySearchList)
        m_links.searchField(true);
    SubSaveCheckEnable();
    m_state.DataNotSaved.set(true);
    if (category || typedInto(field))
        SubChangedByHand(field);
}

// Leaving a suggesting field: a popup with rows stays (a click into its
// list takes the focus), an empty one goes.
void EntryFormPart::leaveSuggestingField()
{
    if (KtSearchResult1->ListCount() == 0)
        KtSearchResult1->Hide();
}

// ---- shared by the fields

Qt::KeyboardModifiers EntryFormPart::modifiersNow() const
{
    // Within a key handler, what was held with the key: the window system
    // may already have seen Ctrl or Shift let go.
    if (const std::optional<Qt::KeyboardModifiers> held = Keys::modifiersInHand())
        return *held;
    return KeyboardNow ? KeyboardNow() : QGuiApplication::queryKeyboardModifiers();
}

bool EntryFormPart::SubShiftHeld() const
{
    return modifiersNow().testFlag(Qt::ShiftModifier);
}

bool EntryFormPart::SubCommandHeld() const
{
    return Keys::isCommand(modifiersNow());
}

bool EntryFormPart::SubMouseHeld() const
{
    const Qt::MouseButtons now = MouseButtonsNow ? MouseButtonsNow() : QGuiApplication::mouseButtons();
    return now != Qt::NoButton;
}

void EntryFormPart::SubPlacePopup(QWidget *field)
{
    QWidget *frame = KtSearchResult1 ? KtSearchResult1->parentWidget() : nullptr;
    if (!field || !frame)
        return;
    const QRect at(frame->mapFromGlobal(field->mapToGlobal(QPoint(0, 0))), field->size());
    KtSearchResult1->setGeometry(SuggestionKeys::popupPlace(at, KtSearchResult1->height()));
}

bool EntryFormPart::suggestionsShown() const
{
    return KtSearchResult1 && !KtSearchResult1->isHidden();
}

QStringList EntryFormPart::suggestions() const
{
    QStringList rows;
    for (int i = 0; i < KtSearchResult1->ListCount(); ++i)
        rows << KtSearchResult1->List(i);
    return rows;
}

std::optional<QString> EntryFormPart::chosenSuggestion() const
{
    const int row = KtSearchResult1->ListIndex();
    if (row < 0)
        return std::nullopt;
    return KtSearchResult1->List(row);
}

void EntryFormPart::stepSuggestion(ushort key)
{
    KtSearchResult *popup = KtSearchResult1;
    popup->setListIndex(SuggestionKeys::popupKey(key, false, popup->ListCount(), popup->ListIndex()).listIndex);
}

void EntryFormPart::hideSuggestions()
{
    if (KtSearchResult1)
        KtSearchResult1->Hide();
}

void EntryFormPart::hangPopupUnder(QWidget *field)
{
    QWidget *frame = KtSearchResult1 ? KtSearchResult1->parentWidget() : nullptr;
    if (!frame)
        return;
    const QPoint under = frame->mapFromGlobal(field->mapToGlobal(QPoint(0, field->height() + 1)));
    KtSearchResult1->move(KtSearchResult1->x(), under.y());
}

void EntryFormPart::SubMarkHandEdit(bool typedOnly)
{
    m_state.DataNotSaved.set(true);
    if (m_state.AutoCompleteInUse) {
        // The suggestion writing the form is no change by hand.
        m_state.DataManuelChanged = false;
        return;
    }
    if (typedOnly) {
        if (!m_state.DataManuelChanged)
            m_state.DataManuelTypedOnly = true;
    } else {
        m_state.DataManuelTypedOnly = false;
    }
    m_state.DataManuelChanged = true;
}

bool EntryFormPart::SubFillFromCompanyAllowed() const
{
    // A company typed by hand is what the filling starts from: only hand
    // changes of the fields it fills stop it.
    return (SwitchDataAnalysis && SwitchDataAnalysis->Value()) && (!m_state.DataManuelChanged || m_state.DataManuelTypedOnly);
}

bool EntryFormPart::SubFillFromCompany()
{
    if (!SubFillFromCompanyAllowed())
        return false;
    FieldReference->setText(QString());
    m_links.autoCompleteCategory(QString());
    FieldReference->setFocus();
    FieldReference->selectAll();
    return true;
}

bool EntryFormPart::SubPopupKey(QWidget *field, const QString &key, QWidget *next, const std::function<void()> &taken)
{
    if (!KtSearchResult1 || KtSearchResult1->isHidden() || key.isEmpty())
        return false;
    KtSearchResult *popup = KtSearchResult1;
    const SuggestionKeys::PopupKey k =
        SuggestionKeys::popupKey(key.at(0).unicode(), SubShiftHeld(), popup->ListCount(), popup->ListIndex());
    if (!k.taken)
        return false;
    if (k.listIndex != popup->ListIndex())
        popup->setListIndex(k.listIndex);
    if (k.takeRow >= 0) {
        // Taking the row refills the popup through the field's own change.
        const QString text = popup->List(k.takeRow);
        if (auto *combo = qobject_cast<QComboBox *>(field))
            combo->setEditText(text);
        else if (QLineEdit *line = lineOf(field))
            line->setText(text);
        if (!k.nextField)
            if (QLineEdit *line = lineOf(field))
                line->setCursorPosition(int(line->text().size()));
        if (taken)
            taken();
    }
    if (k.nextField && next)
        next->setFocus(Qt::TabFocusReason);
    // Last, so that whatever the next field or the filling opened closes.
    if (k.hide)
        popup->Hide();
    return true;
}

// ---- company

void EntryFormPart::FieldCompany_GotFocus(TextField *field)
{
    if (m_state.FieldType == FieldTypes::Tags)
        m_links.tagsClearFocus();
    if (m_state.FieldType != FieldTypes::Company) {
        m_state.FieldType = FieldTypes::Company;
        SubPlacePopup(field);
        KtSearchResult1->Hide();
        if (m_state.DisplaySearchList)
            m_links.searchField(false);
    } else if (m_state.DisplaySearchList) {
        // Back from the popup itself: it stays as it is when shown.
        m_links.searchField(true);
    }
    SubScrollIntoView(field);
}

void EntryFormPart::FieldCompany_TextChange(TextField *field)
{
    if (!cleanLineBreaks(field))
        suggestingTextChanged(field, field->text(), false);
}

bool EntryFormPart::FieldCompany_KeyDown(TextField *field, const QString &key)
{
    return SubPopupKey(field, key, FieldReference, [this]() { SubFillFromCompany(); });
}

void EntryFormPart::FieldCompany_LostFocus(TextField *)
{
    leaveSuggestingField();
}

// ---- reference

void EntryFormPart::FieldReference_GotFocus(TextField *field)
{
    takePopup(field, FieldTypes::Reference);
}

void EntryFormPart::FieldReference_TextChange(TextField *field)
{
    if (!cleanLineBreaks(field))
        suggestingTextChanged(field, field->text(), false);
}

bool EntryFormPart::FieldReference_KeyDown(TextField *field, const QString &key)
{
    return SubPopupKey(field, key, FieldDate, {});
}

void EntryFormPart::FieldReference_LostFocus(TextField *)
{
    leaveSuggestingField();
}

// ---- category

void EntryFormPart::FieldCategory_GotFocus(ComboBox *field)
{
    takePopup(field, FieldTypes::Category);
}

void EntryFormPart::FieldCategory_TextChanged(ComboBox *field)
{
    if (!cleanLineBreaks(field))
        suggestingTextChanged(field, field->Text(), true);
}

bool EntryFormPart::FieldCategory_KeyDown(ComboBox *field, const QString &key)
{
    if (SubPopupKey(field, key, FieldCompany, {}))
        return true;
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    // The arrows never move the caret here; Shift+Tab goes to the detail.
    if (code == Keys::Up || code == Keys::Down)
        return true;
    if (code == Keys::Tab && SubShiftHeld()) {
        TextAreaDetail->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void EntryFormPart::FieldCategory_LostFocus(ComboBox *)
{
    leaveSuggestingField();
}

bool EntryFormPart::FieldCategory_MouseDown(ComboBox *field, int x, int)
{
    // Only the arrow end opens the menu of the categories in use.
    if (!field->isEnabled() || x <= field->width() - 20)
        return false;
    QMenu menu;
    for (const QString &category : MenuRules::categoriesInUse(m_state.db)) {
        // "&" shows as itself, not as a shortcut mark.
        QAction *row = menu.addAction(QString(category).replace(QLatin1Char('&'), QStringLiteral("&&")));
        row->setData(category);
    }
    QAction *chosen = CategoryMenuChooser
                          ? CategoryMenuChooser(&menu)
                          : menu.exec(field->mapToGlobal(QPoint(field->width() - 12, 0)));
    if (chosen) {
        const QString text = chosen->data().toString();
        // Qt raises no change for the same text: the handler runs anyway.
        if (field->Text() == text)
            FieldCategory_TextChanged(field);
        else
            field->setText(text);
        FieldCompany->setFocus(Qt::OtherFocusReason);
        SubChangedByHand(field);
    } else {
        field->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void EntryFormPart::SubFillEntryForm(const SourceTargets::EntryFill &fill)
{
    // What a double-clicked source-list row gives the entry form.
    // The book pop-up: the first row whose tag names the code after its "|".
    if (PopupType && !fill.book.isEmpty()) {
        for (int i = 0; i < PopupType->ListCount(); ++i) {
            if (SourceNodes::same(PopupType->RowTag(i).section(QLatin1Char('|'), 1, 1), fill.book)) {
                PopupType->setListIndex(i);
                break;
            }
        }
    }
    if (fill.company && FieldCompany) {
        FieldCompany->setText(*fill.company);
        if (FieldCategory)
            FieldCategory->setText(QString());
        // The company is there: the reference comes next.
        FieldCompany->setFocus();
        if (FieldReference)
            FieldReference->setFocus();
    }
    if (fill.reference && FieldReference)
        FieldReference->setText(*fill.reference);
    if (fill.category && FieldCategory)
        FieldCategory->setText(*fill.category);
    if (fill.tag)
        m_links.addTag(*fill.tag);
    if (fill.warranty && CheckWarranty)
        CheckWarranty->setChecked(*fill.warranty);
    if (fill.contract >= 0 && PopupContract)
        PopupContract->setListIndex(fill.contract);
    if (KtSearchResult1)
        KtSearchResult1->Hide();
}
