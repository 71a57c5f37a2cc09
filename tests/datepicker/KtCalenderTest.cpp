// The date picker driven offscreen: its design, opening and placing, the
// fades, every way it closes, choosing a day, the header buttons, nested
// calls and painting in both appearances.

#include "app/KtColor.h"
#include "app/PopupWait.h"
#include "datepicker/CalendarNames.h"
#include "datepicker/KtCalender.h"
#include "texts/Languages.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi));
}

class KtCalenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("EN"));
        KtColor::setDarkModeForTest(false);
        owner.resize(800, 600);
        field = new QLineEdit(&owner);
        field->setGeometry(20, 20, 150, 24);
        other = new QPushButton(QStringLiteral("Other"), &owner);
        other->setGeometry(600, 540, 100, 30);
        picker = new KtCalender(&owner);
        // As the main window designs its instance.
        picker->setFocusPolicy(Qt::ClickFocus);
        owner.show();
        owner.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        field->setFocus();
    }

    void TearDown() override
    {
        Languages::setLanguage(QString());
        KtColor::setDarkModeForTest(false);
    }

    // Opens the picker and runs the user's part once it is open.
    std::optional<QDateTime> popUp(const QDateTime &date, const std::function<void()> &user, int x = 400,
                                   int y = 60, int arrow = 0, int tag = 1)
    {
        QTimer::singleShot(0, [&]() {
            EXPECT_TRUE(picker->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), picker);
            user();
        });
        return picker->PopUp(date, x, y, arrow, tag);
    }

    void clickCell(int index, QPoint where = QPoint(17, 12))
    {
        QTest::mouseClick(picker->CanvasJour(index), Qt::LeftButton, {}, where);
    }

    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }

    void escape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }

    bool waitClosed(const QSignalSpy &closed, int count = 1)
    {
        return QTest::qWaitFor([&]() { return closed.count() >= count && picker->isHidden(); }, 2000);
    }

    QList<int> statesOf(const QString &state) const
    {
        QList<int> cells;
        for (int i = 0; i < CalendarMonth::CellCount; ++i)
            if (picker->Items[size_t(i)][CalendarMonth::State] == state)
                cells.append(i);
        return cells;
    }

    QWidget owner;
    QLineEdit *field = nullptr;
    QPushButton *other = nullptr;
    KtCalender *picker = nullptr;
};

// The picker as the user sees it on its owner, once faded in (98 percent
// opaque, which the colour checks allow for).
QImage shotOf(KtCalender *picker)
{
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !picker->TimerStart()->isActive(); }, 1000));
    QImage shot(picker->parentWidget()->size(), QImage::Format_ARGB32);
    picker->parentWidget()->render(&shot);
    return shot.copy(picker->geometry());
}

// The colour at a point of one of the picker's children, as the user sees it.
QColor pixelOf(KtCalender *picker, QWidget *child, QPoint p)
{
    return shotOf(picker).pixelColor(child->geometry().topLeft() + p);
}

bool near(const QColor &c, int r, int g, int b)
{
    return std::abs(c.red() - r) <= 6 && std::abs(c.green() - g) <= 6 && std::abs(c.blue() - b) <= 6;
}

} // namespace

