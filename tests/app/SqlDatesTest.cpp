// The one reader of stored dates: what counts as a day and as a filing
// moment, for every pass that reads them back (search texts, maintenance,
// copies between archives, synchronising).

#include "QStringPrinter.h"

#include "app/SqlDates.h"

#include <gtest/gtest.h>

TEST(SqlDates, StoredTextsReadAsDaysAndFilingMoments)
{
    const struct {
        const char16_t *stored;
        const char16_t *date;      // dateText: empty when no day
        const char16_t *dateTime;  // dateTimeText: empty when no moment
    } cases[] = {
        {u"2024-02-29", u"2024-02-29", u"2024-02-29 00:00:00"},
        {u"0001-01-01", u"0001-01-01", u"0001-01-01 00:00:00"},
        // A time of day after the date: a moment, never a day.
        {u"2024-02-29 23:59:58", u"", u"2024-02-29 23:59:58"},
        {u"2024-02-29T08:00:01", u"", u"2024-02-29 08:00:01"},
        {u"2024-02-29 08:00:01.250+02:00", u"", u"2024-02-29 08:00:01"},
        // A time that cannot be read, or none whole, leaves midnight.
        {u"2024-02-29 25:00:00", u"", u"2024-02-29 00:00:00"},
        {u"2024-02-29 08:00", u"", u"2024-02-29 00:00:00"},
        {u"2024-02-29_08:00:01", u"", u"2024-02-29 00:00:00"},
        {u"2024-02-29x", u"", u"2024-02-29 00:00:00"},
        // Invalid days and other shapes.
        {u"2024-13-01", u"", u""},
        {u"2023-02-29", u"", u""},
        {u"2024-04-31", u"", u""},
        {u"2024-00-10", u"", u""},
        {u"29.02.2024", u"", u""},
        {u"2024-2-9", u"", u""},
        {u"2024-02-9 ", u"", u""},
        {u" 2024-02-09", u"", u""},
        {u"2024/02/09", u"", u""},
        {u"+024-02-09", u"", u""},
        {u"2024-0a-09", u"", u""},
        {u"2024-\u0661\u0662-09", u"", u""},
        // Blank and partial.
        {u"", u"", u""},
        {u"          ", u"", u""},
        {u"2024", u"", u""},
        {u"2024-02", u"", u""},
        {u"2024-02-2", u"", u""},
    };
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(SqlDates::dateText(stored), QString::fromUtf16(c.date));
        EXPECT_EQ(SqlDates::date(stored).isValid(), !QString::fromUtf16(c.date).isEmpty());
        EXPECT_EQ(SqlDates::dateTimeText(stored), QString::fromUtf16(c.dateTime));
    }
    EXPECT_EQ(SqlDates::date(u"2024-02-29"), QDate(2024, 2, 29));
}
