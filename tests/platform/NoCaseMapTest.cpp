// The dictionary of the book codes: keys without regard to case, in the
// order they were first inserted.

#include "platform/NoCaseMap.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

TEST(NoCaseMap, KeysMatchWithoutCaseAndKeepTheirFirstSpellingAndPlace)
{
    NoCaseMap<int> m{{QStringLiteral("RE"), 1}, {QStringLiteral("IN"), 2}, {QStringLiteral("Été"), 3}};
    m.insert(QStringLiteral("in"), 20);           // same key: value replaced, place and spelling kept
    m[QStringLiteral("01")] = 4;
    EXPECT_EQ(m.keys(), QStringList({QStringLiteral("RE"), QStringLiteral("IN"), QStringLiteral("Été"),
                                     QStringLiteral("01")}));
    EXPECT_EQ(m.value(QStringLiteral("In")), 20);
    EXPECT_EQ(m.value(QStringLiteral("ÉTÉ")), 3);  // beyond ASCII too
    EXPECT_EQ(m.storedKey(QStringLiteral("été")), QStringLiteral("Été"));
    EXPECT_EQ(m.value(QStringLiteral("WA"), -1), -1);
    EXPECT_FALSE(m.contains(QStringLiteral("WA")));

    QStringList walked;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        walked << it.key() + QLatin1Char('=') + QString::number(it.value());
    EXPECT_EQ(walked.join(QLatin1Char(',')), QStringLiteral("RE=1,IN=20,Été=3,01=4"));

    // Removing keeps the order of the others and the look-up of each.
    EXPECT_TRUE(m.remove(QStringLiteral("re")));
    EXPECT_FALSE(m.remove(QStringLiteral("re")));
    EXPECT_EQ(m.keys(), QStringList({QStringLiteral("IN"), QStringLiteral("Été"), QStringLiteral("01")}));
    EXPECT_EQ(m.value(QStringLiteral("01")), 4);
    m.clear();
    EXPECT_TRUE(m.isEmpty());
    EXPECT_FALSE(m.contains(QStringLiteral("IN")));
}
