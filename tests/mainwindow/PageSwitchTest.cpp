/*
 * Checks two sets of rules without a window: which toolbar command buttons are on, and what a
 * change of page does to the view switch, sliders, preview, timers and entry. Both work the same
 * way: a struct of inputs goes into a states function, and the returned struct is compared with a
 * table or a simple condition. Page 0 is the list, 1 the document view and 2 the entry page. A
 * trace names the table row that fails.
 */
#include "mainwindow/CommandButtons.h"
#include "mainwindow/PageSwitch.h"

#include <gtest/gtest.h>

namespace {

using PageSwitch::Inputs;
using PageSwitch::States;
using PageSwitch::Timer;

// Toolbar command buttons in the order Add, View, Edit, Delete, Print,
// Share, Database.
std::string buttons(const CommandButtons::States &s)
{
    // One digit per button lets a single comparison show the whole toolbar: "1000001" means that
    // only Add and Database are on.
    std::string out;
    for (bool b : {s.add, s.viewDoc, s.edit, s.remove, s.print, s.share, s.dbOption})
        out += b ? '1' : '0';
    return out;
}

// A running command turns off all seven buttons. Otherwise the page decides first: three selected
// documents turn off View and Edit in the list, giving "1001111", while the view page keeps both
// on and turns off Database, giving "1111110". A document in the trash loses Edit in either place.
TEST(CommandButtonsTest, FollowThePageTheSelectionTheArchiveAndARunningCommand)
{
    struct Case {
        const char *what;
        CommandButtons::Inputs in;
        const char *expected;
    } cases[] = {
        // page, archive open, current row, selected, in the trash, edited, running
        {"list, nothing selected", {0, true, -1, 0, false, false, false}, "1000001"},
        {"list, three selected", {0, true, 2, 3, false, false, false}, "1001111"},
        {"list, one in the trash", {0, true, 2, 1, true, false, false}, "1101111"},
        {"list, one", {0, true, 2, 1, false, false, false}, "1111111"},
        {"list, archive closed", {0, false, -1, 0, false, false, false}, "0000001"},
        {"view", {1, true, 2, 1, false, false, false}, "1111110"},
        {"view, in the trash, archive closed", {1, false, 2, 1, true, false, false}, "0101110"},
        {"view, the row gone", {1, true, -1, 0, false, false, false}, "1000000"},
        {"view, three selected", {1, true, 2, 3, false, false, false}, "1111110"},
        {"view, three selected, in the trash", {1, true, 2, 3, true, false, false}, "1101110"},
        // Behind the entry page the list's selection counts for nothing.
        {"entry, new document", {2, true, -1, 0, false, false, false}, "0000001"},
        {"entry, new document, a row selected behind", {2, true, 2, 1, false, false, false}, "0000001"},
        {"entry, stored document", {2, true, 2, 1, false, true, false}, "0001000"},
        {"list, one, a command running", {0, true, 2, 1, false, false, true}, "0000000"},
        {"entry, stored document, a command running", {2, true, 2, 1, false, true, true}, "0000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(buttons(CommandButtons::states(c.in)), c.expected);
    }
}

// True needs both the list page and a selection of exactly one; a current row is not enough, as
// the case with row 2 and three selected shows.
TEST(PageSwitchTest, OnlyOneSelectedDocumentIsShownAgainInThePreview)
{
    struct Case {
        int page, listIndex, selCount;
        bool readPreview;
    } cases[] = {
        {0, -1, 0, false}, {0, 2, 3, false}, {0, 2, 1, true}, {1, 2, 1, false}, {2, 2, 1, false},
    };
    for (const Case &c : cases) {
        // Packs the case into one number: page 1, row 2, one selected reads as 121.
        SCOPED_TRACE(c.page * 100 + c.listIndex * 10 + c.selCount);
        Inputs in;
        in.page = c.page;
        in.listIndex = c.listIndex;
        in.selCount = c.selCount;
        EXPECT_EQ(PageSwitch::states(in).readPreview, c.readPreview);
    }
}

TEST(PageSwitchTest, SwitchesSlidersPreviewModeAndTimersFollowThePage)
{
    struct Case {
        int page, mode;
        // An optional without a value means that the page switch has no say in that setting, which
        // differs from switching it off. Unknown page 7 expects this for the view, both sliders
        // and the preview.
        std::optional<int> view;
        std::optional<bool> m1, m2, picture;
        Timer scan;
        bool viewKeys;
    } cases[] = {
        {0, 0, 0, false, false, true, Timer::Off, false},
        {0, 1, 1, true, false, false, Timer::Off, false},
        {0, 2, 2, false, true, true, Timer::Off, false},
        {1, 1, 3, false, false, false, Timer::Off, true},
        {2, 2, -1, false, false, true, Timer::Repeating, true},
        {7, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, Timer::Unchanged, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page * 10 + c.mode);
        Inputs in;
        in.page = c.page;
        in.displayMode = c.mode;
        // Alternating values make a wrong index show: on the list page, modes 0, 1 and 2 must give
        // true, false and true.
        in.previewModes = {true, false, true, false};
        const States s = PageSwitch::states(in);
        EXPECT_EQ(s.selectView, c.view);
        EXPECT_EQ(s.slider1Shown, c.m1);
        EXPECT_EQ(s.slider2Shown, c.m2);
        EXPECT_EQ(s.previewPicture, c.picture);
        EXPECT_EQ(s.scanTimer, c.scan);
        EXPECT_EQ(s.viewKeyTimer, c.viewKeys);
    }
}

// Goes through all six pairs of page and recordEdit. Only the memo depends on both; the other
// results follow the page alone.
TEST(PageSwitchTest, OnlyTheListPageEndsTheEntryAndRenewsTheMemoOfAStoredDocument)
{
    for (bool recordEdit : {false, true}) {
        for (int page : {0, 1, 2}) {
            Inputs in;
            in.page = page;
            in.recordEdit = recordEdit;
            const States s = PageSwitch::states(in);
            EXPECT_EQ(s.leaveEntry, page == 0);
            EXPECT_EQ(s.renewFieldMemo, page == 0 && recordEdit);
            EXPECT_EQ(s.parkWebView, page == 0);
            // On the list page the status is left open, elsewhere it must be expressly false. The
            // false is wrapped because nullopt and a plain bool have no common type in a
            // conditional expression.
            EXPECT_EQ(s.statusShown, page == 0 ? std::nullopt : std::optional<bool>(false));
        }
    }
}

} // namespace
