/*
 * Drives the buttons with simulated mouse events and checks their state, the signals they send and
 * the pixels they paint. A press is followed out of the button and back, and a signal spy or a
 * connected lambda shows whether the action ran and what state it saw. For the colours, a button
 * is rendered into an image and single points are compared. Palette, active state and window
 * moving are shared by the whole process, so guards or the tests themselves put them in a known
 * state first.
 */
#include "ControlsTestSupport.h"
#include "app/KtModuleServices.h"
#include "controls/KtButton.h"
#include "controls/MenuButton.h"
#include "controls/PrefButton.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ControlsTest;

namespace {

// A template icon: a black square in the middle of a transparent ground.
QImage squareIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // With size 64 the square covers 16 to 47 in both directions, so the middle is opaque and the
    // corners stay transparent. Tests can thus tell the tinted icon from the background.
    p.fillRect(size / 4, size / 4, size / 2, size / 2, Qt::black);
    return img;
}

// Sets the shared active flag for a scope and restores the former value at its end. Guards can be
// nested: the inner one gives back the outer one's value.
struct AppActive {
    explicit AppActive(bool on) : old(KtModule::AppActive) { KtModule::AppActive = on; }
    ~AppActive() { KtModule::AppActive = old; }
    bool old;
};

} // namespace

// ---- MenuButton

TEST(MenuButton, PressDragOutAndBackReleaseInsideActsOnce)
{
    MenuButton b;
    b.setPicture(squareIcon(64));
    b.open();
    QSignalSpy action(&b, &MenuButton::Action);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b.Down());
    // Leaving with the mouse held clears Down and Over but does not end the press: moving back in
    // makes the button Down again.
    QTest::mouseMove(&b, QPoint(40, 10));
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(b.Over());
    QTest::mouseMove(&b, QPoint(12, 12));
    EXPECT_TRUE(b.Down());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(action.count(), 1);
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(b.Over());
}

TEST(MenuButton, ReleaseOnTheBorderOrOutsideDoesNothing)
{
    MenuButton b;
    b.setSelected(true);
    QSignalSpy action(&b, &MenuButton::Action);
    // The points at 0 and 32 lie just off the accepted area, while the click at (1, 1) below
    // counts. None of these releases may change the selection either.
    for (QPoint p : {QPoint(0, 10), QPoint(10, 0), QPoint(32, 10), QPoint(10, 32), QPoint(50, 50)}) {
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, p);
    }
    EXPECT_EQ(action.count(), 0);
    EXPECT_TRUE(b.Selected());
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(action.count(), 1); // no picture, still a button
}

TEST(MenuButton, SwitchIsSelectedWhenItsActionRuns)
{
    MenuButton sw, plain;
    sw.setIsSwitch(true);
    plain.setSelected(true);
    // Both flags start opposite to the expected value, so an action that does not run fails the
    // test.
    bool swSelected = false, plainSelected = true;
    QObject::connect(&sw, &MenuButton::Action, [&] { swSelected = sw.Selected(); });
    QObject::connect(&plain, &MenuButton::Action, [&] { plainSelected = plain.Selected(); });
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 10));
    // The second click leaves the switch selected: a click selects it and does not toggle it. The
    // plain button loses its selection before its action runs.
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(swSelected);
    EXPECT_TRUE(sw.Selected());
    EXPECT_FALSE(plainSelected);
}

TEST(MenuButton, DisabledButtonGetsNoPressButStillStopsWindowMoves)
{
    MenuButton b;
    b.setEnabled(false);
    QSignalSpy action(&b, &MenuButton::Action);
    // Entering must clear this flag and leaving set it again, even though the disabled button
    // reports neither Over nor an action.
    KtModule::enableMove = true;
    enter(&b);
    EXPECT_FALSE(b.Over());
    EXPECT_FALSE(KtModule::enableMove);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(action.count(), 0);
    leave(&b);
    EXPECT_TRUE(KtModule::enableMove);
}

TEST(MenuButton, TakesItsPictureWhenItOpensAndTintsItByState)
{
    const ScopedPalette light(lightPalette());
    const AppActive active(true);
    MenuButton b;
    QSignalSpy opened(&b, &MenuButton::Open);
    b.setPicture(squareIcon(64));
    // The first polish opens the button, and the picture is taken then. A later polish does not
    // open it again, so the null picture set afterwards is ignored.
    b.ensurePolished();
    EXPECT_EQ(opened.count(), 1);
    ASSERT_FALSE(b.myPic().isNull());
    b.setPicture(QImage()); // after opening: no effect
    b.ensurePolished();
    EXPECT_EQ(opened.count(), 1);

    // The point (16, 16) falls on the black square and (2, 2) on its transparent edge, so the
    // first shows the tint and the second any background.
    EXPECT_TRUE(sameColour(render(&b).pixel(16, 16), QColor(94, 94, 94)));
    EXPECT_EQ(qAlpha(render(&b).pixel(2, 2)), 0) << "no background";
    b.Set();
    EXPECT_TRUE(sameColour(render(&b).pixel(16, 16), Qt::black));
    // The callback can replace the colour chosen by state. It is removed again so that the
    // inactive and dark colours below are the button's own.
    b.ButtonColor = [](MenuButton *, QColor &c) { c = QColor(0, 120, 255); };
    EXPECT_TRUE(sameColour(render(&b).pixel(16, 16), QColor(0, 120, 255)));
    b.ButtonColor = nullptr;
    {
        const AppActive inactive(false);
        EXPECT_TRUE(sameColour(render(&b).pixel(16, 16), QColor(172, 172, 172)));
    }
    // Declared after the light palette and so destroyed before it, which restores the palettes in
    // reverse order.
    const ScopedPalette dark(darkPalette());
    b.Reset();
    EXPECT_TRUE(sameColour(render(&b).pixel(16, 16), QColor(192, 192, 192)));
}

