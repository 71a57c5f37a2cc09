// Short dates of several locales, the four-digit form and the read-back rule.

#include "QStringPrinter.h"

#include "app/KtDate.h"

#include <gtest/gtest.h>

// GoogleTest finds this through the namespace of QDate, which is the global one, so it has to stay
// outside the unnamed namespace below. A failed comparison then shows 2021-03-05 instead of raw
// bytes, and an invalid date prints as nothing.
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }

namespace {

// One row of the table: how a form must be recognised, then what it must write. The texts are
// char16_t because some rows hold Cyrillic or an umlaut.
struct DateCase {
    const char *locale;
    const char16_t *format; // empty: the locale's own short format
    // Expected dateFormat(). A plus marks the padded day or month and the four-digit year, a
    // doubled letter the short one: "+d+myy" goes with 05.03.21, "mmddyy" with 3/5/21. A lone "-"
    // stands for a form with letters.
    const char16_t *code;
    // Expected dateSeparator(). It is filled even where the form has none: the yyyyMMdd row still
    // expects a point.
    const char16_t *separator;
    const char16_t *y2021;     // 5 March 2021, fourDigits false
    const char16_t *y2021Four; // 5 March 2021, fourDigits true
    // 1921 lies outside the hundred years in which two digits can be placed, so forms in digits
    // must write the full year although it was not asked for.
    const char16_t *y1921;     // 5 March 1921, fourDigits false
};

} // namespace

TEST(KtDateFormat, LocalesTable)
{
    // The ko_KR row shows the two sources of text: the two-digit form is the system's own and
    // keeps its closing point, the four-digit form is put together from parts and separator and
    // has none.
    const DateCase cases[] = {
        {"de_DE", u"", u"+d+myy", u".", u"05.03.21", u"05.03.2021", u"05.03.1921"},
        {"en_US", u"", u"mmddyy", u"/", u"3/5/21", u"3/5/2021", u"3/5/1921"},
        {"es_ES", u"", u"ddmmyy", u"/", u"5/3/21", u"5/3/2021", u"5/3/1921"},
        {"fr_FR", u"", u"+d+m+y", u"/", u"05/03/2021", u"05/03/2021", u"05/03/1921"},
        {"fi_FI", u"", u"ddmm+y", u".", u"5.3.2021", u"5.3.2021", u"5.3.1921"},
        {"sv_SE", u"", u"+y+m+d", u"-", u"2021-03-05", u"2021-03-05", u"1921-03-05"},
        // Point and blank between the parts, and a point after the last one.
        {"ko_KR", u"", u"yymmdd", u". ", u"21. 3. 5.", u"2021. 3. 5", u"1921. 3. 5"},
        {"de_DE", u"d. M. yy", u"ddmmyy", u". ", u"5. 3. 21", u"5. 3. 2021", u"5. 3. 1921"},
        // Letters: the short date is always used as it is.
        {"bg_BG", u"", u"-", u".", u"5.03.21 г.", u"5.03.21 г.", u"5.03.21 г."},
        {"de_DE", u"d MMM yy", u"-", u".", u"5 März 21", u"5 März 21", u"5 März 21"},
        // No separator and nothing recognised: the system text, never empty parts.
        {"de_DE", u"yyyyMMdd", u"", u".", u"20210305", u"20210305", u"19210305"},
    };
    for (const DateCase &c : cases) {
        // The locale alone would not tell the rows apart, as de_DE stands here with several
        // formats.
        SCOPED_TRACE(std::string(c.locale) + " " + QString::fromUtf16(c.format).toStdString());
        const KtDateFormat f(QLocale(QString::fromLatin1(c.locale)), QString::fromUtf16(c.format));
        EXPECT_EQ(f.dateFormat(), QString::fromUtf16(c.code));
        EXPECT_EQ(f.dateSeparator(), QString::fromUtf16(c.separator));
        EXPECT_EQ(f.autoDate(QDate(2021, 3, 5), false), QString::fromUtf16(c.y2021));
        EXPECT_EQ(f.autoDate(QDate(2021, 3, 5), true), QString::fromUtf16(c.y2021Four));
        EXPECT_EQ(f.autoDate(QDate(1921, 3, 5), false), QString::fromUtf16(c.y1921));
        // An invalid date gives empty text in both modes. QString compares null and empty as
        // equal, so either would pass.
        EXPECT_EQ(f.autoDate(QDate(), false), QString());
        EXPECT_EQ(f.autoDate(QDate(), true), QString());
    }
}