TEST_F(KtCalenderTest, NewPickerIsHiddenWithItsDesign)
{
    KtCalender fresh;
    EXPECT_TRUE(fresh.isHidden());
    EXPECT_EQ(fresh.size(), QSize(268, 242));
    EXPECT_EQ(fresh.FirstDayOfWeek, 1);
    EXPECT_EQ(fresh.alphaValue, 0);
    EXPECT_EQ(fresh.arrowPos, 0);
    EXPECT_EQ(fresh.Tag, 0);
    EXPECT_FALSE(fresh.CalDate.has_value());
    EXPECT_FALSE(fresh.RetDate.has_value());
    EXPECT_TRUE(fresh.Month.isEmpty());
    for (const auto &row : fresh.Items)
        for (const QString &text : row)
            EXPECT_TRUE(text.isEmpty());
    for (QTimer *timer : {fresh.TimerStart(), fresh.TimerClose()}) {
        EXPECT_EQ(timer->interval(), 20);
        EXPECT_FALSE(timer->isActive());
    }

    // Places of the cells, labels and buttons.
    const struct {
        QWidget *child;
        QRect rect;
    } places[] = {
        {fresh.CanvasJour(0), QRect(15, 70, 34, 25)},   {fresh.CanvasJour(6), QRect(219, 70, 34, 25)},
        {fresh.CanvasJour(8), QRect(49, 95, 34, 25)},   {fresh.CanvasJour(27), QRect(219, 145, 34, 25)},
        {fresh.CanvasJour(35), QRect(15, 195, 34, 25)}, {fresh.CanvasJour(41), QRect(219, 195, 34, 25)},
        {fresh.LabelDay(0), QRect(14, 53, 34, 12)},     {fresh.LabelDay(5), QRect(184, 53, 34, 12)},
        {fresh.LabelDay(6), QRect(217, 53, 34, 12)},    {fresh.ButtonLeftB(), QRect(180, 28, 12, 22)},
        {fresh.ButtonLeftS(), QRect(198, 32, 8, 14)},   {fresh.ButtonToDay(), QRect(212, 35, 8, 8)},
        {fresh.ButtonRightS(), QRect(226, 32, 8, 14)},  {fresh.ButtonRightB(), QRect(238, 28, 12, 22)},
    };
    for (const auto &p : places)
        EXPECT_EQ(p.child->geometry(), p.rect) << p.child->objectName().toStdString();
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(fresh.CanvasJour(i)->Index, i);
        EXPECT_EQ(fresh.CanvasJour(i)->focusPolicy(), Qt::NoFocus);
    }

    // Before any month is shown the labels read Sunday to Saturday.
    QStringList labels;
    for (int i = 0; i < 7; ++i)
        labels << fresh.LabelDay(i)->text();
    EXPECT_EQ(labels, QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));

    // The children in the order they are made.
    QStringList expected{QStringLiteral("TimerClose")};
    const auto cells = [&](std::initializer_list<int> indexes) {
        for (int i : indexes)
            expected << QStringLiteral("CanvasJour%1").arg(i);
    };
    cells({28, 29, 30, 31, 32, 33, 34, 40, 39, 38, 37, 36, 35, 41});
    expected << "ButtonLeftB" << "ButtonRightB" << "ButtonRightS" << "ButtonLeftS";
    cells({1, 2, 3, 4, 5, 6, 12, 11, 10, 9, 8, 7, 13, 14, 15, 16, 17, 18, 19, 20, 26, 25, 24, 23, 22, 21, 27});
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("LabelDay%1").arg(i);
    cells({0});
    expected << "ButtonToDay" << "TimerStart";
    QStringList made;
    for (QObject *child : fresh.children()) {
        if (auto *cell = dynamic_cast<CanvasJour *>(child))
            made << QStringLiteral("CanvasJour%1").arg(cell->Index);
        else if (auto *label = dynamic_cast<LabelDay *>(child))
            made << QStringLiteral("LabelDay%1").arg(label->Index);
        else if (!child->objectName().isEmpty())
            made << child->objectName();
    }
    EXPECT_EQ(made, expected);

    // The children keep their distance to the right and bottom edges.
    fresh.resize(300, 250);
    fresh.show();
    EXPECT_EQ(fresh.CanvasJour(0)->geometry(), QRect(15 + 32, 70 + 8, 34, 25));
    EXPECT_EQ(fresh.ButtonRightB()->geometry(), QRect(238 + 32, 28 + 8, 12, 22));
    EXPECT_EQ(fresh.LabelDay(6)->geometry(), QRect(217 + 32, 53 + 8, 34, 12));
}

// Every cell chooses its own date, whichever half of the design made it.
TEST_F(KtCalenderTest, EachCellChoosesItsDate)
{
    const QDate cell0(2026, 1, 26); // February 2026, Monday first
    for (int i = 0; i < 42; ++i) {
        const auto chosen = popUp(at(2026, 2, 10, 14, 30), [&]() { clickCell(i); });
        ASSERT_TRUE(chosen.has_value()) << "cell " << i;
        EXPECT_EQ(*chosen, QDateTime(cell0.addDays(i), QTime(0, 0))) << "cell " << i;
    }
    EXPECT_EQ(picker->Tag, 1);
}

