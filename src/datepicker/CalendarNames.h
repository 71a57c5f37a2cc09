#pragma once
// The date picker's own texts: the weekday abbreviations of its label row and
// the month names of its title. Each is looked up under its key
// ("KtCalender.Cons_D0" … "KtCalender.Cons_D6" for Sunday to Saturday,
// "KtCalender.Cons_M1" … "KtCalender.Cons_M12" for January to December) in
// the given language (empty: the language in use). Unlike the shared texts,
// their built-in wording is English; French and German come from the tables
// lang/datepicker.fr.tsv and lang/datepicker.de.tsv.

#include <QDate>
#include <QString>
#include <QStringList>

namespace CalendarNames {

// Weekday day (0 Sunday … 6 Saturday); the empty text outside that range.
QString weekday(int day, const QString &language = QString());
// Month month (1 January … 12 December); the empty text outside that range.
QString month(int month, const QString &language = QString());
// The key of each text, and its English built-in wording.
QString weekdayKey(int day);
QString monthKey(int month);
QString weekdayBuiltIn(int day);
QString monthBuiltIn(int month);

// The seven label texts from left to right: Sunday first when firstDayOfWeek
// is 0, Monday first for any other value.
QStringList weekdayLabels(int firstDayOfWeek, const QString &language = QString());

// The title of the month of date: its name, two blanks and the year in plain
// digits ("March  2025"), never with a thousands separator.
QString title(const QDate &date, const QString &language = QString());

} // namespace CalendarNames
