/*
 * Gives the date picker its weekday and month names by number. weekday and month check the number,
 * then pass its key and English wording to Languages::lookup; weekdayLabels and title build on
 * these two.
 */
#include "datepicker/CalendarNames.h"

#include "texts/Languages.h"

#include <array>

namespace {

// Index 0 is Sunday, in step with the key numbers. kMonths also starts at 0 while its keys start
// at 1, so monthBuiltIn subtracts 1.
const std::array<const char *, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char *, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};

} // namespace

namespace CalendarNames {

QString weekdayKey(int day)
{
    return QStringLiteral("KtCalender.Cons_D%1").arg(day);
}

QString monthKey(int month)
{
    return QStringLiteral("KtCalender.Cons_M%1").arg(month);
}

QString weekdayBuiltIn(int day)
{
    return day >= 0 && day < 7 ? QString::fromLatin1(kDays[size_t(day)]) : QString();
}

QString monthBuiltIn(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[size_t(month - 1)]) : QString();
}

QString weekday(int day, const QString &language)
{
    if (day < 0 || day > 6)
        return QString();
    return Languages::lookup(weekdayKey(day), weekdayBuiltIn(day), language);
}

QString month(int month, const QString &language)
{
    if (month < 1 || month > 12)
        return QString();
    return Languages::lookup(monthKey(month), monthBuiltIn(month), language);
}

QStringList weekdayLabels(int firstDayOfWeek, const QString &language)
{
    // CalendarMonth::fill picks its first column by the same rule; change both together, or labels
    // stand over the wrong days. With Monday first, column 6 is (1 + 6) % 7 = 0, Sunday.
    const int first = firstDayOfWeek == 0 ? 0 : 1;
    QStringList labels;
    for (int column = 0; column < 7; ++column)
        labels.append(weekday((first + column) % 7, language));
    return labels;
}

QString title(const QDate &date, const QString &language)
{
    // An invalid date has month and year 0, which would make a title of two blanks and "0".
    if (!date.isValid())
        return QString();
    return month(date.month(), language) + QStringLiteral("  ") + QString::number(date.year());
}

} // namespace CalendarNames
