// Rules of the entry form that need no window: how far the form scrolls,
// when Save may be pressed, what the save-check bubble marks and its shape.

#pragma once

#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class KtDateFormat;

namespace EntryForm {

// One step of the form's scroll bar moves the fields by this many pixels.
constexpr int ScrollStep = 8;

// The scroll bar value that brings a field that gains the focus into view:
// fieldTop is its top as it shows now (already moved up by scrollPos),
// panelHeight the height of the form panel. Lower fields come to rest with
// their top just under the panel's height; fields that fit scroll to 0.
int scrollIntoView(int fieldTop, int scrollPos, int panelHeight);

// The new scroll bar value after a wheel turn of delta steps (positive
// downwards), kept between 0 and maximum.
int wheelValue(int value, int delta, int maximum);

// What the form holds for the Save rule and for the bubble's marks.
struct SaveState {
    bool pageTicked = false;      // a row of the page list is ticked
    bool noFile = false;          // the document is filed without a file
    QString company;
    QString reference;
    QString dateText;             // the date field's text
    bool invoiceDate = false;     // the date field reads as a date
    int contractKind = 0;         // 0 to 4
    QString contractDateText;
    bool contractDate = false;    // the contract date field reads as a date
};

// Contract kinds 2 and 3 carry a contract date.
bool contractKindHasDate(int kind);

// Save may be pressed: a page ticked or no-file mode, company and reference
// not empty (blanks count as text), a date typed that reads as a date, and
// the same for the contract date where the contract kind has one.
bool canSave(const SaveState &state);

// The four lines of the save-check bubble, true where the requirement is
// met. The date line looks at the read dates only, not at the texts.
struct SaveMarks {
    bool company = false;
    bool reference = false;
    bool date = false;
    bool file = false;
};
SaveMarks saveMarks(const SaveState &state);

// The bubble's outline for a canvas of w by h pixels: a body with cut
// corners and a tail leaning left from its bottom edge (27 points).
QList<QPoint> bubblePolygon(int w, int h);

// A typed or pasted line break becomes a blank: each carriage return and
// each line feed is replaced by one blank; nothing else changes.
QString cleanField(const QString &text);

// The leading number of a text, cut toward zero ("7.9" 7, "-24" -24,
// blanks before it skipped); 0 when the text starts with no number.
int leadingWhole(const QString &text);

// How the warranty caption spells a duration of months out: undetermined
// for 0, whole years above twelve months, months otherwise.
struct WarrantySpan {
    enum Unit { Undetermined, Months, Years } unit = Undetermined;
    int count = 0;
};
WarrantySpan warrantySpan(const QString &monthsText);

// The warranty menu's rows as months: -1 marks the separator.
QList<int> warrantyMenuMonths();

// A key typed into the amount field (its one-character key text, arrows
// and the like below code 30): digits, "'", " ", ".", "," and forward
// delete pass to the field; "-" toggles the sign, "+" drops it; any other
// key of code 30 or more beeps. The sign goes only when a "-" is still in
// front once the selection is gone.
struct AmountKey {
    bool taken = false;    // the field must not act on the key
    bool beep = false;
    QString text;          // the text afterwards when taken
    int caret = 0;         // … and the caret
};
AmountKey amountKey(const QString &text, int selectionStart, int selectionLength, const QString &key);

// ---- the date fields

// Digits, the separators ".,-/\", forward delete and the control codes
// below 30 (Return, Tab, Backspace, the left and right arrows …) reach a
// date field; every other key is refused with a beep.
bool dateKeyPasses(const QString &key);

// Six digits typed for a date ("010234") as the three pairs joined by the
// date separator ("01.02.34"); the empty text for anything else.
QString sixDigitDate(const QString &text, const QString &separator);

// A date as typed: the date writer's own forms (the short date, the
// four-digit form), then any three numbers apart by the accepted
// separators in the short date's order of day, month and year, with or
// without leading zeros and with a two- or four-digit year, then six digits
// as the three pairs of the short form. Null when the text is no date.
QDate readDate(const QString &text, const KtDateFormat &format);

// A press at (x, y) of a date field w by h pixels is on its arrow button:
// strictly inside the rightmost 19 pixels.
bool onDateArrow(int x, int y, int w, int h);

// ---- the detail text

// A web or mail address found in one line of the detail text: where it
// stands and what opening it opens (http, https or mailto only; a bare
// "www." address opens over http).
struct DetailLink {
    int start = 0;
    int length = 0;
    QString url;
};
QList<DetailLink> detailLinks(const QString &line);

// ---- the per-file memo

// The memo key of a form filled while no page row is selected.
inline const char *const NoFileKey = "NoFile";

// Whether a page list click, adding files or showing the duplicates store
// the form: one of category, tags, company, reference, first date and
// amount holds anything.
bool memoWorthStoring(const QString &category, const QString &tags, const QString &company,
                      const QString &reference, const QString &date, const QString &amount);

// The fields of the entry form that the user changes. Every change made by
// hand to any of them goes through one step (EntryFormPart::SubChangedByHand),
// which marks the form unsaved and changed by hand.
enum class Field {
    Book,           // PopupType
    Category,       // FieldCategory
    Tags,           // KtTags1
    Company,        // FieldCompany
    Reference,      // FieldReference
    Date1,          // FieldDate
    Date2,          // FieldDate2
    Amount,         // FieldAmount
    Currency,       // PopupCurrency
    WarrantyBox,    // CheckWarranty
    WarrantyMonths, // FieldWarranty
    ContractKind,   // PopupContract
    ContractDate,   // FieldDateContract
    Detail,         // TextAreaDetail
};
// Every field, in the form's order.
QList<Field> fields();
// The field's name as the form's design names its control.
QString controlName(Field field);
// Whether a hand change of the field stops choosing a company from filling
// the form (book, category and tags: the values the filling would replace);
// the other fields are typed on their own and leave the filling free.
bool handChangeStopsFilling(Field field);

} // namespace EntryForm
