// Dates as the archive shows, prints, exports and stores them in the search
// column: the system's short date, or the same order of day, month and year
// with a four-digit year where a two-digit year would be ambiguous or the
// caller asks for it.

#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// How one locale writes short dates, probed once from the date 1 February
// 2034 (day, month and year all differ). Immutable once made.
class KtDateFormat {
public:
    // shortFormat overrides the locale's short date format (a QLocale date
    // format such as "dd.MM.yy"); empty means the locale's own.
    explicit KtDateFormat(const QLocale &locale, const QString &shortFormat = QString());

    // Order code: "-" when the short date holds letters (it is then always
    // used unchanged), else one two-character code per recognised part in
    // the order they appear: "dd" day, "mm" month, "yy" two-digit year, "+d"
    // and "+m" with a leading zero, "+y" four-digit year. Empty when no part
    // was recognised.
    QString dateFormat() const { return m_code; }
    // The text between the day, month and year ("." when there is none).
    QString dateSeparator() const { return m_separator; }
    void setDateSeparator(const QString &separator) { m_separator = separator; }

    // The system short date of date.
    QString shortDate(const QDate &date) const;
    // The date text: empty for a null date; the short date when it has
    // letters, ends in a four-digit year, or (fourDigits false) reads back as
    // the same date; else the four-digit form ("05.03.1921").
    QString autoDate(const QDate &date, bool fourDigits) const;
    // The four-digit form in the probed order: "+d+myy" with "." gives
    // "05.03.2021", "ddmmyy" with "/" gives "5/3/2021".
    QString fourDigitDate(const QDate &date) const;
    // The short date text read back; a two-digit year is taken in the
    // hundred years from 80 years before to 19 years after the current year.
    QDate readBack(const QString &text) const;
    // The date that autoDate wrote as text, with either switch: its
    // four-digit form or the short date (a two-digit year placed as
    // readBack places it). Null for the empty text and for text that
    // autoDate cannot have written.
    QDate readAutoDate(const QString &text) const;
    // Three numbers typed for a date ("08", "18", "2022"), read in the order
    // in which the short date names day, month and year (the probed order,
    // or for a short date with letters the order of its format): day and
    // month of one or two digits, the year of four digits or of two, placed
    // as readBack places it. Null when that order is unknown or the numbers
    // are no date.
    QDate readNumbers(const QStringList &numbers) const;

    // Whether the order code names day, month and year.
    bool isComplete() const { return m_complete; }

private:
    QLocale m_locale;
    QString m_format;
    QString m_code;
    QString m_separator = QStringLiteral(".");
    bool m_complete = false;
};

// The process-wide date writer for the system locale, probed on first use.
namespace KtDate {

// date may be null (gives the empty text). fourDigits: the window state's Use4Digits in
// lists, true in the entry form, false for the search column.
QString AutoDate(const QDate &date, bool fourDigits);
// The date a text written by AutoDate stands for (null when it stands for
// none): lists show dates that way, and exports read them back.
QDate ReadAutoDate(const QString &text);
// Probes the system's short date (again) and sets both properties.
void GetDateFormat();
QString dateSeparator();
// The probed writer itself (a copy), for readers of typed dates.
KtDateFormat Format();
void setDateSeparator(const QString &separator);
QString dateFormat();

// Test seam: the locale (and optionally short date format) taken as the
// system's; the next use probes again. setSystemLocale(QLocale::system())
// returns to the real system settings.
void setSystemLocale(const QLocale &locale, const QString &shortFormat = QString());

} // namespace KtDate
