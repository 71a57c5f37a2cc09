/*
 * Exercises drag handles, a turning busy sign and two badges through synthetic input, then reads
 * back positions, signals and rendered pixels. The splitter tests share a fixture that logs each
 * move with the position reached, so a whole drag can be compared as one list; the others build
 * their widgets locally. The spinner is mostly stepped by calling its timer action directly, which
 * makes the angle depend on the number of steps and not on the clock.
 */
#include "ControlsTestSupport.h"
#include "controls/KtBadges.h"
#include "controls/KtSpinner.h"
#include "controls/Splitter.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace ControlsTest;

// ---- splitters

namespace {

// The grip starts at x 200 and may travel from 180 to 420; the expected positions in the tests
// follow from these numbers.
class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(600, 300);
        splitter = new Splitter(&window);
        splitter->move(200, 100);
        splitter->setPosMin(180);
        splitter->setPosMax(420);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Reads x while the signal is delivered, so the splitter must have moved before it emits
        // Moved.
        QObject::connect(splitter, &SplitterBase::Moved, [this] { events << QStringLiteral("Moved:%1").arg(splitter->x()); });
        QObject::connect(splitter, &SplitterBase::Finisch, [this] { events << QStringLiteral("Finisch"); });
    }
    // The pointer at x in the window's own coordinates.
    QPoint at(int windowX) const { return QPoint(windowX - splitter->x(), 10); }

    QStringList events; // outlives the window and its controls
    QWidget window;
    Splitter *splitter = nullptr;
};

} // namespace

TEST_F(SplitterTest, ClickWithoutMovingOnlyFinishes)
{
    QTest::mouseClick(splitter, Qt::LeftButton, {}, at(205));
    EXPECT_EQ(events, QStringList{"Finisch"});
    EXPECT_EQ(splitter->x(), 200);
}

TEST_F(SplitterTest, DragIsHeldAtTheLimitsAndJumpsBackToThePointer)
{
    QTest::mousePress(splitter, Qt::LeftButton, {}, at(205));
    QTest::mouseMove(splitter, at(215));
    QTest::mouseMove(splitter, at(440)); // past PosMax: held at it
    QTest::mouseMove(splitter, at(480)); // further out: nothing
    QTest::mouseMove(splitter, at(420)); // on the limit while held: nothing
    QTest::mouseMove(splitter, at(400)); // back inside: the edge follows the pointer
    QTest::mouseMove(splitter, at(100)); // past PosMin
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, at(100));
    // The press at 205 holds the grip 5 from its edge, so 215 gives 210. At 440 the edge stops at
    // 420, and that offset is given up: returning to 400 puts the edge at 400, not 395.
    EXPECT_EQ(events, (QStringList{"Moved:210", "Moved:420", "Moved:400", "Moved:180", "Finisch"}));
    // After the release a stray move changes nothing.
    QTest::mouseMove(splitter, at(300));
    EXPECT_EQ(splitter->x(), 180);
}

TEST_F(SplitterTest, CursorBelongsToTheControlsNotTheApplication)
{
    auto *line = new VSplit(&window);
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(line->cursor().shape(), Qt::SplitHCursor);
    enter(splitter);
    QTest::mousePress(splitter, Qt::LeftButton, {}, at(205));
    // Leaves while the button is still down, the case in which an application-wide cursor could be
    // left behind.
    leave(splitter);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, at(205));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor) << "other widgets keep their own cursor";
}

