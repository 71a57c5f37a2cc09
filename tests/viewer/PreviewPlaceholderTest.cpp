// The preview pane's placeholder drawn on a thread ahead of its first paint.

#include "viewer/PreviewPlaceholder.h"

#include "platform/Behind.h"
#include "texts/Pictures.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

PreviewPlaceholder::Key keyAt(QSize pixels)
{
    return {pixels, Pictures::folder(), 2026, QColor(90, 90, 90).rgba()};
}

} // namespace

TEST(PreviewPlaceholder, APreparedDrawingIsTakenWhenItFitsAndDrawnAgainWhenItDoesNot)
{
    const PreviewPlaceholder::Key shown = keyAt(QSize(300, 302));
    const QImage drawnHere = PreviewPlaceholder::draw(shown);
    ASSERT_FALSE(drawnHere.isNull());

    PreviewPlaceholder placeholder;
    placeholder.prepare(shown);
    // The thread's drawing, pixel for pixel: the notice's text as well.
    EXPECT_EQ(placeholder.image(shown), drawnHere);
    EXPECT_EQ(placeholder.drawnHere(), 0);
    EXPECT_EQ(placeholder.image(shown), drawnHere);
    EXPECT_EQ(placeholder.drawnHere(), 0);

    // A pane smaller than the picture, or another year: drawn for it.
    const PreviewPlaceholder::Key smaller = keyAt(QSize(200, 201));
    const QImage small = placeholder.image(smaller);
    EXPECT_EQ(small.size(), QSize(200, 201));
    EXPECT_EQ(placeholder.drawnHere(), 1);
    PreviewPlaceholder::Key nextYear = smaller;
    nextYear.year = 2027;
    EXPECT_NE(placeholder.image(nextYear), small);
    EXPECT_EQ(placeholder.drawnHere(), 2);

    // Prepared for a size the first paint does not ask for: that paint
    // draws its own.
    PreviewPlaceholder other;
    other.prepare(shown);
    EXPECT_EQ(other.image(smaller).size(), QSize(200, 201));
    EXPECT_EQ(other.drawnHere(), 1);
}

// The drawing runs on the program's pool, which the program waits for at
// its end: the pool has it under way, and has ended it once waited for.
TEST(PreviewPlaceholder, ItsDrawingRunsOnTheProgramsPool)
{
    // Large enough to be under way for a good while.
    const PreviewPlaceholder::Key large = keyAt(QSize(6000, 6040));
    PreviewPlaceholder placeholder;
    ASSERT_TRUE(Behind::waitForAll(30000));
    placeholder.prepare(large);
    EXPECT_GE(Behind::pool().activeThreadCount(), 1);
    EXPECT_TRUE(Behind::waitForAll(60000));
    EXPECT_EQ(placeholder.image(large).size(), large.pixels);
    EXPECT_EQ(placeholder.drawnHere(), 0);
}