TEST(KtDateFormat, TwoDigitYearReadsBackInTheCurrentCentury)
{
    const KtDateFormat f(QLocale(QStringLiteral("de_DE")));
    // The window moves with the calendar, so its edges are worked out from today and not written
    // as fixed years.
    const int thisYear = QDate::currentDate().year();
    EXPECT_EQ(f.readBack(QStringLiteral("05.03.21")), QDate(2021, 3, 5));
    // Eighty years back is still read as written; eighty-one years back is not.
    const QDate back80(thisYear - 80, 6, 1), back81(thisYear - 81, 6, 1);
    // With 2025 as the current year, 1945 is written with "45" and reads back as 1945. For 1944
    // the digits "44" would mean 2044, so the next check expects four digits.
    EXPECT_EQ(f.autoDate(back80, false), f.shortDate(back80));
    EXPECT_EQ(f.autoDate(back81, false), back81.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_FALSE(f.readBack(QStringLiteral("not a date")).isValid());
}

TEST(KtDateFormat, LeapDaysKeepTheTwoDigitYearInsideTheWindow)
{
    // 29 February of a year ending in "00" does not exist in 1900, where a
    // two-digit year is first read: it must still read back as 2000.
    const QString formats[] = {u"dd.MM.yy"_qs, u"d.M.yy"_qs,   u"MM/dd/yy"_qs,
                               u"M/d/yy"_qs,   u"yy-MM-dd"_qs, u"yy. M. d."_qs};
    // First year of the window. In 2025 this is 1945, and the window runs to 2044.
    const int base = QDate::currentDate().year() - 80;
    for (const QString &format : formats) {
        const KtDateFormat f(QLocale(QStringLiteral("de_DE")), format);
        // The comparisons below need a format whose day, month and year were all recognised, so
        // the test stops here otherwise.
        ASSERT_TRUE(f.isComplete()) << format.toStdString();
        // Each fourth year from 1904 to 2096 is a leap year, 2000 included; 1900 and 2100, which
        // are not, stay outside the range.
        for (int year = 1904; year <= 2096; year += 4) {
            const QDate leap(year, 2, 29);
            // The upper end is excluded because base + 100 has the same last two digits as base,
            // and one pair of digits can stand for only one of them.
            const bool inWindow = year >= base && year < base + 100;
            EXPECT_EQ(f.autoDate(leap, false), inWindow ? f.shortDate(leap) : f.fourDigitDate(leap))
                << format.toStdString() << " " << year;
            // Outside the window the short text names a year a century or more away, so reading it
            // back is not expected to give the same date.
            if (inWindow) {
                EXPECT_EQ(f.readBack(f.shortDate(leap)), leap) << format.toStdString();
            }
        }
    }
    const KtDateFormat de(QLocale(QStringLiteral("de_DE")), QStringLiteral("dd.MM.yy"));
    // 30 February exists in no century, so the special care for leap days must not turn it into
    // some other day.
    EXPECT_FALSE(de.readBack(QStringLiteral("30.02.00")).isValid());
    EXPECT_FALSE(de.readBack(QStringLiteral("29.02.00 x")).isValid());
}

TEST(KtDateFormat, DatesWrittenByAutoDateReadBack)
{
    const struct {
        const char *locale;
        const char16_t *format;
    } forms[] = {{"de_DE", u""},   {"en_US", u""},         {"fr_FR", u""},          {"sv_SE", u""},
                 {"ko_KR", u""},   {"fi_FI", u""},         {"de_DE", u"d. M. yy"},  {"de_DE", u"d MMM yy"},
                 {"de_DE", u"yyyyMMdd"}};
    const int thisYear = QDate::currentDate().year();
    // The window's first and last years are both here, next to 1921 outside it and a leap day in
    // 2000. 10 November 2034 has two digits in day and month, so padding makes no difference to
    // it.
    const QDate dates[] = {QDate(2021, 3, 5), QDate(1921, 3, 5), QDate(2000, 2, 29), QDate(thisYear - 80, 12, 31),
                           QDate(thisYear + 19, 1, 1), QDate(2034, 11, 10)};
    for (const auto &f : forms) {
        const KtDateFormat format(QLocale(QString::fromLatin1(f.locale)), QString::fromUtf16(f.format));
        for (const QDate &date : dates) {
            for (const bool four : {false, true}) {
                const QString text = format.autoDate(date, four);
                // Forms with letters write two-digit years that only the
                // hundred-year window can place.
                if (format.dateFormat() == u"-" && (date.year() < thisYear - 80 || date.year() > thisYear + 19))
                    continue;
                // The reader is not told which mode wrote the text; it has to work out from the
                // text whether the year has two digits or four.
                EXPECT_EQ(format.readAutoDate(text), date) << f.locale << " " << text.toStdString();
            }
        }
        EXPECT_FALSE(format.readAutoDate(QString()).isValid());
        EXPECT_FALSE(format.readAutoDate(QStringLiteral("no date")).isValid());
    }
    const KtDateFormat de(QLocale(QStringLiteral("de_DE")));
    EXPECT_FALSE(de.readAutoDate(QStringLiteral("31.02.2021")).isValid());
    EXPECT_FALSE(de.readAutoDate(QStringLiteral("5.3.2021x")).isValid());
}

TEST(KtDate, ProcessWideProbeFollowsTheChosenLocale)
{
    // The locale set here is shared by the whole process, so the test puts the system's back at
    // its end.
    KtDate::setSystemLocale(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(KtDate::dateFormat(), QStringLiteral("+d+myy"));
    EXPECT_EQ(KtDate::dateSeparator(), QStringLiteral("."));
    EXPECT_EQ(KtDate::AutoDate(QDate(2021, 3, 5), false), QStringLiteral("05.03.21"));
    EXPECT_EQ(KtDate::AutoDate(QDate(), true), QString());
    // A separator set by hand shows in the four-digit form, which is built from parts.
    KtDate::setDateSeparator(QStringLiteral("-"));
    EXPECT_EQ(KtDate::AutoDate(QDate(2021, 3, 5), true), QStringLiteral("05-03-2021"));
    KtDate::GetDateFormat(); // probing again restores the system's separator
    EXPECT_EQ(KtDate::dateSeparator(), QStringLiteral("."));

    // Choosing a locale is enough to renew the format; no call of GetDateFormat() is needed in
    // between.
    KtDate::setSystemLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(KtDate::AutoDate(QDate(2021, 3, 5), true), QStringLiteral("3/5/2021"));
    EXPECT_EQ(KtDate::ReadAutoDate(QStringLiteral("3/5/2021")), QDate(2021, 3, 5));
    EXPECT_EQ(KtDate::ReadAutoDate(QStringLiteral("3/5/21")), QDate(2021, 3, 5));
    KtDate::setSystemLocale(QLocale::system());
}
