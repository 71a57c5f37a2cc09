#include "app/KtDate.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <optional>

namespace {

const QDate ProbeDate(2034, 2, 1);

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A two-digit year placed in the hundred years from 80 years before to 19
// years after the current year, as the system does.
int windowYear(int yy)
{
    const int base = QDate::currentDate().year() - 80;
    int year = base - base % 100 + yy;
    if (year < base)
        year += 100;
    return year;
}

// The runs of digits of a text as numbers (at most four digits counted).
QList<int> digitRuns(const QString &text)
{
    QList<int> fields;
    for (qsizetype i = 0; i < text.size();) {
        if (!isAsciiDigit(text.at(i))) {
            ++i;
            continue;
        }
        int value = 0;
        for (int length = 0; i < text.size() && isAsciiDigit(text.at(i)); ++i, ++length) {
            if (length < 4)
                value = value * 10 + (text.at(i).unicode() - u'0');
        }
        fields.append(value);
    }
    return fields;
}

struct DayMonthYear
{
    int day = 0, month = 0, year = 0;
};

// Three numbers taken as day, month and year in the order of a probed code
// ("+d+myy" …); the year as written.
DayMonthYear inCodeOrder(QStringView code, const QList<int> &numbers)
{
    DayMonthYear d;
    for (int k = 0; k < 3 && k < numbers.size(); ++k) {
        const QStringView part = code.mid(2 * k, 2);
        if (part == u"dd" || part == u"+d")
            d.day = numbers.at(k);
        else if (part == u"mm" || part == u"+m")
            d.month = numbers.at(k);
        else if (part == u"yy" || part == u"+y")
            d.year = numbers.at(k);
    }
    return d;
}

} // namespace

