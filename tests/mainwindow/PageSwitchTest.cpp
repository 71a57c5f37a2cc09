#include "mainwindow/PageSwitch.h"

#include <gtest/gtest.h>

namespace {

using PageSwitch::Inputs;
using PageSwitch::States;
using PageSwitch::Timer;

// Toolbar buttons after a change, in the order Add, View, Edit, Delete,
// Print, Database; 'u' leaves the button as it was.
std::string buttons(const States &s)
{
    std::string out;
    for (const auto &b : {s.add, s.viewDoc, s.edit, s.remove, s.print, s.dbOption})
        out += b ? (*b ? '1' : '0') : 'u';
    return out;
}

TEST(PageSwitchTest, ToolbarButtonsFollowThePageTheSelectionAndTheEditedRecord)
{
    struct Case {
        const char *what;
        Inputs in;
        const char *expected;
        bool readPreview;
    } cases[] = {
        {"list, nothing selected", {0, 0, true, -1, 0, false, false, {}}, "100001", false},
        {"list, three selected", {0, 0, true, 2, 3, false, false, {}}, "100111", false},
        {"list, one in the trash", {0, 0, true, 2, 1, true, false, {}}, "110111", true},
        {"list, one", {0, 0, true, 2, 1, false, false, {}}, "111111", true},
        {"list, current row but no selection", {0, 0, true, 2, 0, false, false, {}}, "100001", false},
        {"list, archive closed", {0, 0, false, -1, 0, false, false, {}}, "u00001", false},
        {"view", {1, 0, true, 2, 1, false, false, {}}, "111110", false},
        {"view, in the trash, archive closed", {1, 0, false, 2, 1, true, false, {}}, "u10110", false},
        {"entry, new document", {2, 0, true, -1, 0, false, false, {}}, "000001", false},
        {"entry, stored document", {2, 0, true, 2, 1, false, true, {}}, "000100", false},
        {"outside the pages", {5, 0, true, 2, 1, false, false, {}}, "uuuuuu", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const States s = PageSwitch::states(c.in);
        EXPECT_EQ(buttons(s), c.expected);
        EXPECT_EQ(s.readPreview, c.readPreview);
    }
}

TEST(PageSwitchTest, SwitchesSlidersPreviewModeAndTimersFollowThePage)
{
    struct Case {
        int page, mode;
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
            EXPECT_EQ(s.statusShown, page == 0 ? std::nullopt : std::optional<bool>(false));
        }
    }
}

} // namespace
