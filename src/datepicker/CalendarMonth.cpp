/*
 * Computes what the date picker shows and where its arrows lead, from plain values and without
 * state of its own. openingDate gives the first moment to show, fill turns it into cells and
 * labels, and step gives the next moment to fill. Each key in a cell comes from keyOf, and
 * dateOfKey turns it back into the chosen date.
 */
#include "datepicker/CalendarMonth.h"

#include "datepicker/CalendarNames.h"

namespace CalendarMonth {

QDate firstDate()
{
    return QDate(1, 1, 1);
}

QDate lastDate()
{
    return QDate(9999, 12, 31);
}

bool inRange(const QDate &date)
{
    return date.isValid() && date >= firstDate() && date <= lastDate();
}

QDateTime moment(const QDate &date, const QTime &time)
{
    // A time of day that a clock change skips on that date (or a day that
    // starts with the change) gives way to the next half hour that exists.
    for (int halfHours = 0; halfHours < 48; ++halfHours) {
        // addSecs wraps at midnight, so the search stays on the date: from 23:45 the next try is
        // 00:15 of the same day. 48 steps of 1800 seconds cover one full day.
        const QDateTime when(date, time.addSecs(halfHours * 1800));
        if (when.isValid())
            return when;
    }
    return QDateTime();
}

QString keyOf(const QDate &date, const QTime &time)
{
    const QDateTime when = moment(date, time);
    return when.isValid() ? QString::number(when.toSecsSinceEpoch()) : QString();
}

std::optional<QDateTime> dateOfKey(const QString &key)
{
    bool ok = false;
    const qint64 seconds = key.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(seconds);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

Month fill(const QDateTime &shown, int selDay, int selYear, const QDate &today, int firstDayOfWeek,
           const QString &language)
{
    Month result;
    const QDate shownDate = shown.date();
    if (!inRange(shownDate))
        return result;
    const QTime time = shown.time();
    result.title = CalendarNames::title(shownDate, language);
    result.labels = CalendarNames::weekdayLabels(firstDayOfWeek, language);

    // Sunday is 0 here (Qt numbers Monday 1 … Sunday 7); the first column is
    // Sunday or Monday, so labels and cells always agree.
    const QDate first(shownDate.year(), shownDate.month(), 1);
    const int weekday = first.dayOfWeek() % 7;
    const int firstColumnDay = firstDayOfWeek == 0 ? 0 : 1;
    // Adding 7 keeps the remainder from going negative. March 2025 starts on a Saturday: with
    // Monday first, (6 - 1 + 7) % 7 = 5, so cell 0 is 24 February and cell 41 is 6 April.
    const int n = (weekday - firstColumnDay + 7) % 7;
    result.firstCell = n;

    for (int cell = 0; cell < CellCount; ++cell) {
        const QDate d = first.addDays(cell - n);
        if (!inRange(d))
            continue;
        Row &row = result.items[size_t(cell)];
        row[Day] = QString::number(d.day());
        row[Key] = keyOf(d, time);
        if (cell < n) {
            row[State] = QStringLiteral("0");
            continue; // the days before the 1st carry no today mark
        }
        // Tested before the selection, so a selected day seen from a neighbouring month stays "0".
        // The selection needs the year too: day 60 is 1 March in 2025 but 29 February in 2024.
        if (d.month() != first.month() || d.year() != first.year())
            row[State] = QStringLiteral("0");
        else if (d.dayOfYear() == selDay && d.year() == selYear)
            row[State] = QStringLiteral("1");
        else
            row[State] = QStringLiteral("2");
        if (d == today)
            row[Today] = QStringLiteral("X");
    }
    return result;
}

QDateTime openingDate(const QDateTime &given, const QDate &today)
{
    const QDate date = given.isValid() && inRange(given.date()) ? given.date() : today;
    return moment(date, QTime(0, 0));
}

QDateTime step(const QDateTime &shown, Step step)
{
    const QDate d = shown.date();
    if (!d.isValid())
        return shown;
    // The 15th exists in every month, so no step is clipped; from 31 January, a month forward
    // would end on 28 or 29 February.
    const QDate mid(d.year(), d.month(), 15);
    QDate target;
    switch (step) {
    case Step::YearBack:
        target = mid.addYears(-1);
        break;
    case Step::MonthBack:
        target = mid.addMonths(-1);
        break;
    case Step::MonthForward:
        target = mid.addMonths(1);
        break;
    case Step::YearForward:
        target = mid.addYears(1);
        break;
    }
    // December 9999 plus a month fails inRange, and shown comes back with its own day, not the
    // 15th.
    const QDateTime moved = inRange(target) ? moment(target, shown.time()) : QDateTime();
    return moved.isValid() ? moved : shown;
}

} // namespace CalendarMonth
