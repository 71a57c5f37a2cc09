// Measures of the document list's painting: column widths, picture fit,
// page curl and badge, table-mode layout, contract texts.

#include "doclist/ListPaintMetrics.h"
#include "texts/Languages.h"

#include <gtest/gtest.h>

using namespace ListPaintMetrics;

namespace {

// One call of listColumnWidths and its result. Inputs have 13 entries but only nine widths come
// back; index i means the same column in each array.
struct WidthCase
{
    const char *name;
    double width;
    std::array<int, 13> textLen;
    std::array<double, 13> headings;
    std::array<bool, 13> hide;
    std::array<int, 9> expected;
};

// Text lengths in characters, turned into pixels by the unit of 7: column 3 expects 12 x 7 + 16 =
// 100, column 1 expects 20 x 7 + 32 = 172.
constexpr std::array<int, 13> lengths{0, 20, 10, 12, 10, 10, 8, 10, 10};
// Low enough that the texts decide the widths: 40 + 24 = 64 stays under the 86 that ten characters
// need.
constexpr std::array<double, 13> headings40{0, 40, 40, 40, 40, 40, 40, 40, 40};
constexpr std::array<bool, 13> shown{};

} // namespace

TEST(ListColumnWidths, FittedToTheCanvas)
{
    // Takes the array by value and returns the changed copy, so the shared constants stay as they
    // are for the other cases.
    auto with = [](auto a, size_t i, auto v) {
        a[i] = v;
        return a;
    };
    std::array<bool, 13> hide35{};
    hide35[3] = hide35[5] = true;
    std::array<bool, 13> hide8{};
    hide8[8] = true;
    std::array<bool, 13> hide4{};
    hide4[4] = true;
    // Column 2 gets what the others leave: 1003 - 816 = 187. At 700 the fixed columns take 644,
    // and the remaining 56 is split 28 and 28; at 500 nothing remains. With the category at 140 in
    // a 900 canvas, 216 remains for columns 1 and 2, split 130 and 86. In the last case the
    // heading wins over the short text in column 8: 40 + 24 = 64 against 2 x 7 + 48 = 62.
    const WidthCase cases[] = {
        {"wide canvas: column 2 takes the rest", 1003, lengths, headings40, shown,
         {32, 172, 187, 100, 86, 86, 104, 118, 118}},
        {"narrow: columns 1 and 2 halve the free width", 700, lengths, headings40, shown,
         {32, 28, 28, 100, 86, 86, 104, 118, 118}},
        {"narrower than the fixed columns: 1 and 2 close at zero", 500, lengths, headings40,
         shown, {32, 0, 0, 100, 86, 86, 104, 118, 118}},
        {"long category capped, then cut to 140; column 1 gives way", 900,
         with(lengths, 3, 40), headings40, shown, {32, 130, 86, 140, 86, 86, 104, 118, 118}},
        {"hidden category and second date", 1003, lengths, headings40, hide35,
         {32, 172, 373, 0, 86, 0, 104, 118, 118}},
        {"long category heading beats the cap, then the narrow rule", 1003, lengths,
         with(headings40, 3, 250.0), shown, {32, 172, 147, 140, 86, 86, 104, 118, 118}},
        {"empty headings and no texts: the margins", 2000, {}, {}, shown,
         {32, 32, 1720, 24, 24, 24, 48, 48, 48}},
        {"hidden contract column stays 0", 1003, lengths, headings40, hide8,
         {32, 172, 305, 100, 86, 86, 104, 118, 0}},
        {"hidden first date: contract keeps its own width", 1003, with(lengths, 8, 2),
         headings40, hide4, {32, 172, 327, 100, 0, 86, 104, 118, 64}},
    };
    for (const WidthCase &c : cases) {
        ColumnInputs in;
        in.unit = 7;
        in.canvasWidth = c.width;
        in.textLen = c.textLen;
        in.headingWidth = c.headings;
        in.hide = c.hide;
        const auto got = listColumnWidths(in);
        EXPECT_EQ(got, c.expected) << c.name;
        // Checked apart from the exact figures, because a canvas narrower than the fixed columns
        // would make a plain subtraction negative.
        for (int v : got)
            EXPECT_GE(v, 0) << c.name;
    }
}

// Nine widths in column order, joined by commas without spaces or a trailing comma.
TEST(ListColumnWidths, RowStoreText)
{
    EXPECT_EQ(columnWidthsText({32, 172, 187, 100, 86, 86, 104, 118, 118}),
              QStringLiteral("32,172,187,100,86,86,104,118,118"));
}

