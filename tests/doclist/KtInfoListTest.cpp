// The currency bubble control: where PopUp puts it, when it closes, and
// clicks that never reach what lies below it.

#include "ListTestSupport.h"

#include "controls/ControlCanvas.h"
#include "doclist/KtInfoList.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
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

// The bubble is as wide as its texts need in every language: the bold title
// ("Wert in den verschiedenen Währungen") and each row, label and amount,
// stand on one line of the rows' canvas, and the arrow still marks x.
TEST(KtInfoList, WidensToItsTextsInEveryLanguage)
{
    QWidget window;
    window.resize(1346, 978);
    KtInfoList bubble(&window);
    const QString info = QStringLiteral("EUR|1,234,567.89\nCHF|20.00\nUSD|-98,765,432.10");
    for (const char *language : {"FR", "DE", "EN"}) {
        SCOPED_TRACE(language);
        Languages::setLanguage(QString::fromLatin1(language));
        const QString title = Languages::Cons_CurrenciesValue();
        bubble.PopUp(title, info, 796, 959, 0);
        const int wc = bubble.CanvasInfo->width();
        EXPECT_EQ(bubble.width() - wc, 40);
        EXPECT_GE(bubble.width(), 300);
        EXPECT_LE(std::abs(bubble.x() + bubble.width() / 2 - 796), 1);
        // A picture for a person to look at.
        QImage shot(window.size(), QImage::Format_ARGB32);
        shot.fill(QColor(236, 236, 236));
        window.render(&shot);
        EXPECT_TRUE(QDir().mkpath(QStringLiteral(VELLUMRY_BINARY_DIR "/mainwindow")));
        EXPECT_TRUE(shot.copy(bubble.geometry().adjusted(-10, -10, 10, 10))
                        .save(QStringLiteral(VELLUMRY_BINARY_DIR "/mainwindow/currency-bubble-%1.png")
                                  .arg(QString::fromLatin1(language))));

        QFont font = bubble.CanvasInfo->font();
        font.setBold(true);
        const QFontMetrics bold(font);
        const QRect titleBox = bold.boundingRect(QRect(0, 0, wc, 1000), Qt::TextWordWrap, title);
        EXPECT_EQ(titleBox.height(), bold.boundingRect(QRect(0, 0, 10000, 1000), 0, title).height())
            << "the title wraps at " << wc;
        font.setBold(false);
        const QFontMetrics plain(font);
        for (const QString &line : info.split(QLatin1Char('\n'))) {
            const QString label = Languages::replaceFirst(Languages::Cons_TotalUSD(), QStringLiteral("USD"),
                                                          line.section(QLatin1Char('|'), 0, 0))
                                  + QStringLiteral(" :");
            EXPECT_LT(plain.horizontalAdvance(label) + plain.horizontalAdvance(line.section(QLatin1Char('|'), 1)), wc)
                << label.toStdString();
        }
    }
    Languages::setLanguage(QString());
}
