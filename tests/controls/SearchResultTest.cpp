/*
 * Drives a popup result list with synthetic keys, clicks and repaints, then checks its signals,
 * highlight, geometry and pixels. The fixture fills the popup with three rows in an active window
 * and writes its signals as strings into one list, so a test can compare their content and their
 * order together. A filter on the surrounding window records the keys the list lets through. Tests
 * with several stages clear the recorded events between them, so each comparison covers one stage.
 */
#include "ControlsTestSupport.h"
#include "controls/KtSearchResult.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace ControlsTest;

namespace {

class SearchResultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 220);
        popup = new KtSearchResult(&window);
        popup->resize(366, 168);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window. If activation fails, the fatal assertion leaves
        // SetUp and gtest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const char *s : {"Alpha", "Beta", "Gamma"})
            popup->AddRow(QString::fromLatin1(s));
        QObject::connect(popup, &KtSearchResult::ItemSelected, [this](const QString &t, bool c) {
            events << QStringLiteral("Item:%1:%2").arg(t, c ? "true" : "false");
        });
        // Row count and visibility are read while the signal is being delivered, so
        // "LostFocus:0:0" means the popup was already emptied and hidden when its owner heard of
        // it.
        QObject::connect(popup, &KtSearchResult::LostFocus, [this] {
            events << QStringLiteral("LostFocus:%1:%2").arg(popup->ListCount()).arg(popup->isVisible());
        });
        QObject::connect(popup, &KtSearchResult::Tab, [this] { events << QStringLiteral("Tab"); });
        popup->ListSearch()->setFocus();
    }

    QPoint rowCentre(int row) const
    {
        // visualItemRect answers in viewport coordinates, so clicks at this point must go to the
        // list's viewport(), not to the list or the popup.
        return popup->ListSearch()->visualItemRect(popup->ListSearch()->item(row)).center();
    }

    // Members are destroyed in reverse order, so a signal raised while the window goes down still
    // finds a live list to append to.
    QStringList events; // outlives the window and its controls
    QWidget window;
    KtSearchResult *popup = nullptr;
};

// The keys that reach the widget around the popup (the list passed them on).
struct KeysPassedOn : QObject {
    // Qt drops an event filter when the filter object dies, so recording lasts just as long as the
    // local KeysPassedOn.
    explicit KeysPassedOn(QWidget *around) : m_around(around) { around->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt offers a key press that a child ignores to its parent, so a key seen here is one the
        // list did not consume.
        if (watched == m_around && event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
    QWidget *m_around;
    QList<int> keys;
};

} // namespace

TEST_F(SearchResultTest, RowsIndexAndTexts)
{
    EXPECT_EQ(popup->ListCount(), 3);
    EXPECT_EQ(popup->ListIndex(), -1);
    EXPECT_EQ(popup->List(1), QStringLiteral("Beta"));
    // Three rows make 0 to 2 valid; the index one past the end yields an empty string.
    EXPECT_EQ(popup->List(3), QString());
    popup->setListIndex(2);
    EXPECT_EQ(popup->ListIndex(), 2);
    popup->DeleteAllRows();
    EXPECT_EQ(popup->List(0), QString());
    popup->AddRow(QStringLiteral("Delta"));
    // Row 2 was highlighted before the rows were deleted; a row added afterwards must not inherit
    // a highlight.
    EXPECT_EQ(popup->ListIndex(), -1);
    // The 366 x 168 popup leaves 18 at each side and 24 below: 366 - 36 = 330 and 168 - 24 = 144.
    EXPECT_EQ(popup->ListSearch()->geometry(), QRect(18, 0, 330, 144));
    EXPECT_EQ(popup->ListSearch()->visualItemRect(popup->ListSearch()->item(0)).height(), 20);
}

TEST_F(SearchResultTest, ConfirmingKeysNeedAHighlightedRow)
{
    const KeysPassedOn passedOn(&window);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Return);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(passedOn.keys, QList<int>{Qt::Key_Return}); // the form around may take it
    popup->setListIndex(1);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Return);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Enter);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Space);
    EXPECT_EQ(events, (QStringList{"Item:Beta:true", "Item:Beta:true", "Item:Beta:true"}));
    EXPECT_EQ(passedOn.keys, QList<int>{Qt::Key_Return}); // a pick ends with its key
}

