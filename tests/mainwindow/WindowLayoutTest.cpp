/*
 * Feeds WindowLayout::layout hand-made inputs and compares the positions that come back, so no
 * window is ever built. A test starts from default-constructed Inputs, changes the fields it is
 * about and reads the resulting Outputs; fields left alone keep their defaults, and the expected
 * pixels rest on those as well. The tests share no state and can run in any order. Where the
 * list's status line is concerned, the result is also held against ListStatus::place, so both ways
 * of placing it have to change together.
 */
#include "doclist/ListStatus.h"
#include "mainwindow/WindowLayout.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

using WindowLayout::Inputs;

// Finds a toolbar button by name in the list of name and rectangle pairs. A name that is missing
// gives -1, which matches none of the expected positions, so a lost button fails its check.
int leftOf(const WindowLayout::Outputs &o, const char *name)
{
    for (const auto &c : o.toolbar)
        if (c.first == QLatin1String(name))
            return c.second.left();
    return -1;
}

TEST(WindowLayoutTest, ToolbarFollowsTheListButKeepsItsDistanceFromTheSearchField)
{
    // The gaps between the buttons are the same in both rows (42, 42, 42, 96, 180, 52): the
    // toolbar moves as one block. In the first row it starts at S + 5 = 265. In the second that
    // would be 425, but it is held at 336, which leaves the share button at 790, 46 before the
    // search field.
    struct Case {
        int W, S;
        int list, table, grid, doc, add, print, share;
    } cases[] = {
        {1346, 260, 265, 307, 349, 391, 487, 667, 719},
        {1096, 420, 336, 378, 420, 462, 558, 738, 790},  // held back by the search field at 836
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.W);
        Inputs in;
        in.W = c.W;
        in.S = c.S;
        in.searchLeft = c.W - 260;
        const auto o = WindowLayout::layout(in);
        // The page edge follows S in both rows, also where the toolbar is held back.
        EXPECT_EQ(o.page.left(), c.S + 3);
        EXPECT_EQ(leftOf(o, "ButtonViewlist"), c.list);
        EXPECT_EQ(leftOf(o, "ButtonViewTable"), c.table);
        EXPECT_EQ(leftOf(o, "ButtonViewGrid"), c.grid);
        EXPECT_EQ(leftOf(o, "ButtonViewDoc"), c.doc);
        EXPECT_EQ(leftOf(o, "ButtonAdd"), c.add);
        EXPECT_EQ(leftOf(o, "ButtonPrint"), c.print);
        EXPECT_EQ(leftOf(o, "ButtonShare"), c.share);
    }
}

TEST(WindowLayoutTest, PreviewPaneTakesItsProportionWithinTheReserve)
{
    // In these rows the preview ends at H - 24, for example 599 + 355 = 954 for 978. The largest
    // height is H - 320: 894 allows 574, which just fits, while 680 allows 360 and cuts the same
    // 574 down.
    struct Case {
        int S, H;
        bool shown, autoSize;
        int height, top, listBottom;
    } cases[] = {
        {260, 978, true, true, 355, 599, 599},
        {420, 978, true, true, 574, 380, 380},
        {420, 894, true, true, 574, 296, 296},
        {420, 680, true, true, 360, 296, 296},
        {260, 978, true, false, 226, 728, 728},   // the user's height stays
        {260, 978, false, true, 226, 728, 954},   // hidden: the list reaches the bottom bar
    };
    for (const Case &c : cases) {
        // Packs both numbers into one trace value: 420 and 894 read as 4200894.
        SCOPED_TRACE(c.S * 10000 + c.H);
        Inputs in;
        in.S = c.S;
        in.H = c.H;
        in.previewShown = c.shown;
        in.previewAuto = c.autoSize;
        const auto o = WindowLayout::layout(in);
        EXPECT_EQ(o.preview.height(), c.height);
        EXPECT_EQ(o.preview.top(), c.top);
        // Top plus height, because QRect::bottom() is one less than that.
        EXPECT_EQ(o.sourceList.top() + o.sourceList.height(), c.listBottom);
        EXPECT_EQ(o.maxPreviewHeight, c.H - 320);
    }
}

