// Amounts written and read back under every number-format choice.

#include "QStringPrinter.h"

#include "app/KtFormat.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

inline void PrintTo(const KtAmount &a, std::ostream *os) { *os << a.units() << "/10000"; }

namespace {

KtAmount A(double v) { return KtAmount::fromDouble(v); }

struct WriteCase {
    int choice;
    double amount;
    bool noGroup;
    const char16_t *text;
};

struct ReadCase {
    int choice;
    const char16_t *text;
    double amount;
};

} // namespace

TEST(KtFormat, WritesUnderFixedChoices)
{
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
        EXPECT_EQ(f.parse(QString::fromUtf16(c.text)), A(c.amount))
            << "choice " << c.choice << " text " << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(KtFormat, EveryChoiceReadsBackWhatItWrites)
{
    QRandomGenerator rng(7);
    const char *locales[] = {"en_US", "de_DE", "fr_FR", "de_CH", "sv_SE"};
    for (const char *loc : locales) {
        for (int choice = 0; choice <= 8; ++choice) {
            const KtNumberFormat f(choice, QLocale(QString::fromLatin1(loc)));
            for (int i = 0; i < 300; ++i) {
                // Whole cents, from tiny to billions, both signs.
                const qint64 cents = qint64(rng.bounded(1000000)) * (i % 4 == 0 ? 100000 : 1) *
                                     (i % 3 == 0 ? -1 : 1);
                const KtAmount a = KtAmount::fromCents(cents);
                for (bool noGroup : {false, true}) {
                    const QString text = f.format(a, noGroup);
                    ASSERT_EQ(f.parse(text), a) << loc << " choice " << choice << " "
                                                << text.toStdString();
                }
            }
        }
    }
}

TEST(KtFormat, SystemChoiceFollowsTheLocale)
{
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
        EXPECT_EQ(f.format(A(c.amount), true), QString::fromUtf16(c.text)) << c.locale;
    }
    // Reading: the system's conventions, no rounding to cents, a typed blank
    // as group separator, and text after the number ignored.
    const KtNumberFormat fr(0, QLocale(QStringLiteral("fr_FR")));
    EXPECT_EQ(fr.parse(QStringLiteral("1 234,5678")), A(1234.5678));
    EXPECT_EQ(fr.parse(QStringLiteral("12,50 EUR")), A(12.5));
    EXPECT_EQ(fr.parse(QStringLiteral("abc")), A(0));
    const KtNumberFormat us(0, QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(us.parse(QStringLiteral("-.50")), A(-0.5));
    EXPECT_EQ(us.parse(QStringLiteral("1,234.5")), A(1234.5));
}

TEST(KtFormat, ChoiceIsClampedAndKeepsTheLastSeparators)
{
    KtFormat::setSystemLocale(QLocale(QStringLiteral("en_US")));
    KtFormat::setSettings(9);
    EXPECT_EQ(KtFormat::Settings(), 8);
    EXPECT_FALSE(KtFormat::UseSystemFormat());
    EXPECT_EQ(KtFormat::GroupSep(), QStringLiteral("."));
    EXPECT_EQ(KtFormat::DecimalSep(), QStringLiteral(","));
    EXPECT_EQ(KtFormat::KtFormat(A(1234.5), false), QStringLiteral("1.234,50"));
    EXPECT_EQ(KtFormat::KtFormat(QStringLiteral("1.234,50")), A(1234.5));

    KtFormat::setSettings(-1);
    EXPECT_EQ(KtFormat::Settings(), 0);
    EXPECT_TRUE(KtFormat::UseSystemFormat());
    EXPECT_EQ(KtFormat::GroupSep(), QStringLiteral(".")); // unchanged by choice 0
    EXPECT_EQ(KtFormat::KtFormat(A(1234.5), false), QStringLiteral("1,234.50"));

    KtFormat::setSettings(0);
    KtFormat::setSystemLocale(QLocale::system());
}

TEST(KtFormat, PopupValues)
{
    EXPECT_EQ(KtFormat::PopupValues(),
              (QStringList{u"1234560.75"_qs, u"1 234 560.75"_qs, u"1'234'560.75"_qs,
                           u"1,234,560.75"_qs, u"1234560,75"_qs, u"1 234 560,75"_qs,
                           u"1'234'560,75"_qs, u"1.234.560,75"_qs}));
}

TEST(KtAmount, FromDoubleKeepsCents)
{
    EXPECT_EQ(A(0.29).units(), 2900);
    EXPECT_EQ(A(-12.3456).units(), -123456);
    EXPECT_EQ(A(1e30).units(), std::numeric_limits<qint64>::max());
}
