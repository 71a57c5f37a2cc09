// Rules of the entry form that need no window: how far the form scrolls,
// when Save may be pressed, what the save-check bubble marks and its shape.

#pragma once

#include <QList>
#include <QPoint>
#include <QString>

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

} // namespace EntryForm