TEST_F(SearchResultTest, EscapeGivesUpThenHidesEmptiedAndTabIsConsumed)
{
    popup->setListIndex(0);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Tab);
    EXPECT_EQ(events, QStringList{"Tab"});
    EXPECT_TRUE(popup->ListSearch()->hasFocus()); // the Tab did not move the focus
    events.clear();
    // Installed after the Tab, so the record covers Escape alone.
    const KeysPassedOn passedOn(&window);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Escape);
    // The order matters: first an empty, unconfirmed pick, then LostFocus with no rows left and
    // the popup hidden.
    EXPECT_EQ(events, (QStringList{"Item::false", "LostFocus:0:0"}));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(passedOn.keys.isEmpty()); // no Cancel of the form around
}

TEST_F(SearchResultTest, OwnerKeyDownTakesPrecedence)
{
    QStringList keys;
    // Returning true claims the key, so neither the popup's own Escape handling nor the list's
    // Down movement may follow.
    popup->KeyDown = [&](const QString &k) {
        keys << k;
        return true;
    };
    popup->setListIndex(0);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Escape);
    QTest::keyClick(popup->ListSearch(), Qt::Key_Down);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->ListCount(), 3);
    EXPECT_EQ(popup->ListIndex(), 0); // Down never reached the list
    EXPECT_EQ(keys, (QStringList{QString(QChar(27)), QString(QChar(31))}));
}

