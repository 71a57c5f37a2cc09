#pragma once
// The month the date picker shows, without any window: the 42 day cells of
// six weeks, their texts, the title and the weekday labels, and the moves of
// the shown month. The picker keeps what fill() gives and paints from it.
//
// A cell's date key (column 2) is the cell's date at the time of day of the
// shown date, as local seconds since 1970. Each cell's date comes from date
// arithmetic on days, never from adding seconds, so a day that gains or loses
// an hour never moves a key onto another date.
//
// The picker covers the years 1 to 9999. Cells that would fall outside stay
// empty, and the arrows stay on a month at either end.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace CalendarMonth {

inline constexpr int CellCount = 42;

// One row per cell: day of the month ("1" … "31"), state ("0" a day of the
// previous or next month, "1" the selected day, "2" another day of the
// shown month, empty for a cell outside the range), date key, "X" when the
// cell is today (never for the days before the 1st).
enum Column { Day = 0, State = 1, Key = 2, Today = 3 };
using Row = std::array<QString, 4>;
using Items = std::array<Row, CellCount>;

struct Month {
    Items items{};
    int firstCell = 0; // the cell of the 1st of the month (0 … 6)
    QString title;     // "March  2025"
    QStringList labels; // the seven weekday labels, left to right
};

QDate firstDate(); // 1 January of the year 1
QDate lastDate();  // 31 December 9999
bool inRange(const QDate &date);

// The month of shown, with the day selDay of the year selYear marked as
// selected, today marked, and weeks starting on Sunday when firstDayOfWeek is
// 0 and on Monday for any other value. Names in the given language (empty:
// the language in use).
Month fill(const QDateTime &shown, int selDay, int selYear, const QDate &today, int firstDayOfWeek,
           const QString &language = QString());

// The date the picker opens on: a copy of given at 00:00:00, or today at
// 00:00:00 when given is invalid or outside the range.
QDateTime openingDate(const QDateTime &given, const QDate &today);

enum class Step { YearBack, MonthBack, MonthForward, YearForward };
// The shown date moved by one step: its day becomes 15, then its month or
// year moves, the time of day kept. Unchanged when the target month lies
// outside the range.
QDateTime step(const QDateTime &shown, Step step);

// The moment of a date at a time of day; when the clock skips that time on
// that date, the next half hour that exists (invalid only for a date the
// clock skips whole).
QDateTime moment(const QDate &date, const QTime &time);

// The key of a date at a time of day (its moment), and the date and time a key stands for
// (none for an empty or unreadable key).
QString keyOf(const QDate &date, const QTime &time);
std::optional<QDateTime> dateOfKey(const QString &key);

} // namespace CalendarMonth
