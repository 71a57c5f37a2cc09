// The month the date picker shows, its moves and its names, without a window.

#include "datepicker/CalendarMonth.h"
#include "datepicker/CalendarNames.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>
#include <time.h>

using namespace CalendarMonth;

namespace {

QDate dateOfCell(const Month &m, int cell)
{
    const auto when = dateOfKey(m.items[size_t(cell)][Key]);
    return when ? when->date() : QDate();
}

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

class CalendarMonthTest : public ::testing::Test
{
protected:
    void SetUp() override { Languages::setLanguage(QStringLiteral("EN")); }
    void TearDown() override { Languages::setLanguage(QString()); }
};

} // namespace

// The examples of the grid: where the 1st, the last day and the ends of the
// six weeks fall, with every cell one day after the one before.
TEST_F(CalendarMonthTest, GridPlacesTheMonthInSixWeeks)
{
    const struct {
        QDate month;
        int firstDayOfWeek;
        int firstCell;
        QDate cell0;
        int lastDayCell;
        QDate cell41;
    } cases[] = {
        {QDate(2026, 2, 1), 0, 0, QDate(2026, 2, 1), 27, QDate(2026, 3, 14)},
        {QDate(2026, 2, 1), 1, 6, QDate(2026, 1, 26), 33, QDate(2026, 3, 8)},
        {QDate(2025, 9, 1), 1, 0, QDate(2025, 9, 1), 29, QDate(2025, 10, 12)},
        {QDate(2024, 2, 1), 1, 3, QDate(2024, 1, 29), 31, QDate(2024, 3, 10)},
        {QDate(2025, 3, 1), 0, 6, QDate(2025, 2, 23), 36, QDate(2025, 4, 5)},
        // December: the trailing days are January of the next year; January:
        // the leading days are December of the year before.
        {QDate(2024, 12, 1), 1, 6, QDate(2024, 11, 25), 36, QDate(2025, 1, 5)},
        {QDate(2025, 1, 1), 1, 2, QDate(2024, 12, 30), 32, QDate(2025, 2, 9)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString() + " first day " + std::to_string(c.firstDayOfWeek));
        // Shown from the middle of the month, at a time of day.
        const Month m = fill(QDateTime(c.month.addDays(12), QTime(9, 15)), 0, 0, QDate(1990, 1, 1), c.firstDayOfWeek);
        EXPECT_EQ(m.firstCell, c.firstCell);
        EXPECT_EQ(dateOfCell(m, 0), c.cell0);
        EXPECT_EQ(dateOfCell(m, c.lastDayCell), QDate(c.month.year(), c.month.month(), c.month.daysInMonth()));
        EXPECT_EQ(dateOfCell(m, 41), c.cell41);
        for (int i = 0; i < CellCount; ++i) {
            const Row &row = m.items[size_t(i)];
            const QDate d = c.cell0.addDays(i);
            ASSERT_EQ(dateOfCell(m, i), d) << "cell " << i;
            EXPECT_EQ(row[Day], QString::number(d.day()));
            const bool inMonth = i >= c.firstCell && i <= c.lastDayCell;
            EXPECT_EQ(row[State], inMonth ? QStringLiteral("2") : QStringLiteral("0")) << "cell " << i;
            EXPECT_TRUE(row[Today].isEmpty());
            // The time of day of the shown date is carried into every key.
            EXPECT_EQ(dateOfKey(row[Key])->time(), QTime(9, 15));
        }
    }
}