TEST_F(SearchResultTest, ClickIsTentativeDoubleClickConfirms)
{
    QTest::mouseClick(popup->ListSearch()->viewport(), Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(events, QStringList{"Item:Gamma:false"});
    EXPECT_EQ(popup->ListIndex(), 2);
    events.clear();
    QTest::mouseDClick(popup->ListSearch()->viewport(), Qt::LeftButton, {}, rowCentre(2));
    // Checks just that a confirming pick is among the events; the next test pins down the exact
    // sequence.
    EXPECT_TRUE(events.contains(QStringLiteral("Item:Gamma:true")));
}

TEST_F(SearchResultTest, OnlyThePrimaryButtonPicksAndTheOwnerSeesTheHighlightOfThePress)
{
    QList<int> seen; // the highlighted row when the owner hears the pick
    QObject::connect(popup, &KtSearchResult::ItemSelected,
                     [this, &seen](const QString &, bool) { seen << popup->ListIndex(); });
    popup->setListIndex(0);
    QWidget *rows = popup->ListSearch()->viewport();
    // A double click as the system delivers it: press, release, double
    // click, release.
    auto doubleClick = [rows](Qt::MouseButton button, QPoint at) {
        // QTest's mouseClick sends press and release, while mouseDClick sends the double-click
        // event without a release, hence the extra call.
        QTest::mouseClick(rows, button, {}, at);
        QTest::mouseDClick(rows, button, {}, at);
        QTest::mouseRelease(rows, button, {}, at);
    };
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
        QTest::mouseClick(rows, other, {}, rowCentre(2));
        doubleClick(other, rowCentre(1));
    }
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(popup->ListIndex(), 0);

    QTest::mouseClick(rows, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(events, QStringList{"Item:Gamma:false"});
    // The pick is signalled before the highlight moves: row 2 is clicked, the owner still reads 0,
    // and 2 holds once the click is over.
    EXPECT_EQ(seen, QList<int>{0});
    EXPECT_EQ(popup->ListIndex(), 2);

    events.clear();
    seen.clear();
    doubleClick(Qt::LeftButton, rowCentre(1));
    EXPECT_EQ(events, (QStringList{"Item:Beta:false", "Item:Beta:true"}));
    // The first press on row 1 still shows the old highlight 2; the double click then finds 1, set
    // by that first press.
    EXPECT_EQ(seen, (QList<int>{2, 1}));

    // A second click that lands on another row than the first is a fresh
    // tentative pick, not a confirmation.
    events.clear();
    seen.clear();
    // The last click was on row 1, so a double-click event on row 0 has no matching first click
    // and reports false.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(events, QStringList{"Item:Alpha:false"});
    EXPECT_EQ(seen, QList<int>{1});
    EXPECT_EQ(popup->ListIndex(), 0);
}

TEST_F(SearchResultTest, PanelAndRowsInTheAppearanceColours)
{
    {
        // The inner block ends the light palette before the dark one is created, so the two never
        // overlap.
        const ScopedPalette light(lightPalette());
        const QImage img = render(popup);
        // The list ends at y 144, so y 147 samples the panel itself; x 5 further down lies in the
        // 18 wide margin.
        EXPECT_TRUE(sameColour(img.pixel(200, 147), Qt::white)) << "panel below the rows";
        EXPECT_TRUE(sameColour(img.pixel(300, 10), Qt::white)) << "row background";
        EXPECT_EQ(qAlpha(img.pixel(5, 50)), 0) << "left of the panel stays clear";
    }
    const ScopedPalette dark(darkPalette());
    const QImage img = render(popup);
    EXPECT_TRUE(sameColour(img.pixel(200, 147), QColor(32, 32, 32)));
    EXPECT_TRUE(sameColour(img.pixel(300, 10), QColor(32, 32, 32)));
}

TEST_F(SearchResultTest, ScrollPositionPutsARowOnTop)
{
    // With the fixture's three rows this makes 23, or 460 pixels in a 144 high list, enough to
    // bring row 5 to the top.
    for (int i = 0; i < 20; ++i)
        popup->AddRow(QStringLiteral("Row %1").arg(i));
    popup->setScrollPosition(5);
    EXPECT_EQ(popup->ListSearch()->indexAt(QPoint(5, 5)).row(), 5);
    popup->setScrollPosition(0);
    EXPECT_EQ(popup->ListSearch()->indexAt(QPoint(5, 5)).row(), 0);
}

// Fitted to its rows the popup is as high as they need, whole and with its
// panel's lower edge below them, up to the full height it had; it takes
// that height back when fitting ends.
TEST_F(SearchResultTest, FittedToItsRowsUpToItsFullHeight)
{
    const ScopedPalette light(lightPalette());
    popup->setFitsRows(true);
    QListWidget *list = popup->ListSearch();
    struct Case {
        int rows;
        int height;
    };
    // Height is rows * 20 + 24, capped at 168: 3 rows give 84, 7 give 164, and 12 would need 264.
    // No rows takes the height of one, 44.
    for (const Case c : {Case{1, 44}, Case{3, 84}, Case{7, 164}, Case{12, 168}, Case{0, 44}}) {
        popup->DeleteAllRows();
        for (int i = 0; i < c.rows; ++i)
            popup->AddRow(QStringLiteral("Row %1").arg(i));
        // QListView may postpone its layout, so pending events run before height and scroll range
        // are measured.
        QApplication::processEvents();
        EXPECT_EQ(popup->height(), c.height) << c.rows << " rows";
        // At full height 144 pixels remain for rows: 7 need 140 and fit, 8 would need 160 and
        // scroll.
        EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, c.rows > 7) << c.rows << " rows";
        if (c.rows > 0 && c.rows <= 7) {
            // QRect::bottom() is the last pixel inside the rectangle, so the height needed is one
            // more.
            EXPECT_GE(list->viewport()->height(), list->visualItemRect(list->item(c.rows - 1)).bottom() + 1);
            // The panel's white reaches under the last row, and its edge
            // is not cut off by the popup's bottom.
            const QImage img = render(popup);
            // For 3 rows this samples y 63, just under the last row, which ends at 59; the next
            // check samples the popup's bottom line at y 83.
            EXPECT_TRUE(sameColour(img.pixel(200, c.rows * 20 + 3), Qt::white)) << c.rows << " rows";
            EXPECT_FALSE(sameColour(img.pixel(200, popup->height() - 1), Qt::white)) << c.rows << " rows";
        }
    }
    // The last case left the popup at 44, so 168 here shows that the full height was remembered
    // through all the fitting.
    popup->setFitsRows(false);
    EXPECT_EQ(popup->height(), 168);
}