KtDateFormat::KtDateFormat(const QLocale &locale, const QString &shortFormat)
    : m_locale(locale),
      m_format(shortFormat.isEmpty() ? locale.dateFormat(QLocale::ShortFormat) : shortFormat)
{
    const QString s = shortDate(ProbeDate);

    // Letters (and anything from "A" up) mean a form that cannot be rebuilt.
    for (QChar c : s) {
        if (c.unicode() >= u'A') {
            m_code = QStringLiteral("-");
            return;
        }
    }

    // Fields are the runs of digits; the separator is the text between the
    // first two of them. Taking the whole run keeps forms such as "1. 2. 34"
    // (point and blank) in one piece instead of cutting at the blank alone.
    QStringList fields;
    QString separator;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype start = i;
        const bool digits = s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9';
        while (i < s.size() && (s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9') == digits)
            ++i;
        const QString run = s.mid(start, i - start);
        if (digits)
            fields.append(run);
        else if (fields.size() == 1 && separator.isEmpty())
            separator = run;
    }
    if (!separator.isEmpty() && fields.size() > 1)
        m_separator = separator;

    const QString year = QString::number(ProbeDate.year());
    bool day = false, month = false, yearSeen = false;
    for (const QString &f : fields) {
        if (f == u"1") { m_code += u"dd"; day = true; }
        if (f == u"2") { m_code += u"mm"; month = true; }
        if (f == u"34") { m_code += u"yy"; yearSeen = true; }
        if (f == u"01") { m_code += u"+d"; day = true; }
        if (f == u"02") { m_code += u"+m"; month = true; }
        if (f == year) { m_code += u"+y"; yearSeen = true; }
    }
    m_complete = day && month && yearSeen && m_code.size() == 6;
}

QString KtDateFormat::shortDate(const QDate &date) const
{
    return m_locale.toString(date, m_format);
}

QDate KtDateFormat::readBack(const QString &text) const
{
    const QDate parsed = m_locale.toDate(text, m_format);
    if (!m_code.contains(u"yy"))
        return parsed;

    // A two-digit year: the parser puts it in the 1900s, so it refuses
    // 29 February of a year ending in "00". Take the day, month and year
    // it read, or else the fields in the probed order when the text is the
    // system's own writing, and place the year in the century window
    // around today, as the system does.
    int day = 0, month = 0, yy = 0;
    if (parsed.isValid()) {
        day = parsed.day();
        month = parsed.month();
        yy = ((parsed.year() % 100) + 100) % 100;
    } else {
        const QList<int> fields = digitRuns(text);
        if (!m_complete || fields.size() != 3)
            return QDate();
        const DayMonthYear f = inCodeOrder(m_code, fields);
        day = f.day;
        month = f.month;
        yy = f.year % 100;
    }
    const QDate d(windowYear(yy), month, day);
    if (!parsed.isValid() && shortDate(d) != text)
        return QDate();
    return d;
}

QDate KtDateFormat::readAutoDate(const QString &text) const
{
    if (text.isEmpty())
        return QDate();
    // The four-digit form: the three numbers in the probed order, taken only
    // when writing that date again gives the very same text.
    if (m_complete) {
        const QList<int> fields = digitRuns(text);
        if (fields.size() == 3) {
            const DayMonthYear f = inCodeOrder(m_code, fields);
            const QDate d(f.year, f.month, f.day);
            if (d.isValid() && fourDigitDate(d) == text)
                return d;
        }
    }
    QDate d = readBack(text);
    // A short date with letters and a two-digit year: the parser put it in
    // the 1900s; place it as the read-back rule does. The parser refuses
    // 29 February of a year ending in "00", the one such year of the window
    // is tried for it.
    if (m_code == u"-" && m_format.contains(u"yy") && !m_format.contains(u"yyyy")) {
        if (d.isValid()) {
            const QDate placed(windowYear(d.year() % 100), d.month(), d.day());
            if (placed.isValid())
                d = placed;
        } else {
            const QDate leap(windowYear(0), 2, 29);
            if (leap.isValid() && shortDate(leap) == text)
                d = leap;
        }
    }
    return d;
}

QDate KtDateFormat::readNumbers(const QStringList &numbers) const
{
    if (numbers.size() != 3)
        return QDate();
    // Where day, month and year stand among the three numbers: the probed
    // order when the probe recognised all three.
    int day = -1, month = -1, year = -1;
    if (m_complete) {
        for (int k = 0; k < 3; ++k) {
            const QStringView part = QStringView(m_code).mid(2 * k + 1, 1);
            if (part == u"d")
                day = k;
            else if (part == u"m")
                month = k;
            else if (part == u"y")
                year = k;
        }
    } else {
        // A short date with letters ("1 Feb 2034", "1.02.34 г.") or one the
        // probe could not take apart: the parts in the order in which its
        // format names them (quoted text and weekday names left out).
        int k = 0;
        for (qsizetype i = 0; i < m_format.size() && k < 3;) {
            const QChar c = m_format.at(i);
            if (c == u'\'') {
                const qsizetype close = m_format.indexOf(u'\'', i + 1);
                i = close < 0 ? m_format.size() : close + 1;
                continue;
            }
            qsizetype run = 1;
            while (i + run < m_format.size() && m_format.at(i + run) == c)
                ++run;
            if (c == u'd' && run <= 2 && day < 0)
                day = k++;
            else if (c == u'M' && month < 0)
                month = k++;
            else if (c == u'y' && year < 0)
                year = k++;
            i += run;
        }
    }
    if (day < 0 || month < 0 || year < 0)
        return QDate();
    for (const QString &n : numbers) {
        for (QChar c : n) {
            if (!isAsciiDigit(c))
                return QDate();
        }
    }
    const QString &d = numbers.at(day), &m = numbers.at(month), &y = numbers.at(year);
    if (d.isEmpty() || d.size() > 2 || m.isEmpty() || m.size() > 2 || (y.size() != 2 && y.size() != 4))
        return QDate();
    const int yearValue = y.size() == 2 ? windowYear(y.toInt()) : y.toInt();
    return QDate(yearValue, m.toInt(), d.toInt());
}

QString KtDateFormat::fourDigitDate(const QDate &date) const
{
    QString out;
    for (int pos = 0; pos < 6; pos += 2) {
        const QStringView code = QStringView(m_code).mid(pos, 2);
        if (code == u"dd")
            out += QString::number(date.day());
        else if (code == u"mm")
            out += QString::number(date.month());
        else if (code == u"yy" || code == u"+y")
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        else if (code == u"+d")
            out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
        else if (code == u"+m")
            out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
        if (pos < 4)
            out += m_separator;
    }
    return out;
}

QString KtDateFormat::autoDate(const QDate &date, bool fourDigits) const
{
    if (!date.isValid())
        return QString();
    const QString s = shortDate(date);
    if (m_code == u"-" || m_code.endsWith(u"+y"))
        return s;
    // Without day, month and year all recognised the four-digit form would
    // write empty parts: keep the system's own text.
    if (!m_complete)
        return s;
    if (!fourDigits && readBack(s) == date)
        return s;
    return fourDigitDate(date);
}

namespace KtDate {

namespace {

struct State {
    QMutex mutex;
    QLocale locale = QLocale::system();
    QString shortFormat;
    std::optional<KtDateFormat> probe;
};

State &state()
{
    static State s;
    return s;
}

// Probes when nothing was recognised yet (the order code is empty).
KtDateFormat &probed(State &s)
{
    if (!s.probe || s.probe->dateFormat().isEmpty())
        s.probe.emplace(s.locale, s.shortFormat);
    return *s.probe;
}

} // namespace

QString AutoDate(const QDate &date, bool fourDigits)
{
    if (!date.isValid())
        return QString();
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return probed(s).autoDate(date, fourDigits);
}

QDate ReadAutoDate(const QString &text)
{
    if (text.isEmpty())
        return QDate();
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return probed(s).readAutoDate(text);
}

KtDateFormat Format()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return probed(s);
}

void GetDateFormat()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.probe.emplace(s.locale, s.shortFormat);
}

QString dateSeparator()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return probed(s).dateSeparator();
}

void setDateSeparator(const QString &separator)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    probed(s).setDateSeparator(separator);
}

QString dateFormat()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return probed(s).dateFormat();
}

void setSystemLocale(const QLocale &locale, const QString &shortFormat)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.locale = locale;
    s.shortFormat = shortFormat;
    s.probe.reset();
}

} // namespace KtDate
