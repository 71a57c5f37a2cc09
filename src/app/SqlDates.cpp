#include "app/SqlDates.h"

#include <QTime>

namespace SqlDates {

namespace {

// Digits of a fixed-format text: the number, or -1 when a character is no
// digit. (Read by hand: whole-table passes read millions of dates.)
int digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd" at the start of the text, as a date (invalid when it is none).
QDate leadingDate(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return QDate();
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    return (y < 0 || m < 0 || d < 0) ? QDate() : QDate(y, m, d);
}

// "HH:mm:ss" at the start of the text, as a time (invalid when it is none).
QTime leadingTime(QStringView text)
{
    if (text.size() < 8 || text.at(2) != u':' || text.at(5) != u':')
        return QTime();
    const int h = digits(text, 0, 2), m = digits(text, 3, 2), s = digits(text, 6, 2);
    return (h < 0 || m < 0 || s < 0) ? QTime() : QTime(h, m, s);
}

} // namespace

QDate date(QStringView stored)
{
    return stored.size() == 10 ? leadingDate(stored) : QDate();
}

QString dateText(QStringView stored)
{
    return date(stored).isValid() ? stored.toString() : QString();
}

QString dateTimeText(QStringView stored)
{
    if (!leadingDate(stored).isValid())
        return QString();
    QTime time(0, 0);
    const QStringView rest = stored.mid(10);
    if (rest.size() >= 9 && (rest.at(0) == u' ' || rest.at(0) == u'T')) {
        const QTime t = leadingTime(rest.mid(1));
        if (t.isValid())
            time = t;
    }
    return stored.left(10).toString() + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace SqlDates