TEST(ListPaintMetrics, PictureFitCurlAndBadge)
{
    // Portrait thumbnail in a 128-point band: 81.8 x 112.
    PictureFit f = fitPicture(380, 520, 128);
    // The picture must fit a square of 128 - 16 = 112. Height is the limit here, so the width is
    // 380 x 112 / 520 = 81.846, hence the tolerance.
    EXPECT_NEAR(f.width, 81.85, 0.01);
    EXPECT_DOUBLE_EQ(f.height, 112);
    EXPECT_EQ(curlSide(f.width, f.height), 52); // as large as on the original thumbnail

    // A small picture is enlarged to the square; its curl stays within it.
    f = fitPicture(100, 100, 128);
    EXPECT_DOUBLE_EQ(f.width, 112);
    EXPECT_EQ(curlSide(f.width, f.height), 71);
    EXPECT_LE(curlSide(f.width, f.height), 112);

    // Grid tile: the curl of a 380 x 520 thumbnail at 256 points.
    f = fitPicture(380, 520, 256);
    // The square is now 256 - 16 = 240, giving 175.38 x 240, the picture size used for the first
    // badge below. The three expected curls are all about 0.63 of the picture's width.
    EXPECT_EQ(curlSide(f.width, f.height), 111);

    // A source without width must give width 0, not a scale factor divided by zero.
    EXPECT_EQ(fitPicture(0, 10, 128).width, 0);

    EXPECT_EQ(badgeTextSize(128), 9);
    EXPECT_EQ(badgeTextSize(256), 18);
    // The heights sit on both sides of a step: 172 still gives 1, 173 gives 2, and 345 = 2 x 172 +
    // 1 gives 3.
    EXPECT_EQ(tableShadowStep(172), 1);
    EXPECT_EQ(tableShadowStep(173), 2);
    EXPECT_EQ(tableShadowStep(345), 3);
    EXPECT_EQ(gridShadowStep(136), 1);
    EXPECT_EQ(gridShadowStep(137), 2);

    // A one-digit number: the badge is 2 x text size wide; its right edge 6
    // points right of the picture, its bottom 6 points above the bottom.
    Badge b = pageBadge(411, 8, 175.38, 240, 18, 10, 21);
    EXPECT_EQ(b.width, 36);
    EXPECT_EQ(b.height, 21);
    // The sum is 556.38; the fraction is dropped.
    EXPECT_EQ(b.x, 556);          // 411 + 175.38 - 36 + 6
    EXPECT_EQ(b.y, 221);          // 8 + 240 - 21 - 6
    EXPECT_EQ(b.textX, 556 + 14); // 1 + (36 - 10) / 2
    // A wide number: 1.5 times its width.
    b = pageBadge(0, 0, 100, 100, 9, 20, 11);
    // 1.5 x 20 = 30 exceeds the minimum of 2 x 9 = 18; for the narrow number above, 1.5 x 10 = 15
    // lost to 2 x 18 = 36.
    EXPECT_EQ(b.width, 30);
}

// 187 and 188 lie on either side of the layout change. Up to 187 the second group stands at x 480;
// from 188 it moves to the left, at 188 + 12 = 200, with a lower baseline. The detail starts 28
// below that baseline in both: 80 + 28 = 108 and 136 + 28 = 164.
TEST(ListPaintMetrics, TableLayoutAndDetailClip)
{
    const TableLayout two = tableLayout(187);
    EXPECT_EQ(two.blockX, 199);
    EXPECT_EQ(two.group2X, 480);
    EXPECT_EQ(two.group2Baseline, 80);
    EXPECT_EQ(two.detailClipTop, 108);
    EXPECT_EQ(two.detailClipTop + two.detailClipHeight, 187); // ends with the band

    const TableLayout one = tableLayout(188);
    EXPECT_EQ(one.group2X, 200);
    EXPECT_EQ(one.group2Baseline, 136);
    EXPECT_EQ(one.detailClipTop, 164);
    EXPECT_EQ(one.detailClipHeight, 24);

    EXPECT_EQ(tableLayout(128).detailClipHeight, 20);
    // 100 - 108 would be negative, so the height is held at 0.
    EXPECT_EQ(tableLayout(100).detailClipHeight, 0); // a band too low shows no detail
}

TEST(ListPaintMetrics, ContractTexts)
{
    // The expected texts are French, so the language must be set before any of them is requested.
    Languages::setLanguage(QStringLiteral("FR"));
    struct Case
    {
        QString date, kind;
        Mark mark;
        QString listText;
        bool small;
        QString tableText;
    };
    const QString d = QStringLiteral("12/03/2026");
    // A date of one space differs from an empty one: kind 4 then shows the word alone, while kind
    // 2 keeps the space after its phrase, hence the two spaces. An unlisted kind such as 7 gives
    // no mark and no text. For kind 1 the list ignores the date, but the table needs one that is
    // not empty.
    const Case cases[] = {
        {d, "1", Mark::Check, "En cours", true, "En cours"},
        {d, "2", Mark::History, d, false, "En cours jusqu'au " + d},
        {" ", "2", Mark::History, " ", false, "En cours jusqu'au  "},
        {d, "3", Mark::Warning, d, false, QStringLiteral("À résilier avant le ") + d},
        {d, "4", Mark::Delete, d, false, QStringLiteral("Expiré le ") + d},
        {" ", "4", Mark::Delete, QStringLiteral("Expiré"), true, QStringLiteral("Expiré")},
        {d, "7", Mark::None, "", false, ""},
        {"", "1", Mark::Check, "En cours", true, ""}, // table: no contract, no text
    };
    for (const Case &c : cases) {
        const ContractCell cell = listContractCell(c.date, c.kind);
        EXPECT_EQ(cell.mark, c.mark) << c.kind.toStdString();
        EXPECT_EQ(cell.text, c.listText) << c.kind.toStdString();
        EXPECT_EQ(cell.smallText, c.small) << c.kind.toStdString();
        EXPECT_EQ(tableContractText(c.date, c.kind), c.tableText) << c.kind.toStdString();
    }
    // The language outlives the test, so it is set back here; the checks above are EXPECT, not
    // ASSERT, so a failing case still reaches this line.
    Languages::setLanguage(QString());
}