TEST_F(SplitterTest, SeparatorLineKeepsKeysWheelAndMenusFromItsOwner)
{
    auto *line = new VSplit(&window);
    line->setGeometry(206, 0, 3, 300);
    line->setPosMin(180);
    line->setPosMax(420);
    // Key, wheel and context-menu events that a child ignores travel on to its parent, so a filter
    // on the window counts what each control let through.
    struct Counter : QObject {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::Wheel || e->type() == QEvent::ContextMenu)
                ++seen;
            return false;
        }
    } counter;
    window.installEventFilter(&counter);
    auto sendAll = [](QWidget *w) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(w, &key);
        // An angle delta of 120 is one notch of an ordinary wheel.
        QWheelEvent wheel(QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1), w->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(w, &menu);
    };
    sendAll(splitter); // the grip passes them on (the control case)
    // A count above zero proves that the filter works; without it, an unchanged count for the line
    // would prove nothing.
    const int passedByGrip = counter.seen;
    EXPECT_GT(passedByGrip, 0);
    sendAll(line);
    EXPECT_EQ(counter.seen, passedByGrip);

    // And it drags like the grip.
    QSignalSpy moved(line, &SplitterBase::Moved);
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(line, QPoint(21, 50));
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(21, 50));
    // The pointer goes from local x 1 to 21, so the line moves by 20, from 206 to 226. The release
    // uses the same local point, now 20 further right in the window, and must not cause a second
    // move.
    EXPECT_EQ(line->x(), 226);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(SplitterTest, GripDrawsThreeLines)
{
    const ScopedPalette light(lightPalette());
    const QImage img = render(splitter);
    EXPECT_TRUE(sameColour(img.pixel(2, 10), QColor(94, 94, 94)));
    EXPECT_TRUE(sameColour(img.pixel(5, 17), QColor(94, 94, 94)));
    EXPECT_TRUE(sameColour(img.pixel(8, 7), QColor(94, 94, 94)));
    // Column 3 lies in the gap between the lines sampled at 2 and 5; y 18 is just past the end of
    // the middle line, which still shows at 17.
    EXPECT_EQ(qAlpha(img.pixel(3, 10)), 0);
    EXPECT_EQ(qAlpha(img.pixel(5, 18)), 0);
}

// ---- spinner

TEST(Spinner, TurnsInSixteenStepsAndResumesWhereItStopped)
{
    KtSpinner s;
    EXPECT_FALSE(s.isOn());
    s.ON();
    EXPECT_TRUE(s.timer()->isActive());
    EXPECT_EQ(s.timer()->interval(), 100);
    for (int i = 0; i < 15; ++i)
        s.TimerAction();
    // Each step turns 360 / 16 = 22.5 degrees: 15 steps make 337.5, and the sixteenth wraps to 0
    // instead of reaching 360.
    EXPECT_DOUBLE_EQ(s.angle(), 337.5);
    s.TimerAction();
    EXPECT_DOUBLE_EQ(s.angle(), 0);
    s.TimerAction();
    s.OFF();
    EXPECT_FALSE(s.timer()->isActive());
    EXPECT_DOUBLE_EQ(s.angle(), 22.5);
    s.ON();
    EXPECT_DOUBLE_EQ(s.angle(), 22.5);
    // Here the real timer has to do the turning: qWaitFor runs the event loop, and one second
    // leaves ample room for a 100 ms interval.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.angle() > 22.5; }, 1000));
}

TEST(Spinner, DrawsNothingWhileOffAndTheTurnedPictureWhileOn)
{
    KtSpinner s;
    auto anyInk = [](const QImage &img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)))
                    return true;
        return false;
    };
    EXPECT_FALSE(anyInk(render(&s)));
    s.ON();
    QImage img = render(&s);
    EXPECT_GT(qAlpha(img.pixel(16, 5)), 200) << "the filled circle on top";
    // Four steps of 22.5 degrees carry the point 11 above the centre (16, 16) to 11 right of it,
    // from (16, 5) to (27, 16).
    for (int i = 0; i < 4; ++i)
        s.TimerAction(); // 90 degrees
    img = render(&s);
    EXPECT_LT(qAlpha(img.pixel(16, 5)), 60) << "a ring's hollow centre now on top";
    EXPECT_GT(qAlpha(img.pixel(27, 16)), 200) << "the filled circle turned to the right";
    s.OFF();
    EXPECT_FALSE(anyInk(render(&s)));

    // The shapes take the window-text colour: dark on a light window.
    for (const QColor text : {QColor(Qt::black), QColor(Qt::white)}) {
        QPalette p = s.palette();
        p.setColor(QPalette::WindowText, text);
        s.setPalette(p);
        s.ON();
        // OFF keeps the angle, so the filled circle is still on the right from the four steps
        // above, for both colours.
        const QColor filled = QColor::fromRgba(render(&s).pixel(27, 16)); // the filled circle, turned right
        EXPECT_GT(filled.alpha(), 200);
        EXPECT_EQ(filled.red(), text.red());
        EXPECT_EQ(filled.blue(), text.blue());
        s.OFF();
    }
}

