// The direction proposed from stamps and counts, the arrow's turns, and the
// choice of the file to synchronise.

#include "TempHome.h"

#include "databases/SyncStates.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using SyncStates::decide;
using std::nullopt;

// The counts are judged before the stamps. Where either count falls under 90 percent of the other,
// or is zero, the answer is AskDirection even if a stamp is later, as in the row with 89 against
// 100 documents. Only with counts alike do the stamps decide, and a stamp absent on either side
// gives LocalToSelected.
TEST(SyncStates, DecideFromStampsAndCounts)
{
    const qint64 t = 3786912000;
    const struct
    {
        const char *what;
        std::optional<qint64> stamp1, stamp2;
        // Documents and pages of the local side, then documents and pages of the selected side.
        qint64 a, b, c, d;
        SyncStates::State state;
    } cases[] = {
        {"equal stamps and counts", t, t, 100, 250, 100, 250, SyncStates::UpToDate},
        {"local one second later", t + 1, t, 100, 250, 100, 250, SyncStates::LocalToSelected},
        {"selected later", t, t + 1, 100, 250, 100, 250, SyncStates::SelectedToLocal},
        {"only the selected has a stamp", nullopt, t, 100, 250, 100, 250, SyncStates::LocalToSelected},
        {"only the local has a stamp", t, nullopt, 100, 250, 100, 250, SyncStates::LocalToSelected},
        {"no stamps", nullopt, nullopt, 100, 250, 100, 250, SyncStates::LocalToSelected},
        {"100 against 90 documents", t, t, 100, 250, 90, 250, SyncStates::UpToDate},
        {"90 against 100 documents", t + 5, t, 90, 250, 100, 250, SyncStates::LocalToSelected},
        {"100 against 89 documents", t, t, 100, 250, 89, 250, SyncStates::AskDirection},
        {"89 against 100 documents, later stamp", t + 1, t, 89, 250, 100, 250, SyncStates::AskDirection},
        {"1000 against 899 pages", t, t, 100, 1000, 100, 899, SyncStates::AskDirection},
        {"1000 against 900 pages", t, t + 9, 100, 1000, 100, 900, SyncStates::SelectedToLocal},
        {"no documents on one side", t, t, 0, 250, 100, 250, SyncStates::AskDirection},
        {"no documents on either side", t, t, 0, 0, 0, 0, SyncStates::AskDirection},
        {"no pages on either side", nullopt, nullopt, 5, 0, 5, 0, SyncStates::AskDirection},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decide(c.stamp1, c.stamp2, c.a, c.b, c.c, c.d), c.state) << c.what;
}

// The whole percentage of the smaller over the larger count, as the
// decision reads it, against the rule in whole numbers.
TEST(SyncStates, CountsAlikeMatchesTheTruncatedPercentage)
{
    // Starting at 1 keeps zero out of the divisor. The two loops go through 80600 pairs, so the
    // assertions stop at the first mismatch instead of reporting thousands.
    for (qint64 large = 1; large <= 400; ++large) {
        for (qint64 small = 0; small <= large; ++small) {
            // The cast cuts the fraction off: 179 of 200 is 89.5 and becomes 89, not alike, while
            // 180 of 200 gives 90 and is alike.
            const int percent = int(double(small) / double(large) * 100.0);
            ASSERT_EQ(SyncStates::countsAlike(small, large), percent >= 90) << small << " of " << large;
            // The same pair with its arguments swapped, since neither side is known to be the
            // larger.
            ASSERT_EQ(SyncStates::countsAlike(large, small), percent >= 90) << large << " over " << small;
        }
    }
}

TEST(SyncStates, ArrowTurnsTheDirectionOnly)
{
    EXPECT_EQ(SyncStates::afterArrow(SyncStates::LocalToSelected), SyncStates::SelectedToLocal);
    EXPECT_EQ(SyncStates::afterArrow(SyncStates::SelectedToLocal), SyncStates::LocalToSelected);
    EXPECT_EQ(SyncStates::afterArrow(SyncStates::AskDirection), SyncStates::LocalToSelected);
    // Values that are neither a direction nor the question come back as they went in.
    for (int s : {0, 3, 4, 6, -1})
        EXPECT_EQ(SyncStates::afterArrow(s), s);
}

TEST_F(TempHomeTest, ChosenFileMustBeAnArchiveFileByName)
{
    const QDir dir(home.path());
    // The files stay empty, so acceptance can rest on the name alone and not on the content. The
    // third name shows that the extension may stand before another suffix.
    for (const char *name : {"a.vellumrydb", "B.VellumryDB", "c.vellumrydb.bak", "d.db", "e"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder with a fitting name must still be refused, so the check also asks what the path
    // leads to.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("folder.vellumrydb")));
    EXPECT_TRUE(SyncStates::acceptsChosenFile(dir.filePath(QStringLiteral("a.vellumrydb"))));
    EXPECT_TRUE(SyncStates::acceptsChosenFile(dir.filePath(QStringLiteral("B.VellumryDB"))));
    EXPECT_TRUE(SyncStates::acceptsChosenFile(dir.filePath(QStringLiteral("c.vellumrydb.bak"))));
    EXPECT_FALSE(SyncStates::acceptsChosenFile(dir.filePath(QStringLiteral("d.db"))));
    EXPECT_FALSE(SyncStates::acceptsChosenFile(dir.filePath(QStringLiteral("e"))));
    EXPECT_FALSE(SyncStates::acceptsChosenFile(dir.filePath(QStringLiteral("folder.vellumrydb"))));
    EXPECT_FALSE(SyncStates::acceptsChosenFile(dir.filePath(QStringLiteral("missing.vellumrydb"))));
    EXPECT_FALSE(SyncStates::acceptsChosenFile(QString()));
}