TEST(WindowLayoutTest, EntryFormScrollsOnlyWhenItsContentDoesNotFit)
{
    // The content is 384 plus the detail height: 524 for 140, 406 for 22. At a height of 680 the
    // panel gets 301 and the bar appears. Its maximum is not in pixels: 223 hidden pixels give 29.
    // Without a bar the old value 5 falls back to 0.
    struct Case {
        int H, detail, scrollValue;
        int content, panel;
        bool shown;
        int maximum, value;
    } cases[] = {
        {978, 140, 5, 524, 524, false, 0, 0},
        {978, 22, 0, 406, 406, false, 0, 0},
        {680, 140, 3, 524, 301, true, 29, 3},
        {680, 22, 40, 406, 301, true, 14, 14},   // pulled back to the maximum
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.H * 1000 + c.detail);
        Inputs in;
        in.H = c.H;
        in.T = 75;
        in.tagsHeight = 29;
        in.detailHeight = c.detail;
        in.scrollValue = c.scrollValue;
        in.formPanelTop = 10;
        in.savePanelTop = 700;
        const auto o = WindowLayout::layout(in);
        EXPECT_EQ(o.contentHeight, c.content);
        EXPECT_EQ(o.formPanelHeight, c.panel);
        EXPECT_EQ(o.scrollShown, c.shown);
        EXPECT_EQ(o.scrollMaximum, c.maximum);
        EXPECT_EQ(o.scrollValue, c.value);
        // The files panel takes what the form leaves, with gaps of 4: a form of 301 puts it at 315
        // with a height of 381.
        EXPECT_EQ(o.filesPanelTop, 10 + c.panel + 4);
        EXPECT_EQ(o.filesPanelHeight, 700 - (10 + c.panel + 4) - 4);
    }
}

TEST(WindowLayoutTest, WebViewLeavesTheArrowBandOnlyForSeveralPagesAndStatusCentresUnderThePage)
{
    Inputs in;
    in.page = 1;
    in.viewHeader = QRect(0, 0, 1083, 24);
    in.viewBottom = QRect(0, 837, 1083, 42);
    const int pageHeight = in.H - 24 - in.T;
    // Zero and one page must give the same height; from two pages on the 42 of the bottom band
    // come off.
    for (int pages : {0, 1, 2, 5}) {
        in.totalPage = pages;
        const auto o = WindowLayout::layout(in);
        ASSERT_TRUE(o.placeWebView);
        EXPECT_EQ(o.webView.top(), 24);
        EXPECT_EQ(o.webView.height(), pageHeight - 24 - (pages >= 2 ? 42 : 0));
    }
    in.page = 0;
    in.statusTextWidth = 180;
    const auto narrow = WindowLayout::layout(in);
    EXPECT_FALSE(narrow.placeWebView);
    // Moving the page's left edge by 100 while its right edge stays moves its centre by half of
    // that.
    in.S += 100;
    const auto wide = WindowLayout::layout(in);
    EXPECT_EQ(wide.statusLeft - narrow.statusLeft, 50);
    EXPECT_EQ(narrow.currencyLeft, narrow.statusLeft + 200);
    // 541 is half of the 1083 wide view, cut to a whole number; both arrows keep 15 from it.
    EXPECT_EQ(narrow.pLeftLeft, 541 - 15 - 32);
    EXPECT_EQ(narrow.pRightLeft, 541 + 15);

    // The layout pass places the status line as the list's totals do, to
    // the pixel, whatever the fraction of the measured width.
    for (const double width : {0.0, 180.0, 228.2, 228.7, 228.99, 229.5, 1200.4}) {
        in.statusTextWidth = width;
        const auto o = WindowLayout::layout(in);
        const ListStatus::Placement p = ListStatus::place(width, o.page.left(), o.page.width());
        EXPECT_EQ(o.statusWidth, p.labelWidth) << width;
        EXPECT_EQ(o.statusLeft, p.labelLeft) << width;
        EXPECT_EQ(o.currencyLeft, p.iconLeft) << width;
    }
    // The loop shows only that both sides agree, so this pins the number itself: 228 + 20, the
    // fraction dropped.
    in.statusTextWidth = 228.7;
    EXPECT_EQ(WindowLayout::layout(in).statusWidth, 248);
}

TEST(WindowLayoutTest, EntryRowsStackUnderTheTagField)
{
    // The first row starts 6 under the tag field, 100 + 58 + 6 = 164, and rows follow every 30.
    // Fields are shifted a few pixels against their row, from -2 to +3.
    Inputs in;
    in.tagsTop = 100;
    in.tagsHeight = 58;
    const auto o = WindowLayout::layout(in);
    // A name missing from the layout reads as 0 here and so fails its comparison.
    QHash<QString, int> tops;
    for (const auto &r : o.formTops)
        tops.insert(r.first, r.second);
    EXPECT_EQ(tops.value("LabelCompany"), 164);
    EXPECT_EQ(tops.value("LabelDetail"), 164 + 7 * 30);
    EXPECT_EQ(tops.value("TextAreaDetail"), 164 + 7 * 30 - 2);
    EXPECT_EQ(tops.value("FieldWarranty"), 164 + 5 * 30 + 1);
    EXPECT_EQ(tops.value("DateContractOK"), 164 + 6 * 30 + 3);
}

} // namespace