TEST_F(KtCalenderTest, PlacesItsArrowTipOnThePoint)
{
    const struct {
        int x, y, arrow, left;
    } cases[] = {{500, 80, 35, 331}, {500, 80, 75, 291}, {300, 40, 0, 166}};
    for (const auto &c : cases) {
        popUp(QDateTime(), [&]() {
            EXPECT_EQ(picker->geometry(), QRect(c.left, c.y, 268, 242));
            EXPECT_TRUE(QTest::qWaitFor([&]() { return !picker->TimerStart()->isActive(); }, 1000));
            EXPECT_EQ(picker->arrowPos, c.arrow);
            // The tip is drawn at 134 + arrowPos: dark band inside the arrow,
            // light beside it.
            const QImage shot = shotOf(picker);
            EXPECT_LT(qGray(shot.pixel(134 + c.arrow, 8)), 110) << c.arrow;
            EXPECT_GT(qGray(shot.pixel(134 + c.arrow + 14, 8)), 150) << c.arrow;
            escape();
        }, c.x, c.y, c.arrow, 2);
    }
}

TEST_F(KtCalenderTest, FadesInFourStepsAndOutInTwo)
{
    QList<int> in, out;
    QObject::connect(picker->TimerStart(), &QTimer::timeout, picker, [&]() { in << picker->alphaValue; });
    QObject::connect(picker->TimerClose(), &QTimer::timeout, picker, [&]() { out << picker->alphaValue; });
    QSignalSpy closed(picker, &KtCalender::Closed);

    popUp(QDateTime(), [&]() {
        EXPECT_EQ(PopupWait::opacityPercent(picker), 0);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return !picker->TimerStart()->isActive(); }, 1000));
        EXPECT_EQ(PopupWait::opacityPercent(picker), 98);
        escape();
    });
    EXPECT_EQ(in, QList<int>({30, 60, 90, 98}));
    EXPECT_TRUE(picker->isVisible()); // still fading out
    ASSERT_TRUE(waitClosed(closed));
    EXPECT_EQ(out, QList<int>({68, 0}));
    EXPECT_EQ(PopupWait::opacityPercent(picker), 0);
    QTest::qWait(60);
    EXPECT_EQ(closed.count(), 1);

    // Closed during the fade-in at 60: the fade-in stops there, and 30 is
    // under 40, so the first fade-out step ends it.
    in.clear();
    out.clear();
    auto stopAt60 = QObject::connect(picker->TimerStart(), &QTimer::timeout, picker, [&]() {
        if (picker->alphaValue == 60)
            escape();
    });
    popUp(QDateTime(), []() {});
    QObject::disconnect(stopAt60);
    EXPECT_EQ(in, QList<int>({30, 60}));
    ASSERT_TRUE(waitClosed(closed, 2));
    EXPECT_EQ(out, QList<int>({0}));
    QTest::qWait(60);
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(KtCalenderTest, OpeningDuringTheFadeOutCutsItShort)
{
    QSignalSpy closed(picker, &KtCalender::Closed);
    popUp(QDateTime(), [&]() {
        QTest::qWait(100);
        escape();
    });
    ASSERT_TRUE(picker->TimerClose()->isActive());
    popUp(at(2025, 6, 1), [&]() {
        QTest::qWait(120); // well past the end of the first fade-out
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(closed.count(), 0);
        escape();
    });
    ASSERT_TRUE(waitClosed(closed));
    QTest::qWait(60);
    EXPECT_EQ(closed.count(), 1);
}

