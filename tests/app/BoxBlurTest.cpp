// The shared soft-shadow blur.

#include "app/BoxBlur.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The plain definition: each value the truncated mean of the 2r + 1 values
// around it, values beyond the image counting as 0; rows first, then columns.
std::vector<int> referenceBlur(std::vector<int> v, int w, int h, int r, int passes)
{
    auto line = [&](int start, int count, int step) {
        std::vector<int> in(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            in[size_t(i)] = v[size_t(start + i * step)];
        for (int i = 0; i < count; ++i) {
            int sum = 0;
            for (int k = i - r; k <= i + r; ++k)
                sum += (k >= 0 && k < count) ? in[size_t(k)] : 0;
            v[size_t(start + i * step)] = sum / (2 * r + 1);
        }
    };
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y)
            line(y * w, w, 1);
        for (int x = 0; x < w; ++x)
            line(x, h, w);
    }
    return v;
}

} // namespace

TEST(BoxBlur, RunningSumEqualsThePlainMean)
{
    struct Case { int w, h, radius, passes; };
    // Odd sizes, a window wider than the image, a single line.
    const Case cases[] = {{17, 11, 1, 1}, {17, 11, 2, 3}, {9, 23, 5, 2}, {3, 4, 5, 3}, {31, 1, 4, 2}, {1, 1, 3, 1}};
    QRandomGenerator rng(12);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r" << c.radius << " p" << c.passes);
        QImage alpha(c.w, c.h, QImage::Format_Alpha8);
        std::vector<int> values;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                values.push_back(rng.bounded(256));
                alpha.scanLine(y)[x] = uchar(values.back());
            }
        const std::vector<int> expected = referenceBlur(values, c.w, c.h, c.radius, c.passes);
        BoxBlur::blurAlpha(alpha, c.radius, c.passes);
        std::vector<int> got;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                got.push_back(alpha.constScanLine(y)[x]);
        EXPECT_EQ(got, expected);
    }
}

TEST(BoxBlur, ShadowIsTheShapeSoftenedInTheColour)
{
    QPainterPath square;
    square.addRect(20, 20, 40, 40);
    const QColor colour(32, 64, 128, 128);
    const QImage s = BoxBlur::shadow(square, QSize(80, 80), colour, 3, 2);
    ASSERT_EQ(s.size(), QSize(80, 80));
    ASSERT_EQ(s.format(), QImage::Format_ARGB32_Premultiplied);
    // Inside: the colour itself (premultiplied by its alpha).
    EXPECT_EQ(s.pixel(40, 40), qPremultiply(colour.rgba()));
    // Beyond passes x radius of the edge: clear; the edge itself: half way.
    EXPECT_EQ(qAlpha(s.pixel(13, 40)), 0);
    EXPECT_EQ(qAlpha(s.pixel(40, 66)), 0);
    const int edge = qAlpha(s.pixel(20, 40));
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 90);
    // The blur spreads evenly on every side.
    EXPECT_EQ(s.pixel(18, 40), s.pixel(61, 40));
    EXPECT_EQ(s.pixel(40, 18), s.pixel(40, 61));
    EXPECT_EQ(s.pixel(18, 40), s.pixel(40, 18));

    // No blur: the hard shape.
    const QImage hard = BoxBlur::shadow(square, QSize(80, 80), Qt::black, 0, 3);
    EXPECT_EQ(qAlpha(hard.pixel(19, 40)), 0);
    EXPECT_EQ(qAlpha(hard.pixel(20, 40)), 255);
}