TEST(MenuSplitter, ShadesItsLineDownwards)
{
    MenuSplitter s;
    const QImage img = render(&s);
    // The grey falls from 192 in the top row to 131 in row 31, about 2 per row. Column 2 is
    // already beside the line and stays transparent.
    EXPECT_TRUE(sameColour(img.pixel(0, 0), QColor(192, 192, 192), 0));
    EXPECT_TRUE(sameColour(img.pixel(0, 1), QColor(191, 191, 191), 0));
    EXPECT_TRUE(sameColour(img.pixel(0, 31), QColor(131, 131, 131), 0));
    EXPECT_EQ(qAlpha(img.pixel(2, 10)), 0);
}

// ---- PrefButton

TEST(PrefButton, SizesToItsTextWhenItOpens)
{
    PrefButton b;
    QSignalSpy opened(&b, &PrefButton::Open);
    b.setText(QString());
    // The picture has to be set before open(), as the last button shows. An empty text then gives
    // a width of 20, and 80 wide letters give 320.
    b.setPicture(squareIcon(52));
    b.open();
    EXPECT_EQ(b.width(), 20);
    EXPECT_EQ(opened.count(), 1);

    PrefButton wide;
    wide.setText(QString(80, QChar('W')));
    wide.setPicture(squareIcon(52));
    wide.open();
    EXPECT_EQ(wide.width(), 320);

    PrefButton none; // no picture: keeps its size, no Open
    QSignalSpy noneOpened(&none, &PrefButton::Open);
    none.setText(QStringLiteral("Général"));
    none.open();
    EXPECT_EQ(none.width(), 46);
    EXPECT_EQ(noneOpened.count(), 0);
}

TEST(PrefButton, ReleaseInsideClearsSelectedBeforeAction)
{
    PrefButton b;
    b.Set();
    bool selectedInAction = true;
    QObject::connect(&b, &PrefButton::Action, [&] { selectedInAction = b.Selected(); });
    QSignalSpy action(&b, &PrefButton::Action);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
    // A release at x 0 is on the border and does not count, so the one action comes from the click
    // that follows.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(0, 10));
    EXPECT_EQ(action.count(), 0);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(action.count(), 1);
    EXPECT_FALSE(selectedInAction);
}

TEST(PrefButton, HighlightAndColours)
{
    const ScopedPalette light(lightPalette());
    const AppActive active(true);
    PrefButton b;
    b.setText(QStringLiteral("Général"));
    b.setPicture(squareIcon(52));
    b.open();
    // Resized after opening, which fits the width to the text, so the points read below do not
    // depend on the font: (30, 17) is on the icon, (3, 40) beside it.
    b.resize(60, 46);
    QImage img = render(&b);
    EXPECT_EQ(qAlpha(img.pixel(3, 40)), 0) << "no highlight at rest";
    EXPECT_TRUE(sameColour(img.pixel(30, 17), QColor(94, 94, 94)));
    b.Set();
    img = render(&b);
    EXPECT_TRUE(sameColour(img.pixel(3, 40), QColor(212, 212, 212, 191)));
    EXPECT_TRUE(sameColour(img.pixel(30, 17), Qt::black));
    b.setEnabled(false);
    QColor offered;
    // The callback only records the colour offered to it. Disabled, the button offers the grey of
    // an unselected one at alpha 191, about three quarters, although it is still selected.
    b.ButtonColor = [&](PrefButton *, QColor &c) { offered = c; };
    img = render(&b);
    EXPECT_TRUE(sameColour(offered.rgba(), QColor(94, 94, 94, 191)));
    EXPECT_GT(qAlpha(img.pixel(3, 40)), 0) << "a disabled selected button keeps its highlight";
}

// ---- KtButton

TEST(KtButton, PressedFollowsThePointerAndActionComesAfterIt)
{
    KtButton b;
    b.resize(22, 22);
    int repaints = 0;
    b.Paint = [&](KtButton *, QPainter &) { ++repaints; };
    b.ensurePolished();
    EXPECT_TRUE(b.WinActive());
    QList<bool> pressedSeen;
    bool pressedInAction = true;
    QObject::connect(&b, &KtButton::Action, [&] { pressedInAction = b.Pressed(); });
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    pressedSeen << b.Pressed();
    // Two moves outside in a row keep the button unpressed, and coming back presses it again. The
    // action later sees it already released.
    QTest::mouseMove(&b, QPoint(30, 5));
    pressedSeen << b.Pressed();
    QTest::mouseMove(&b, QPoint(40, 5));
    pressedSeen << b.Pressed();
    QTest::mouseMove(&b, QPoint(6, 6));
    pressedSeen << b.Pressed();
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(6, 6));
    pressedSeen << b.Pressed();
    EXPECT_EQ(pressedSeen, (QList<bool>{true, false, false, true, false}));
    EXPECT_FALSE(pressedInAction);

    // Created after the first click, so it counts only what follows. With a width of 22 the last
    // inner column is 21, and a release at 22 is just outside.
    QSignalSpy action(&b, &KtButton::Action);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(22, 5));
    EXPECT_EQ(action.count(), 0);
}

TEST(KtButton, OwnerPaintsIt)
{
    KtButton b;
    b.resize(22, 22);
    // The callback fills the button by its pressed state, so one pixel shows both that it paints
    // and which state it saw.
    b.Paint = [](KtButton *btn, QPainter &g) {
        g.fillRect(btn->rect(), btn->Pressed() ? Qt::red : Qt::green);
    };
    EXPECT_TRUE(sameColour(render(&b).pixel(11, 11), Qt::green));
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sameColour(render(&b).pixel(11, 11), Qt::red));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
}