// Each way of closing without a day answers none, also after an earlier call
// chose a date; a press outside still reaches what was pressed.
TEST_F(KtCalenderTest, ClosingWithoutADayAnswersNone)
{
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&]() { ++otherClicks; });

    const struct {
        const char *cause;
        std::function<void()> act;
    } causes[] = {
        {"Escape", [&]() { escape(); }},
        {"press on the window's background", [&]() { QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(700, 300)); }},
        {"press on another control", [&]() { click(other); }},
        {"focus moved away", [&]() { field->setFocus(); }},
        {"application in the background",
         []() {
             QEvent deactivate(QEvent::ApplicationDeactivate);
             QApplication::sendEvent(qApp, &deactivate);
         }},
        {"another window in front",
         [&]() {
             elsewhere.show();
             QApplication::setActiveWindow(&elsewhere);
         }},
    };
    for (const auto &c : causes) {
        SCOPED_TRACE(c.cause);
        ASSERT_TRUE(popUp(at(2025, 3, 12), [&]() { clickCell(20); }).has_value());
        const int clicksBefore = otherClicks;
        EXPECT_FALSE(popUp(at(2025, 3, 12), c.act).has_value());
        EXPECT_FALSE(picker->RetDate.has_value());
        if (QString::fromLatin1(c.cause) == QLatin1String("press on another control")) {
            EXPECT_EQ(otherClicks, clicksBefore + 1);
        }
    }
}

TEST_F(KtCalenderTest, PressesOnThePickerItselfKeepItOpen)
{
    const auto answer = popUp(at(2025, 3, 12), [&]() {
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(140, 228)); // below the grid
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(60, 40));   // the title
        click(picker->LabelDay(3));
        click(picker->ButtonToDay());
        click(picker->ButtonLeftS());
        QTest::qWait(30);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_FALSE(picker->myClose);
        EXPECT_EQ(QApplication::focusWidget(), picker);
        escape();
    });
    EXPECT_FALSE(answer.has_value());
}

// Only a release strictly inside the pressed cell chooses it; the pressed
// look lasts from the press to the release.
TEST_F(KtCalenderTest, ReleaseInsideTheCellChooses)
{
    const auto answer = popUp(at(2025, 3, 12), [&]() {
        CanvasJour *cell = picker->CanvasJour(10); // 6 March 2025, Monday first
        const QColor normal = pixelOf(picker, cell, QPoint(3, 12));
        EXPECT_TRUE(near(normal, 242, 242, 242));
        for (const QPoint release : {QPoint(0, 12), QPoint(17, 0), QPoint(40, 12), QPoint(17, -3)}) {
            QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(17, 12));
            EXPECT_TRUE(near(pixelOf(picker, cell, QPoint(3, 12)), 182, 182, 182)) << "pressed";
            QTest::mouseRelease(cell, Qt::LeftButton, {}, release);
            EXPECT_FALSE(picker->myClose) << release.x() << "," << release.y();
            EXPECT_EQ(picker->MouseOver, nullptr);
            EXPECT_EQ(pixelOf(picker, cell, QPoint(3, 12)), normal);
        }
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(1, 1));
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, at(2025, 3, 6));
}

TEST_F(KtCalenderTest, ArrowsMoveTheShownMonthOnly)
{
    const QDateTime given = at(2025, 1, 31, 14, 30);
    const QDateTime copy = given;
    const auto answer = popUp(given, [&]() {
        EXPECT_EQ(picker->Month, QStringLiteral("January  2025"));
        EXPECT_EQ(statesOf(QStringLiteral("1")), QList<int>{32}); // 1 January is a Wednesday

        // Held down: nothing until the release, then one step.
        QTest::mousePress(picker->ButtonRightS(), Qt::LeftButton, {}, QPoint(4, 7));
        QTest::qWait(100);
        EXPECT_EQ(picker->Month, QStringLiteral("January  2025"));
        QTest::mouseRelease(picker->ButtonRightS(), Qt::LeftButton, {}, QPoint(4, 7));
        EXPECT_EQ(picker->Month, QStringLiteral("February  2025"));
        EXPECT_TRUE(statesOf(QStringLiteral("1")).isEmpty());
        EXPECT_EQ(picker->MouseOver, nullptr);

        // Released on the edge pixels or off the arrow: nothing.
        for (const QPoint release : {QPoint(0, 7), QPoint(4, 0), QPoint(30, 7)}) {
            QTest::mousePress(picker->ButtonLeftS(), Qt::LeftButton, {}, QPoint(4, 7));
            EXPECT_EQ(picker->MouseOver, picker->ButtonLeftS());
            QTest::mouseRelease(picker->ButtonLeftS(), Qt::LeftButton, {}, release);
            EXPECT_EQ(picker->Month, QStringLiteral("February  2025"));
            EXPECT_EQ(picker->MouseOver, nullptr);
        }

        click(picker->ButtonLeftB());
        EXPECT_EQ(picker->Month, QStringLiteral("February  2024"));
        click(picker->ButtonRightB());
        click(picker->ButtonRightB());
        EXPECT_EQ(picker->Month, QStringLiteral("February  2026"));
        click(picker->ButtonLeftB());
        click(picker->ButtonLeftS());
        EXPECT_EQ(picker->Month, QStringLiteral("January  2025"));
        EXPECT_EQ(statesOf(QStringLiteral("1")), QList<int>{32}); // marked again
        EXPECT_EQ(picker->CalDate->time(), QTime(0, 0));
        escape();
    });
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(given, copy);
    EXPECT_EQ(given.time(), QTime(14, 30));
}

