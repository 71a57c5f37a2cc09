/*
 * Turns amounts into text and typed text back into amounts. An amount is a 64-bit whole number of
 * ten-thousandths, so 1.50 is 15000 units. KtNumberFormat branches on its choice: 0 follows a
 * QLocale, 1 to 8 use fixed separators. Fixed input is split at its decimal separator and read in
 * whole cents; system input is tried with the locale's own parser first and read by
 * leadingNumber() when that refuses. The functions in the KtFormat namespace share one
 * KtNumberFormat behind a mutex, so a choice set there governs later conversions.
 */
#include "app/KtFormat.h"

#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace {

// Both ends of the range are cut off at this value, the lower one at -MaxUnits, so a saturated
// amount can change its sign without overflow.
constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();

// Negating the smallest qint64 would overflow. Adding 1 before the negation and again afterwards
// in unsigned arithmetic gives the right magnitude for it too.
quint64 magnitude(qint64 v)
{
    return v < 0 ? quint64(-(v + 1)) + 1 : quint64(v);
}

QString twoDigits(quint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Cuts groups of three off the right end and puts them in front of the text: 1234560 gives "560",
// then "234", then the rest "1", so "1,234,560" with a comma. The padding to three digits keeps
// inner zeros (1005 is "1,005"). An empty separator gives the plain number.
QString grouped(quint64 integer, const QString &groupSep)
{
    QString out;
    while (integer > 999) {
        out.prepend(QStringLiteral("%1").arg(integer % 1000, 3, 10, QLatin1Char('0')));
        out.prepend(groupSep);
        integer /= 1000;
    }
    out.prepend(QString::number(integer));
    return out;
}

// The number at the start of text: an optional sign, digits and a decimal
// point; reading stops at the first other character, no number gives 0. The
// result is rounded to whole cents (halves away from zero) without passing
// through floating point.
KtAmount leadingNumberInCents(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    constexpr quint64 maxCents = quint64(MaxUnits / 100);
    quint64 cents = 0;
    bool saturated = false;
    // The limit is tested before multiplying, so the accumulator cannot wrap. After an overflow
    // the loop still consumes the remaining digits, but the result is fixed at maxCents.
    auto addDigit = [&](quint64 &acc, int digit) {
        if (acc > (maxCents - digit) / 10)
            saturated = true;
        else
            acc = acc * 10 + digit;
    };
    quint64 integer = 0;
    for (; i < text.size() && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9'; ++i)
        addDigit(integer, text.at(i).unicode() - u'0');
    // Two decimals and the one that decides the rounding; later digits are skipped. Places not
    // typed stay 0, so "2.5" counts as 2.50.
    int fraction[3] = {0, 0, 0};
    if (i < text.size() && text.at(i) == u'.') {
        ++i;
        for (int n = 0; i < text.size() && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9'; ++i, ++n) {
            if (n < 3)
                fraction[n] = text.at(i).unicode() - u'0';
        }
    }
    if (saturated || integer > maxCents / 100) {
        cents = maxCents;
    } else {
        cents = integer * 100 + fraction[0] * 10 + fraction[1];
        // "2.345" gives 234 and the third decimal 5 lifts it to 235. The sign is applied only
        // afterwards, so "-2.345" becomes -235 and halves move away from zero.
        if (fraction[2] >= 5 && cents < maxCents)
            ++cents;
    }
    const qint64 signedCents = negative ? -qint64(cents) : qint64(cents);
    return KtAmount::fromCents(signedCents);
}

QString withoutBlanksAndMarks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // isSpace() covers the no-break spaces as well, and the category Other_Format holds the
    // invisible direction marks. The locale's symbols go through the same function in
    // parseSystem(), so both sides of a comparison are stripped alike.
    for (QChar c : text) {
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            out += c;
    }
    return out;
}

// The number at the start of text in a locale's symbols: a sign (the
// locale's, "-", "+" or the minus sign U+2212), digits of any script with
// group separators between them, the decimal point and further digits.
// Exact to the ten-thousandth, the fifth decimal rounding halves away from
// zero; no number gives 0.
KtAmount leadingNumber(const QString &text, const QString &group, const QString &point,
                       const QString &minus, const QString &plus)
{
    // Whole code points rather than UTF-16 units, since the digits of some scripts lie outside the
    // range of a single QChar.
    const QList<uint> code = text.toUcs4();
    qsizetype i = 0;
    // Returns the length of the symbol at position i, or 0 when it is not there. An empty symbol
    // never matches; that is the case for a group separator that was a blank and has been
    // stripped.
    auto startsWith = [&](const QString &symbol) {
        if (symbol.isEmpty())
            return qsizetype(0);
        const QList<uint> s = symbol.toUcs4();
        if (i + s.size() > code.size())
            return qsizetype(0);
        for (qsizetype k = 0; k < s.size(); ++k) {
            if (code.at(i + k) != s.at(k))
                return qsizetype(0);
        }
        return s.size();
    };
    auto digitAt = [&](qsizetype at) {
        return at < code.size() ? QChar::digitValue(char32_t(code.at(at))) : -1;
    };

    bool negative = false;
    // The locale's own signs are tried first, as they may be several characters long; the plain
    // signs and U+2212 are accepted in any locale.
    if (qsizetype n = startsWith(minus)) {
        negative = true;
        i += n;
    } else if (qsizetype n = startsWith(plus)) {
        i += n;
    } else if (i < code.size() && (code.at(i) == u'-' || code.at(i) == 0x2212)) {
        negative = true;
        ++i;
    } else if (i < code.size() && code.at(i) == u'+') {
        ++i;
    }

    constexpr quint64 maxUnits = quint64(MaxUnits);
    quint64 integer = 0;
    bool saturated = false;
    for (;;) {
        if (const int d = digitAt(i); d >= 0) {
            // 922337203685477 is the largest integer part whose units fit. A digit that would
            // exceed it only sets the flag, and the result becomes the limit.
            if (integer > (maxUnits / 10000 - d) / 10)
                saturated = true;
            else
                integer = integer * 10 + d;
            // A group separator counts only with a digit on both sides. In "1,234, net" with a
            // comma as separator the second comma ends the number at 1234.
            ++i;
        } else if (qsizetype n = startsWith(group); n > 0 && i > 0 && digitAt(i - 1) >= 0 &&
                                                    digitAt(i + n) >= 0) {
            i += n;
        } else {
            break;
        }
    }
    quint64 fraction = 0; // ten-thousandths
    bool roundUp = false;
    if (qsizetype n = startsWith(point)) {
        i += n;
        int places = 0;
        for (; digitAt(i) >= 0; ++i, ++places) {
            if (places < 4)
                fraction = fraction * 10 + digitAt(i);
            else if (places == 4)
                roundUp = digitAt(i) >= 5;
        }
        // Fills up to four places so that the digits are true ten-thousandths: "12.5" leaves 5
        // after the loop, which becomes 5000, and the units are 12 * 10000 + 5000 = 125000.
        for (; places < 4; ++places)
            fraction *= 10;
    }
    quint64 units = maxUnits;
    if (!saturated) {
        // The largest integer part together with a large fraction can still pass the limit, hence
        // the minimum. The sum itself fits into the unsigned type.
        units = qMin(integer * 10000 + fraction + (roundUp ? 1 : 0), maxUnits);
    }
    return KtAmount::fromUnits(negative ? -qint64(units) : qint64(units));
}

} // namespace

