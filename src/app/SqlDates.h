#pragma once
// Dates as the archive stores them: "yyyy-MM-dd" for a day, and the filing
// moment as "yyyy-MM-dd HH:mm:ss". One reader for every pass that reads
// them back (search texts, copies between archives, synchronising).

#include <QDate>
#include <QString>
#include <QStringView>

namespace SqlDates {

// The day a stored text holds when it is exactly ten characters of a valid
// "yyyy-MM-dd" (four-digit year, two-digit month and day, a day the month
// has); invalid otherwise (blank, partial, "2024-2-9", "29.02.2024",
// "2024-02-30", a time after the date).
QDate date(QStringView stored);

// The same day as its SQL text ("yyyy-MM-dd"), or empty when stored is not
// a date by the rule above.
QString dateText(QStringView stored);

// A stored filing moment: present when the text is at least ten characters
// and begins with a valid "yyyy-MM-dd"; the time of day follows as
// " HH:mm:ss" or "THH:mm:ss" (anything after it is ignored); a date alone,
// or a time that cannot be read, is midnight. The result is its SQL text
// "yyyy-MM-dd HH:mm:ss", or empty when no date is present. Read without a
// time zone: a stored filing moment is a wall-clock time, and one that a
// clock change skipped stays valid.
QString dateTimeText(QStringView stored);

} // namespace SqlDates