// ---- About-window badges

TEST(ToolBadge, ClickInsideActsOnceAndDropsTheHover)
{
    KtToolBadge b;
    QSignalSpy action(&b, &KtToolBadge::Action);
    enter(&b);
    EXPECT_TRUE(b.Over());
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(b.Selected());
    QTest::mouseMove(&b, QPoint(150, 20));
    EXPECT_FALSE(b.Selected());
    EXPECT_FALSE(b.Over());
    // Coming back with the button still down arms the badge again, so this release counts as a
    // click.
    QTest::mouseMove(&b, QPoint(50, 20));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(action.count(), 1);
    // The hover goes with the action, although the pointer is still over the badge.
    EXPECT_FALSE(b.Over());
    EXPECT_FALSE(b.Selected());
    // Releases on the border do not count, not even at y 39; after four more presses the total
    // must still be 1.
    for (QPoint p : {QPoint(0, 20), QPoint(50, 0), QPoint(100, 20), QPoint(50, 39)}) {
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(50, 20));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, p);
    }
    EXPECT_EQ(action.count(), 1);
}

TEST(ToolBadge, PictureAndWashFollowTheAppearance)
{
    KtToolBadge b;
    // Counts nearly opaque, bright pixels from x 45 on, which keeps the emblem at the left out of
    // the sum.
    auto brightInk = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 45; x < img.width(); ++x)
                n += qAlpha(img.pixel(x, y)) > 200 && qGray(img.pixel(x, y)) > 200;
        return n;
    };
    int lightBright = 0;
    {
        const ScopedPalette light(lightPalette());
        const QImage img = render(&b);
        const QRgb emblem = img.pixel(6, 19);
        EXPECT_GT(qGreen(emblem), qRed(emblem) + 50) << "green emblem";
        EXPECT_EQ(qAlpha(img.pixel(98, 2)), 0);
        lightBright = brightInk(img);
        enter(&b);
        // The same corner pixel was fully clear before the pointer entered; the hover may tint it
        // only faintly, with an alpha of 11 to 39.
        const QRgb wash = render(&b).pixel(98, 2);
        EXPECT_GT(qAlpha(wash), 10);
        EXPECT_LT(qAlpha(wash), 40);
        // Ends the hover so that the dark picture is compared in the same state as the light one.
        leave(&b);
    }
    const ScopedPalette dark(darkPalette());
    // Compared with the light count and not with zero, as bright pixels may occur in the light
    // picture too.
    EXPECT_GT(brightInk(render(&b)), lightBright + 20) << "white caption in the dark";
}

TEST(Beta, ShowsOnlyBeforeTheFinalRelease)
{
    QWidget window;
    auto *finalRibbon = new KtBeta(3, &window);
    // The window is never shown, so isVisible() would be false for every ribbon; isHidden() tells
    // whether the ribbon itself was hidden.
    EXPECT_TRUE(finalRibbon->isHidden());
    for (int stage : {0, 1, 2}) {
        // A child on the stack is fine here: it dies at the end of each round, before the window,
        // and Qt then removes it from its parent.
        const KtBeta ribbon(stage, &window);
        EXPECT_FALSE(ribbon.isHidden()) << "stage " << stage;
    }
    auto *betaRibbon = new KtBeta(2, &window);
    const QImage img = render(betaRibbon);
    EXPECT_TRUE(sameColour(img.pixel(45, 3), QColor(242, 140, 30), 8));
    // The ribbon does not fill its widget; this point beside it must stay fully transparent.
    EXPECT_EQ(qAlpha(img.pixel(10, 80)), 0);
}