TEST_F(CalendarMonthTest, MarksTheSelectedDayAndToday)
{
    const QDateTime feb = at(2026, 2, 10);
    const int selDay = QDate(2026, 2, 10).dayOfYear();
    const auto marks = [](const Month &m, int column, const QString &mark) {
        QList<int> cells;
        for (int i = 0; i < CellCount; ++i)
            if (m.items[size_t(i)][column] == mark)
                cells.append(i);
        return cells;
    };

    // Monday first: 1 February 2026 is in cell 6, so the 10th is in 15.
    const Month shown = fill(feb, selDay, 2026, QDate(2026, 2, 20), 1);
    EXPECT_EQ(marks(shown, State, QStringLiteral("1")), QList<int>{15});
    EXPECT_EQ(marks(shown, Today, QStringLiteral("X")), QList<int>{25});

    // The selected day is marked only while its own month is shown, and only
    // in its own year.
    EXPECT_TRUE(marks(fill(at(2026, 3, 1), selDay, 2026, QDate(2026, 2, 20), 1), State, QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(marks(fill(feb, selDay, 2025, QDate(2026, 2, 20), 1), State, QStringLiteral("1")).isEmpty());

    // Selected and today on one day: selected, with the today mark.
    const Month both = fill(feb, selDay, 2026, QDate(2026, 2, 10), 1);
    EXPECT_EQ(both.items[15][State], QStringLiteral("1"));
    EXPECT_EQ(both.items[15][Today], QStringLiteral("X"));

    // Today among the following month's days is marked; among the days
    // before the 1st it is not.
    EXPECT_EQ(marks(fill(feb, 0, 0, QDate(2026, 3, 3), 1), Today, QStringLiteral("X")), QList<int>{36});
    EXPECT_TRUE(marks(fill(feb, 0, 0, QDate(2026, 1, 28), 1), Today, QStringLiteral("X")).isEmpty());
}

// The weekday labels read the weekdays of the columns below them, for Sunday
// and Monday starts, whatever language and locale are in use; any start
// other than 0 is Monday, in the grid as in the labels.
TEST_F(CalendarMonthTest, LabelsAndGridAgree)
{
    Languages::setLanguage(QString()); // the language of the system locale
    for (const int firstDay : {0, 1, 2, 6}) {
        for (const QDate month : {QDate(2025, 3, 1), QDate(2026, 2, 1), QDate(2024, 9, 1), QDate(2023, 10, 1)}) {
            const Month m = fill(month.startOfDay(), 0, 0, QDate(2000, 1, 1), firstDay);
            ASSERT_EQ(m.labels.size(), 7);
            EXPECT_EQ(m.labels, CalendarNames::weekdayLabels(firstDay));
            for (int column = 0; column < 7; ++column) {
                const QDate d = dateOfCell(m, column);
                EXPECT_EQ(m.labels.at(column), CalendarNames::weekday(d.dayOfWeek() % 7))
                    << "first day " << firstDay << " column " << column;
            }
            EXPECT_EQ(dateOfCell(m, 0).dayOfWeek() % 7, firstDay == 0 ? 0 : 1);
        }
    }
    if (const QByteArray expected = qgetenv("VELLUMRY_EXPECT_MONDAY"); !expected.isEmpty()) {
        EXPECT_EQ(CalendarNames::weekdayLabels(1).first(), QString::fromUtf8(expected));
    }
}

TEST_F(CalendarMonthTest, MovesLandOnTheFifteenthOfTheTargetMonth)
{
    const struct {
        QDateTime from;
        Step step;
        QDate to;
    } cases[] = {
        {at(2025, 1, 20), Step::MonthBack, QDate(2024, 12, 15)},
        {at(2025, 12, 3), Step::MonthForward, QDate(2026, 1, 15)},
        {at(2025, 1, 31), Step::MonthForward, QDate(2025, 2, 15)},
        {at(2025, 3, 31), Step::MonthBack, QDate(2025, 2, 15)},
        {at(2024, 2, 29), Step::YearForward, QDate(2025, 2, 15)},
        {at(2024, 2, 29), Step::YearBack, QDate(2023, 2, 15)},
        // At the ends of the covered years the arrows stay put.
        {at(1, 1, 20), Step::MonthBack, QDate(1, 1, 20)},
        {at(1, 6, 2), Step::YearBack, QDate(1, 6, 2)},
        {at(9999, 12, 31), Step::MonthForward, QDate(9999, 12, 31)},
        {at(9999, 3, 1), Step::YearForward, QDate(9999, 3, 1)},
        {at(2, 1, 9), Step::YearBack, QDate(1, 1, 15)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        QDateTime shown = c.from;
        shown.setTime(QTime(14, 30));
        const QDateTime moved = step(shown, c.step);
        EXPECT_EQ(moved.date(), c.to);
        EXPECT_EQ(moved.time(), QTime(14, 30));
    }
}

TEST_F(CalendarMonthTest, OpensOnACopyAtMidnightOrOnToday)
{
    const QDate today(2026, 5, 4);
    EXPECT_EQ(openingDate(at(2025, 7, 9, 14, 30), today), at(2025, 7, 9));
    EXPECT_EQ(openingDate(QDateTime(), today), at(2026, 5, 4));
    EXPECT_EQ(openingDate(QDateTime(QDate(2025, 2, 30), QTime(1, 0)), today), at(2026, 5, 4));
    EXPECT_EQ(openingDate(at(10000, 1, 1), today), at(2026, 5, 4));
}

// The first and last months of the covered years: cells beyond them stay
// empty and choose nothing.
TEST_F(CalendarMonthTest, CellsBeyondTheCoveredYearsStayEmpty)
{
    const Month first = fill(at(1, 1, 1), 1, 1, QDate(2025, 1, 1), 0); // 1 January 0001 is a Monday
    EXPECT_EQ(first.firstCell, 1);
    EXPECT_TRUE(first.items[0][State].isEmpty());
    EXPECT_TRUE(first.items[0][Key].isEmpty());
    EXPECT_EQ(first.items[1][State], QStringLiteral("1"));
    EXPECT_EQ(dateOfCell(first, 1), QDate(1, 1, 1));
    EXPECT_EQ(first.title, QStringLiteral("January  1"));

    const Month last = fill(at(9999, 12, 31), 0, 0, QDate(2025, 1, 1), 1);
    int filled = 0;
    for (const Row &row : last.items)
        filled += row[State].isEmpty() ? 0 : 1;
    EXPECT_EQ(dateOfCell(last, filled - 1), QDate(9999, 12, 31));
    EXPECT_TRUE(last.items[41][State].isEmpty());
    EXPECT_FALSE(dateOfKey(last.items[41][Key]).has_value());
}

// Clock changes never move a key onto another date. São Paulo moved its
// clocks from 00:00 to 01:00 on 4 November 2018 (that midnight never
// happened) and from 00:00 back to 23:00 on 17 February 2019 (a 25-hour
// 16 February).
TEST_F(CalendarMonthTest, AClockChangeNeverMovesADate)
{
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    if (QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid())
        GTEST_SKIP() << "no time zone data for America/Sao_Paulo";
    const struct {
        QDate opened;
        QDate cell0;
    } cases[] = {{QDate(2018, 11, 4), QDate(2018, 10, 28)}, {QDate(2019, 2, 17), QDate(2019, 1, 27)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opened.toString(Qt::ISODate).toStdString());
        const QDateTime opened = openingDate(QDateTime(c.opened, QTime(12, 0)), QDate(2018, 1, 1));
        ASSERT_TRUE(opened.isValid());
        EXPECT_EQ(opened.date(), c.opened);
        const Month m = fill(opened, opened.date().dayOfYear(), opened.date().year(), QDate(2018, 1, 1), 0);
        for (int i = 0; i < CellCount; ++i) {
            const auto when = dateOfKey(m.items[size_t(i)][Key]);
            ASSERT_TRUE(when && when->isValid()) << "cell " << i;
            EXPECT_EQ(when->date(), c.cell0.addDays(i)) << "cell " << i;
        }
        EXPECT_EQ(dateOfCell(m, int(c.cell0.daysTo(c.opened))), c.opened);
        EXPECT_EQ(m.items[size_t(c.cell0.daysTo(c.opened))][State], QStringLiteral("1"));
    }
}

TEST_F(CalendarMonthTest, NamesComeFromTheTablesWithEnglishBuiltIn)
{
    const QStringList englishDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QStringList frenchDays = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};
    const QStringList germanDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    const QStringList englishMonths = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
    const QStringList frenchMonths = {QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
                                      QStringLiteral("Avril"),   QStringLiteral("Mai"),     QStringLiteral("Juin"),
                                      QStringLiteral("Juillet"), QStringLiteral("Août"),    QStringLiteral("Septembre"),
                                      QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    const QStringList germanMonths = {QStringLiteral("Januar"),    QStringLiteral("Februar"), QStringLiteral("März"),
                                      QStringLiteral("April"),     QStringLiteral("Mai"),     QStringLiteral("Juni"),
                                      QStringLiteral("Juli"),      QStringLiteral("August"),  QStringLiteral("September"),
                                      QStringLiteral("Oktober"),   QStringLiteral("November"), QStringLiteral("Dezember")};
    const struct {
        const char *language;
        const QStringList &days;
        const QStringList &months;
    } cases[] = {
        {"EN", englishDays, englishMonths},
        {"FR", frenchDays, frenchMonths},
        {"DE", germanDays, germanMonths},
        {"XX", englishDays, englishMonths}, // no table: the built-in English
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        const QString language = QString::fromLatin1(c.language);
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(CalendarNames::weekday(d, language), c.days.at(d));
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(CalendarNames::month(m, language), c.months.at(m - 1));
        // The language in use answers the same.
        Languages::setLanguage(language);
        if (Languages::currentLanguage() == language) {
            EXPECT_EQ(CalendarNames::title(QDate(2025, 3, 9)), c.months.at(2) + QStringLiteral("  2025"));
        }
    }
    EXPECT_TRUE(CalendarNames::weekday(7).isEmpty());
    EXPECT_TRUE(CalendarNames::month(0).isEmpty());
    // The French table holds only texts whose built-in wording is not French.
    EXPECT_EQ(Languages::Cons_Cancel(QStringLiteral("FR")), QStringLiteral("Annuler"));
}

TEST_F(CalendarMonthTest, TitleIsTheMonthTwoBlanksAndThePlainYear)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CalendarNames::title(QDate(2024, 12, 24)), QStringLiteral("December  2024"));
    EXPECT_EQ(fill(at(2025, 3, 5), 0, 0, QDate(2025, 3, 5), 0).title, QStringLiteral("March  2025"));
    // A translation replaces the name only.
    Languages::addTranslations(QStringLiteral("EN"), {{QStringLiteral("KtCalender.Cons_M12"), QStringLiteral("Dec.")}});
    EXPECT_EQ(CalendarNames::title(QDate(2024, 12, 1)), QStringLiteral("Dec.  2024"));
    QLocale::setDefault(QLocale::system());
}

// The shipped tables hold exactly the nineteen names, none blank.
TEST_F(CalendarMonthTest, TablesHoldEveryName)
{
    QSet<QString> keys;
    for (int d = 0; d < 7; ++d)
        keys.insert(CalendarNames::weekdayKey(d));
    for (int m = 1; m <= 12; ++m)
        keys.insert(CalendarNames::monthKey(m));
    for (const char *name : {"datepicker.fr.tsv", "datepicker.de.tsv"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(":/texts/lang/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList errors;
        const auto table = Languages::parseTable(QString::fromUtf8(file.readAll()), &errors);
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(QSet<QString>(table.keyBegin(), table.keyEnd()), keys);
        for (const QString &wording : table)
            EXPECT_FALSE(wording.trimmed().isEmpty());
    }
}
