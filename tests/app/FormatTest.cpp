// Amounts written and read back under every number-format choice.

#include "QStringPrinter.h"

#include "app/KtFormat.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

// Prints the stored whole number, so a difference below one cent stays visible: 0.29 shows as
// 2900/10000.
inline void PrintTo(const KtAmount &a, std::ostream *os) { *os << a.units() << "/10000"; }

namespace {

// Lets the tables hold plain decimal numbers, which are turned into amounts only when they are
// compared or written.
KtAmount A(double v) { return KtAmount::fromDouble(v); }

// One amount and the exact text it must give under a fixed choice; noGroup asks for the text
// without group separators.
struct WriteCase {
    int choice;
    double amount;
    bool noGroup;
    const char16_t *text;
};

// One text and the amount it must give. Text without a number expects 0, so the reader has no
// separate sign of failure.
struct ReadCase {
    int choice;
    const char16_t *text;
    double amount;
};

} // namespace

TEST(KtFormat, WritesUnderFixedChoices)
{
    // Choices 1 to 4 write a decimal point, 5 to 8 a decimal comma. Digits past the cents are cut,
    // not rounded: 12.3456 gives 12.34 and 0.0099 gives 0.00. The 0.29 row guards the cut, because
    // 0.29 * 100 in doubles falls just below 29 and would lose a cent.
    const WriteCase cases[] = {
        {1, 1234560.75, false, u"1234560.75"},   {2, 1234560.75, false, u"1 234 560.75"},
        {3, 1234560.75, false, u"1'234'560.75"}, {4, 1234560.75, false, u"1,234,560.75"},
        {5, 1234560.75, false, u"1234560,75"},   {6, 1234560.75, false, u"1 234 560,75"},
        {7, 1234560.75, false, u"1'234'560,75"}, {8, 1234560.75, false, u"1.234.560,75"},
        {3, 999.99, false, u"999.99"},           {3, 1000, false, u"1'000.00"},
        {3, 0.5, false, u"0.50"},                {3, 0, false, u"0.00"},
        {3, 1234560.75, true, u"1234560.75"},    {8, 1234560.75, true, u"1234560,75"},
        {3, -1234.56, false, u"-1'234.56"},      {3, -0.5, false, u"-0.50"},
        {3, 12.3456, false, u"12.34"},           {6, 12.3456, false, u"12,34"},
        {4, 0.29, false, u"0.29"},               {4, 1000000, false, u"1,000,000.00"},
        {3, 0.0099, false, u"0.00"},
    };
    for (const WriteCase &c : cases) {
        KtNumberFormat f(c.choice);
        EXPECT_EQ(f.format(A(c.amount), c.noGroup), QString::fromUtf16(c.text))
            << "choice " << c.choice << " amount " << c.amount;
    }
}