// Today shows the current month and keeps the selection; a day chosen
// afterwards carries the time of day of that press.
TEST_F(KtCalenderTest, TodayShowsTheCurrentMonthAndKeepsTheSelection)
{
    const QDate today = QDate::currentDate();
    const QDate selected = today.addMonths(-3);
    QTime pressedFrom, pressedTo;
    const auto answer = popUp(QDateTime(selected, QTime(10, 0)), [&]() {
        const QList<int> selectedCells = statesOf(QStringLiteral("1"));
        ASSERT_EQ(selectedCells.size(), 1);

        pressedFrom = QTime::currentTime();
        click(picker->ButtonToDay());
        pressedTo = QTime::currentTime();
        EXPECT_EQ(picker->Month, CalendarNames::title(today));
        EXPECT_TRUE(statesOf(QStringLiteral("1")).isEmpty());
        int todayCells = 0;
        for (const auto &row : picker->Items)
            todayCells += row[CalendarMonth::Today] == QLatin1String("X") ? 1 : 0;
        EXPECT_EQ(todayCells, 1);
        EXPECT_EQ(picker->SelDay, selected.dayOfYear());
        EXPECT_EQ(picker->SelYear, selected.year());
        EXPECT_FALSE(picker->RetDate.has_value());
        EXPECT_FALSE(picker->myClose);

        for (int i = 0; i < 3; ++i)
            click(picker->ButtonLeftS());
        EXPECT_EQ(statesOf(QStringLiteral("1")), selectedCells);
        clickCell(selectedCells.first());
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->date(), selected);
    if (pressedFrom <= pressedTo) { // not across midnight
        EXPECT_GE(answer->time(), pressedFrom.addMSecs(-pressedFrom.msec()));
        EXPECT_LE(answer->time(), pressedTo);
    }
}

// A second field's PopUp while the first waits takes the picker over: the
// second field gets the day, the first gets none, after the second returned.
// The second field's button may take the focus (the first call then ends by
// the focus loss) or not (it ends by the press outside).
TEST_F(KtCalenderTest, NestedCallTakesThePickerOver)
{
    for (const Qt::FocusPolicy policy : {Qt::NoFocus, Qt::StrongFocus}) {
        SCOPED_TRACE(policy == Qt::NoFocus ? "no focus" : "focus");
        auto *secondButton = new QPushButton(QStringLiteral("v"), &owner);
        secondButton->setGeometry(560, 500, 20, 20);
        secondButton->setFocusPolicy(policy);
        secondButton->show();
        std::optional<QDateTime> second;
        QStringList order;
        QObject::connect(secondButton, &QPushButton::pressed, [&]() {
            QTimer::singleShot(0, [&]() {
                EXPECT_EQ(picker->Tag, 2);
                QTest::qWait(30); // the first call's causes are seen meanwhile
                EXPECT_TRUE(picker->isVisible());
                EXPECT_FALSE(picker->myClose);
                clickCell(16);
            });
            second = picker->PopUp(at(2025, 9, 3), 580, 520, 35, 2);
            order << QStringLiteral("second");
        });
        QSignalSpy closed(picker, &KtCalender::Closed);

        const auto first = popUp(at(2025, 3, 12), [&]() {
            QTest::mousePress(secondButton, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseRelease(secondButton, Qt::LeftButton, {}, QPoint(10, 10));
        });
        order << QStringLiteral("first");
        EXPECT_FALSE(first.has_value());
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(*second, at(2025, 9, 17)); // September 2025 starts in cell 0
        EXPECT_EQ(order, QStringList({"second", "first"}));
        EXPECT_EQ(picker->Tag, 2);
        ASSERT_TRUE(waitClosed(closed));
        QTest::qWait(60);
        EXPECT_EQ(closed.count(), 1);
        delete secondButton;
    }
}

// Opened from a press that is still held: its release does not close the
// picker, the next press outside does.
TEST_F(KtCalenderTest, TheOpeningPressReleasedDoesNotClose)
{
    auto *dateButton = new QPushButton(QStringLiteral("v"), &owner);
    dateButton->setGeometry(300, 30, 20, 20);
    dateButton->show();
    std::optional<QDateTime> answer = at(2000, 1, 1);
    bool stillOpen = false;
    QObject::connect(dateButton, &QPushButton::pressed, [&]() {
        QTimer::singleShot(0, [&]() {
            QTest::mouseRelease(dateButton, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::qWait(40);
            stillOpen = picker->isVisible() && !picker->myClose;
            QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(700, 300));
        });
        answer = picker->PopUp(QDate(2025, 4, 2), 320, 50, 35, 1);
    });
    QTest::mousePress(dateButton, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(answer.has_value());
}

// The wheel over the picker goes no further (an accepted wheel event is not
// passed on to the parents) and changes nothing.
TEST_F(KtCalenderTest, WheelIsSwallowed)
{
    const auto wheel = [](QWidget *target) {
        QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
        return e.isAccepted();
    };
    ASSERT_FALSE(wheel(&owner)); // a widget that leaves the wheel to its parent

    popUp(at(2025, 3, 12), [&]() {
        EXPECT_TRUE(wheel(picker));
        EXPECT_EQ(picker->Month, QStringLiteral("March  2025"));
        EXPECT_FALSE(picker->myClose);
        escape();
    });
}

TEST_F(KtCalenderTest, HideFadesOutAndEndsTheWait)
{
    QSignalSpy closed(picker, &KtCalender::Closed);
    picker->Hide(); // hidden already: nothing to fade
    QTest::qWait(60);
    EXPECT_EQ(closed.count(), 0);

    const auto answer = popUp(at(2025, 3, 12), [&]() {
        QTest::qWait(100);
        picker->Hide();
    });
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(waitClosed(closed));
    EXPECT_EQ(closed.count(), 1);
}

// The cells and the panel take their colours from the appearance in force at
// each paint; the header buttons are lighter while marked.
TEST_F(KtCalenderTest, PaintsWithTheColoursOfEachAppearance)
{
    popUp(at(2036, 2, 12), [&]() { // Monday first: 28 January in cell 0, the 12th in 15
        QTest::qWait(120);
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            KtColor::setDarkModeForTest(dark);
            picker->update(); // as on every change of the appearance
            const int paper = dark ? 16 : 255, month = dark ? 32 : 242;
            EXPECT_TRUE(near(pixelOf(picker, picker->CanvasJour(0), QPoint(2, 2)), paper, paper, paper));
            EXPECT_TRUE(near(pixelOf(picker, picker->CanvasJour(20), QPoint(2, 2)), month, month, month));
            EXPECT_TRUE(near(pixelOf(picker, picker->CanvasJour(15), QPoint(3, 12)), 255, 32, 32));
            EXPECT_TRUE(near(pixelOf(picker, picker->CanvasJour(15), QPoint(2, 2)), month, month, month));

            const QImage shot = shotOf(picker);
            const QColor body = shot.pixelColor(30, 226);
            EXPECT_TRUE(near(body, paper, paper, paper)) << body.name().toStdString();
            const int bandGrey = (32 * 223 + paper * 32) / 255;
            EXPECT_TRUE(near(shot.pixelColor(12, 60), bandGrey, bandGrey, bandGrey));
        }
        KtColor::setDarkModeForTest(false);

        ControlCanvas *arrow = picker->ButtonLeftB();
        EXPECT_TRUE(near(pixelOf(picker, arrow, QPoint(8, 11)), 202, 202, 202));
        picker->Button_MouseEnter(arrow);
        EXPECT_TRUE(near(pixelOf(picker, arrow, QPoint(8, 11)), 252, 252, 252));
        picker->Button_MouseExit(arrow);
        EXPECT_TRUE(near(pixelOf(picker, arrow, QPoint(8, 11)), 202, 202, 202));
        escape();
    });
}

// Once faded in, the picker covers what lies below as its 98 percent leave
// it: over a black area of the owner every day cell and the panel under the
// grid show their own colour, darkened by no more than those 2 percent.
TEST_F(KtCalenderTest, CoversWhatLiesBelowOnceFadedIn)
{
    auto *below = new QWidget(&owner);
    below->setAutoFillBackground(true);
    QPalette black = below->palette();
    black.setColor(QPalette::Window, Qt::black);
    below->setPalette(black);
    below->setGeometry(200, 40, 400, 300);
    below->show();
    below->stackUnder(picker);
    popUp(at(2036, 2, 12), [&]() { // cells 0-3 of January, 20 of February
        const QImage shot = shotOf(picker);
        const auto seen = [&](QWidget *child, QPoint p) { return shot.pixelColor(child->geometry().topLeft() + p); };
        const int paper = 255 * 98 / 100, month = 242 * 98 / 100;
        for (const int cell : {0, 3})
            EXPECT_TRUE(near(seen(picker->CanvasJour(cell), QPoint(2, 2)), paper, paper, paper))
                << cell << " " << seen(picker->CanvasJour(cell), QPoint(2, 2)).name().toStdString();
        for (const int cell : {20, 30})
            EXPECT_TRUE(near(seen(picker->CanvasJour(cell), QPoint(2, 2)), month, month, month))
                << cell << " " << seen(picker->CanvasJour(cell), QPoint(2, 2)).name().toStdString();
        // Between the weekday labels and beside the grid: the panel itself.
        for (const QPoint p : {QPoint(30, 226), QPoint(12, 150), QPoint(256, 150), QPoint(120, 68)})
            EXPECT_TRUE(near(shot.pixelColor(p), paper, paper, paper)) << p.x() << "," << p.y() << " "
                                                                       << shot.pixelColor(p).name().toStdString();
        escape();
    }, 400, 60, 0, 1);
}

// Pictures of the open picker for a person to look at: a month with the
// selected day, today and days of the neighbouring months, one cell held
// pressed; light in English, dark in French.
TEST_F(KtCalenderTest, WritesPicturesOfTheOpenPicker)
{
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/datepicker");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDate today = QDate::currentDate();
    const QDate selected = today.day() > 15 ? today.addDays(-9) : today.addDays(9);
    for (const bool dark : {false, true}) {
        KtColor::setDarkModeForTest(dark);
        Languages::setLanguage(dark ? QStringLiteral("FR") : QStringLiteral("EN"));
        picker->FirstDayOfWeek = dark ? 1 : 0;
        owner.setAutoFillBackground(true);
        QPalette back = owner.palette();
        back.setColor(QPalette::Window, dark ? QColor(50, 50, 50) : QColor(236, 236, 236));
        owner.setPalette(back);
        popUp(QDateTime(selected, QTime(0, 0)), [&]() {
            EXPECT_TRUE(QTest::qWaitFor([&]() { return !picker->TimerStart()->isActive(); }, 1000));
            // Hold a cell of the month that is neither today nor selected.
            int pressed = -1;
            for (int i = 10; i < 35 && pressed < 0; ++i) {
                const auto &row = picker->Items[size_t(i)];
                if (row[CalendarMonth::State] == QLatin1String("2") && row[CalendarMonth::Today].isEmpty())
                    pressed = i;
            }
            ASSERT_GE(pressed, 0);
            QTest::mousePress(picker->CanvasJour(pressed), Qt::LeftButton, {}, QPoint(17, 12));
            QImage shot(owner.size(), QImage::Format_ARGB32);
            owner.render(&shot);
            const QRect area = picker->geometry().adjusted(-20, -20, 20, 20);
            EXPECT_TRUE(shot.copy(area).save(folder + (dark ? QStringLiteral("/dark.png") : QStringLiteral("/light.png"))));
            QTest::mouseRelease(picker->CanvasJour(pressed), Qt::LeftButton, {}, QPoint(50, 12));
            escape();
        }, 400, 60, 35, 1);
    }
}