KtAmount KtAmount::fromDouble(double value)
{
    if (std::isnan(value))
        return KtAmount();
    // Rounds to the nearest ten-thousandth, halves away from zero: 12.34567 becomes 123457 units.
    const double units = std::round(value * 10000.0);
    // Converting a double outside the qint64 range is undefined, so the cut comes a little below
    // the true limit of about 9.223e18. Infinities end here or in the branch below.
    if (units >= 9.2e18)
        return KtAmount(MaxUnits);
    if (units <= -9.2e18)
        return KtAmount(-MaxUnits);
    return KtAmount(qint64(units));
}

KtNumberFormat::KtNumberFormat(int choice, const QLocale &system) : m_system(system)
{
    setChoice(choice);
}

void KtNumberFormat::setSystemLocale(const QLocale &system)
{
    m_system = system;
}

QString KtNumberFormat::groupSepOf(int choice)
{
    switch (choice) {
    case 2: case 6: return QStringLiteral(" ");
    case 3: case 7: return QStringLiteral("'");
    case 4: return QStringLiteral(",");
    case 8: return QStringLiteral(".");
    default: return QString(); // 1, 5: none
    }
}

QString KtNumberFormat::decimalSepOf(int choice)
{
    return choice >= 5 ? QStringLiteral(",") : QStringLiteral(".");
}

