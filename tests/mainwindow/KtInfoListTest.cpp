// The currency bubble control: where PopUp puts it, when it closes, and
// clicks that never reach what lies below it.

#include "ListTestSupport.h"

#include "controls/ControlCanvas.h"
#include "mainwindow/KtInfoList.h"

#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace {

class PressCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

TEST(KtInfoList, PopUpPlacesTheArrowOnThePointAndCancelsAPendingClose)
{
    QWidget window;
    window.resize(1346, 978);
    KtInfoList bubble(&window);
    EXPECT_TRUE(bubble.isHidden());
    EXPECT_EQ(bubble.size(), QSize(300, 160));

    bubble.PopUp("Valeur", "EUR|1,234.50\nUSD|20.00", 796, 959, 0);
    EXPECT_FALSE(bubble.isHidden());
    EXPECT_EQ(bubble.geometry(), QRect(646, 839, 300, 120));
    EXPECT_EQ(bubble.CanvasInfo->geometry(), QRect(20, 16, 260, 80));

    bubble.Hide();
    EXPECT_FALSE(bubble.isHidden());              // hidden only when the delay has passed
    EXPECT_TRUE(bubble.TimerClose->isActive());
    EXPECT_TRUE(bubble.TimerClose->isSingleShot());
    EXPECT_EQ(bubble.TimerClose->interval(), 450);
    bubble.PopUp("Valeur", "CHF|1.00", 796, 959, 40);  // back within the delay: stays, new content
    EXPECT_FALSE(bubble.TimerClose->isActive());
    EXPECT_EQ(bubble.geometry(), QRect(606, 859, 300, 100));
    EXPECT_EQ(bubble.myInfo, "CHF|1.00");

    bubble.Hide();
    QTRY_VERIFY_WITH_TIMEOUT(bubble.isHidden(), 5000);
}

TEST(KtInfoList, ClicksOnTheBubbleReachNothingBelow)
{
    QWidget window;
    window.resize(600, 400);
    auto *below = new PressCounter(&window);
    below->setGeometry(0, 0, 600, 400);
    KtInfoList bubble(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bubble.PopUp("Valeur", "EUR|1.00", 300, 300, 0);
    QTest::mouseClick(&bubble, Qt::LeftButton, {}, QPoint(150, 50));
    QTest::mouseClick(bubble.CanvasInfo, Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(below->presses, 1);  // only the click beside the bubble
}