TEST(KtFormat, ReadsUnderFixedChoices)
{
    // A single comma or point counts as the decimal sign even where the choice groups with it:
    // choice 4 reads "1,234" as 1.234 and so as 1.23, while "1,234.00" gives 1234. Under choice 3,
    // which groups with an apostrophe, "1.234,56" ends at the comma and also gives 1.23.
    const ReadCase cases[] = {
        {8, u"1.234.560,75", 1234560.75}, {4, u"1,234", 1.23},      {4, u"1,234.00", 1234},
        {8, u"1.234", 1.23},              {8, u"1.234,56", 1234.56}, {3, u"1.234,56", 1.23},
        {3, u"12,346", 12.35},            {3, u"-12,5", -12.50},     {3, u"12.50 EUR", 12.50},
        {3, u"", 0},                      {3, u"abc", 0},           {3, u"  1'234.5  ", 1234.5},
        {2, u"1 234 560.75", 1234560.75}, {6, u"1 234 560,75", 1234560.75},
        {7, u"1'234'560,75", 1234560.75}, {5, u"12.345,67", 12345.67}, {1, u"0.005", 0.01},
        {8, u"-.5", -0.5},                {3, u"12-5", 12},
    };
    for (const ReadCase &c : cases) {
        KtNumberFormat f(c.choice);
        // Reading rounds to cents where writing cuts: 12,346 becomes 12.35 and 0.005 becomes 0.01.
        // Leading blanks are skipped, and the number ends at the first character that cannot
        // belong to it, so "12-5" is 12 and "12.50 EUR" is 12.50.
        EXPECT_EQ(f.parse(QString::fromUtf16(c.text)), A(c.amount))
            << "choice " << c.choice << " text " << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(KtFormat, EveryChoiceReadsBackWhatItWrites)
{
    // The fixed seed gives the same amounts in each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    const char *locales[] = {"en_US", "de_DE", "fr_FR", "de_CH", "sv_SE"};
    for (const char *loc : locales) {
        // 0 is the system's format, 1 to 8 are the fixed ones.
        for (int choice = 0; choice <= 8; ++choice) {
            const KtNumberFormat f(choice, QLocale(QString::fromLatin1(loc)));
            for (int i = 0; i < 300; ++i) {
                // Whole cents, from tiny to billions, both signs.
                const qint64 cents = qint64(rng.bounded(1000000)) * (i % 4 == 0 ? 100000 : 1) *
                                     (i % 3 == 0 ? -1 : 1);
                // Amounts of whole cents lose nothing when written with two decimals, which is why
                // exact equality can be asked for. The largest possible is 999999 * 100000 cents,
                // or 999,999,000.00.
                const KtAmount a = KtAmount::fromCents(cents);
                for (bool noGroup : {false, true}) {
                    const QString text = f.format(a, noGroup);
                    // Ends the test at the first mismatch, so one broken choice does not fill the
                    // log with hundreds of lines.
                    ASSERT_EQ(f.parse(text), a) << loc << " choice " << choice << " "
                                                << text.toStdString();
                }
            }
        }
    }
}

TEST(KtFormat, EveryChoiceReadsBackUnderEveryLocale)
{
    // Grouping by threes must read back where the locale groups otherwise
    // (en_IN, hi_IN), and the sign must read back where the locale's minus
    // carries direction marks (ar_EG, fa_IR).
    const KtAmount amounts[] = {A(0), A(0.5), A(-12), A(1000000), A(-1234567.89),
                                A(9999999999.99)};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // With an empty list the loops below would pass without checking a single locale.
    ASSERT_GT(locales.size(), 100);
    int failures = 0;
    for (const QLocale &locale : locales) {
        for (int choice = 0; choice <= 8; ++choice) {
            const KtNumberFormat f(choice, locale);
            for (const KtAmount &a : amounts) {
                for (bool noGroup : {false, true}) {
                    const QString text = f.format(a, noGroup);
                    const KtAmount back = f.parse(text);
                    // The counter goes up for each mismatch, but only the first twenty are
                    // printed. The total stays right for the check at the end.
                    if (back != a && ++failures <= 20) {
                        ADD_FAILURE() << locale.name().toStdString() << " choice " << choice
                                      << " wrote " << text.toStdString() << " read "
                                      << back.units() << " for " << a.units();
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(KtFormat, SystemChoiceFollowsTheLocale)
{
    // Unlike the fixed choices, the system's format rounds to cents: 12.3456 gives 12.35 and
    // 12.3449 gives 12.34. The en_US rows also expect no zero before the decimal point.
    struct SystemCase {
        const char *locale;
        double amount;
        const char16_t *text;
    } cases[] = {
        {"en_US", 1234560.75, u"1,234,560.75"}, {"de_DE", 1234560.75, u"1.234.560,75"},
        {"fr_FR", 1234560.75, u"1\u202F234\u202F560,75"},
        {"en_US", 0.5, u".50"},                 {"en_US", -0.5, u"-.50"},
        {"en_US", 12.3456, u"12.35"},           {"en_US", 12.3449, u"12.34"},
        {"en_US", 0.29, u".29"},                {"de_DE", -1234.5, u"-1.234,50"},
    };
    for (const SystemCase &c : cases) {
        const KtNumberFormat f(0, QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(f.format(A(c.amount), false), QString::fromUtf16(c.text)) << c.locale;
        // The same text is expected with noGroup set: under choice 0 the groups follow the locale
        // and the flag changes nothing.
        EXPECT_EQ(f.format(A(c.amount), true), QString::fromUtf16(c.text)) << c.locale;
    }
    // Reading: the system's conventions, no rounding to cents, a typed blank
    // as group separator, and text after the number ignored.
    const KtNumberFormat fr(0, QLocale(QStringLiteral("fr_FR")));
    EXPECT_EQ(fr.parse(QStringLiteral("1 234,5678")), A(1234.5678));
    EXPECT_EQ(fr.parse(QStringLiteral("12,50 EUR")), A(12.5));
    EXPECT_EQ(fr.parse(QStringLiteral("abc")), A(0));
    const KtNumberFormat us(0, QLocale(QStringLiteral("en_US")));
    // Text without a leading zero, as this choice writes it, must also be readable.
    EXPECT_EQ(us.parse(QStringLiteral("-.50")), A(-0.5));
    EXPECT_EQ(us.parse(QStringLiteral("1,234.5")), A(1234.5));
}

TEST(KtFormat, SystemChoiceReadsGroupsAndSignsThePlatformRefuses)
{
    // Texts as users type them or other programs write them: groups by
    // threes where the locale groups otherwise, minus signs with or without
    // direction marks, the locale's own digits, text after the number.
    struct SystemReadCase {
        const char *locale;
        const char16_t *text;
        // Ten-thousandths, so 1,000,000.00 is 10000000000. Whole numbers show the rounding of the
        // fifth decimal exactly: 1,000,000.12345 ends in 1235, and -0.00005 becomes -1, away from
        // zero.
        qint64 units;
    } cases[] = {
        {"en_IN", u"1,000,000.00", 10000000000},
        {"en_IN", u"\u22121,234,567.89", -12345678900},
        {"hi_IN", u"-1,234,567.89 INR", -12345678900},
        {"ta_IN", u"10,00,000.50", 10000005000},
        {"bn_IN", u"\u09E7,\u09E8\u09E9\u09EA.\u09EB", 12345000},
        {"es_ES", u"1.000,5", 10005000},
        {"ar_EG", u"\u061C-12\u066B50", -125000},
        {"ar_EG", u"-\u0661\u0662", -120000},
        {"fa_IR", u"\u200E\u22121\u066C234\u066B5", -12345000},
        {"he_IL", u"\u200E-12.00", -120000},
        {"en_IN", u"1,000,000.12345", 10000001235},
        {"en_IN", u"-0.00005", -1},
        {"en_IN", u"1,,000", 10000},
        {"en_IN", u"99,999,999,999,999,999,999", std::numeric_limits<qint64>::max()},
        {"en_IN", u"INR 5", 0},
    };
    for (const SystemReadCase &c : cases) {
        const KtNumberFormat f(0, QLocale(QString::fromLatin1(c.locale)));
        const QString text = QString::fromUtf16(c.text);
        // A number too large for the type gives the largest value instead of wrapping round. Two
        // group separators in a row end the number, so "1,,000" is 1, and text before the digits
        // gives 0.
        EXPECT_EQ(f.parse(text), KtAmount::fromUnits(c.units))
            << c.locale << " " << text.toStdString();
    }
}

TEST(KtFormat, ChoiceIsClampedAndKeepsTheLastSeparators)
{
    // A fixed locale makes the result of choice 0 further down independent of the machine. Locale
    // and choice are shared by the process and are put back at the end.
    KtFormat::setSystemLocale(QLocale(QStringLiteral("en_US")));
    // One above the highest choice, so 8 is taken, and with it the point for groups and the comma
    // for decimals.
    KtFormat::setSettings(9);
    EXPECT_EQ(KtFormat::Settings(), 8);
    EXPECT_FALSE(KtFormat::UseSystemFormat());
    EXPECT_EQ(KtFormat::GroupSep(), QStringLiteral("."));
    EXPECT_EQ(KtFormat::DecimalSep(), QStringLiteral(","));
    EXPECT_EQ(KtFormat::KtFormat(A(1234.5), false), QStringLiteral("1.234,50"));
    // The same name works in both directions: given an amount it writes, given text it reads.
    EXPECT_EQ(KtFormat::KtFormat(QStringLiteral("1.234,50")), A(1234.5));

    // Below the range the choice becomes 0, the system's format.
    KtFormat::setSettings(-1);
    EXPECT_EQ(KtFormat::Settings(), 0);
    EXPECT_TRUE(KtFormat::UseSystemFormat());
    EXPECT_EQ(KtFormat::GroupSep(), QStringLiteral(".")); // unchanged by choice 0
    // Written with en_US separators although GroupSep() still reports the point of choice 8, so
    // the stored separators do not describe the text under choice 0.
    EXPECT_EQ(KtFormat::KtFormat(A(1234.5), false), QStringLiteral("1,234.50"));

    KtFormat::setSettings(0);
    KtFormat::setSystemLocale(QLocale::system());
}

TEST(KtFormat, PopupValues)
{
    // The order carries meaning: the first entry is the sample for choice 1, the last for choice
    // 8. The system's format has no entry, so positions in this list are one lower than the
    // choice.
    EXPECT_EQ(KtFormat::PopupValues(),
              (QStringList{u"1234560.75"_qs, u"1 234 560.75"_qs, u"1'234'560.75"_qs,
                           u"1,234,560.75"_qs, u"1234560,75"_qs, u"1 234 560,75"_qs,
                           u"1'234'560,75"_qs, u"1.234.560,75"_qs}));
}

TEST(KtAmount, FromDoubleKeepsCents)
{
    // 0.29 has no exact binary form, so the conversion must land on 2900 and not on 2899.
    EXPECT_EQ(A(0.29).units(), 2900);
    EXPECT_EQ(A(-12.3456).units(), -123456);
    // Far beyond what 64 bits hold. The amount stops at the largest value, as converting such a
    // double straight to an integer is undefined in C++.
    EXPECT_EQ(A(1e30).units(), std::numeric_limits<qint64>::max());
}