void KtNumberFormat::setChoice(int choice)
{
    // Numbers outside 0 to 8 are pulled to the nearer end. Choice 0 leaves the two separators as
    // they were; formatSystem() and parseSystem() do not use them but ask the locale.
    m_choice = qBound(0, choice, 8);
    if (m_choice != 0) {
        m_groupSep = groupSepOf(m_choice);
        m_decimalSep = decimalSepOf(m_choice);
    }
}

// Static and free of any state, so PopupValues() can show each choice without changing the current
// one. Unlike formatSystem() it cuts off after the cents: 12399 units give "1.23" here and "1.24"
// there.
QString KtNumberFormat::formatFixed(KtAmount amount, bool noGroup, const QString &groupSep,
                                    const QString &decimalSep)
{
    const quint64 abs = magnitude(amount.units());
    const quint64 integer = abs / 10000;
    const quint64 cents = (abs % 10000) / 100; // further decimals are dropped
    QString out;
    if (amount.units() < 0)
        out += QLatin1Char('-');
    out += noGroup ? QString::number(integer) : grouped(integer, groupSep);
    out += decimalSep;
    out += twoDigits(cents);
    return out;
}

QString KtNumberFormat::formatSystem(KtAmount amount) const
{
    // Pattern "-###,###.00": grouped by three, two decimals rounded (halves
    // away from zero), no digit before the decimal separator for a zero
    // integer part.
    const quint64 abs = magnitude(amount.units());
    // Rounding comes before the split into integer part and cents, so a carry reaches the integer
    // part: 9950 units are 99 cents with a remainder of 50, which makes 100 cents and the text
    // "1.00" with a point.
    quint64 cents = abs / 100;
    if (abs % 100 >= 50)
        ++cents;
    const quint64 integer = cents / 100;
    QString out;
    // The sign depends on the rounded value, so -40 units, which round to no cents, are written
    // without a minus.
    if (amount.units() < 0 && cents != 0)
        out += m_system.negativeSign();
    if (integer > 0)
        out += grouped(integer, m_system.groupSeparator());
    out += m_system.decimalPoint();
    out += twoDigits(cents % 100);
    return out;
}

QString KtNumberFormat::format(KtAmount amount, bool noGroup) const
{
    // The system form is always grouped; noGroup has an effect only for the choices 1 to 8.
    if (m_choice == 0)
        return formatSystem(amount);
    return formatFixed(amount, noGroup, m_groupSep, m_decimalSep);
}

KtAmount KtNumberFormat::parseSystem(const QString &text) const
{
    // Blanks of any kind only ever stand between groups (a typed blank where
    // the system groups with a narrow no-break space), and direction marks
    // only steer how right-to-left text shows: leave both out.
    const QString t = withoutBlanksAndMarks(text);
    bool ok = false;
    const double v = m_system.toDouble(t, &ok);
    if (ok)
        return KtAmount::fromDouble(v);
    // The platform refuses groups it would not write itself (by threes
    // where the system groups by two, "1.000" where it starts grouping at
    // five digits) and stops at nothing: read the number at the start
    // with the system's symbols and ignore what follows ("12,50 EUR").
    return leadingNumber(t, withoutBlanksAndMarks(m_system.groupSeparator()),
                         withoutBlanksAndMarks(m_system.decimalPoint()),
                         withoutBlanksAndMarks(m_system.negativeSign()),
                         withoutBlanksAndMarks(m_system.positiveSign()));
}

// A single comma or point is taken as the decimal separator whatever the choice, so "12,50" and
// "12.50" both give 12.50, and "1,234" gives 1.23. Only with several of these characters do the
// chosen separators decide.
KtAmount KtNumberFormat::parseFixed(const QString &text) const
{
    const QString t = text.trimmed();
    const qsizetype commas = t.count(QLatin1Char(','));
    const qsizetype points = t.count(QLatin1Char('.'));
    QString integer, fraction;
    if (commas == 1 && points == 0) {
        const qsizetype at = t.indexOf(QLatin1Char(','));
        integer = t.left(at);
        fraction = t.mid(at + 1);
    } else if (commas == 0 && points == 1) {
        const qsizetype at = t.indexOf(QLatin1Char('.'));
        integer = t.left(at);
        fraction = t.mid(at + 1);
    } else if (commas == 0 && points == 0) {
        integer = t;
    } else {
        // With choice 8, "1.234,56" loses its points and is split at the comma into 1234 and 56.
        // Anything from a second decimal separator on is ignored.
        QString u = t;
        if (!m_groupSep.isEmpty())
            u.remove(m_groupSep);
        u.remove(QLatin1Char(' '));
        const qsizetype first = u.indexOf(m_decimalSep);
        if (first < 0) {
            integer = u;
        } else {
            integer = u.left(first);
            const qsizetype from = first + m_decimalSep.size();
            const qsizetype second = u.indexOf(m_decimalSep, from);
            fraction = second < 0 ? u.mid(from) : u.mid(from, second - from);
        }
        for (QString *part : {&integer, &fraction}) {
            part->remove(QLatin1Char(','));
            part->remove(QLatin1Char('.'));
        }
    }
    // Apostrophes and blanks may therefore group digits under any choice: "1'234.50" has one
    // point, and its integer part is cleaned to 1234.
    for (QString *part : {&integer, &fraction}) {
        part->remove(QLatin1Char('\''));
        part->remove(QLatin1Char(' '));
        part->remove(QLatin1Char(','));
        part->remove(QLatin1Char('.'));
    }
    // Always joined with a point, the only separator leadingNumberInCents() knows. An empty
    // integer part still works (".50" is 0.50), empty text becomes "." and gives 0, and trailing
    // words end the reading.
    return leadingNumberInCents(integer + QLatin1Char('.') + fraction);
}

KtAmount KtNumberFormat::parse(const QString &text) const
{
    if (m_choice == 0)
        return parseSystem(text);
    return parseFixed(text);
}

namespace KtFormat {

namespace {

// The mutex is not recursive: a function that holds the lock must not call another one of this
// namespace that takes it.
struct State {
    QMutex mutex;
    KtNumberFormat format;
};

State &state()
{
    // Built on first use, which the language makes safe against several threads arriving at once.
    static State s;
    return s;
}

} // namespace

// The lock is held for the whole conversion, so the choice and its separators cannot change
// halfway through a number.
QString KtFormat(KtAmount amount, bool noGroup)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.format.format(amount, noGroup);
}

KtAmount KtFormat(const QString &text)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.format.parse(text);
}

int Settings()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.format.choice();
}

void setSettings(int choice)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.format.setChoice(choice);
}

bool UseSystemFormat()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.format.useSystemFormat();
}

QString GroupSep()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.format.groupSep();
}

QString DecimalSep()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.format.decimalSep();
}

QStringList PopupValues()
{
    QStringList values;
    // 1234560.75, long enough to show two group separators: choice 1 gives "1234560.75", choice 4
    // "1,234,560.75" and choice 8 "1.234.560,75".
    const KtAmount example = KtAmount::fromUnits(12345607500);
    // The entry for a choice stands at index choice - 1. The system format, choice 0, is not in
    // the list, so a caller has to offer it separately.
    for (int choice = 1; choice <= 8; ++choice) {
        values.append(KtNumberFormat::formatFixed(example, false, KtNumberFormat::groupSepOf(choice),
                                                  KtNumberFormat::decimalSepOf(choice)));
    }
    return values;
}

// Leaves the choice alone. Under choice 0 the next conversion already uses the new locale, as its
// symbols are asked for on each call.
void setSystemLocale(const QLocale &locale)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.format.setSystemLocale(locale);
}

} // namespace KtFormat
