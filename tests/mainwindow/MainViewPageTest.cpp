// The document view page: Escape and Space from the page's own key events,
// held off for a moment after every page change; the bands and the close
// button as drawn; the arrows' colours.

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/KtSearchField.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "viewer/DocViewPart.h"
#include "viewer/WebView.h"
#include "TempHome.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class MainViewPageTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        KtMsgDialog::queueAnswers({});
        ASSERT_TRUE(AppFolders::ensure());
        KtModule::AppActive = true;
        window = std::make_unique<Main>();
        window->show();
        QApplication::setActiveWindow(window.get());
        web = window->control<QWidget>(QStringLiteral("HTMLScan"));
        ASSERT_NE(web, nullptr);
    }
    void TearDown() override
    {
        window.reset();
        KtModule::AppActive = false;
        KtMsgDialog::resetScript();
    }

    // The document view page, its key guard on, the web view holding the focus.
    void showViewPage()
    {
        window->MainPage->setCurrentIndex(1);
        web->show();
        web->setEnabled(true);
        web->setFocus();
        ASSERT_TRUE(window->SpaceKeyUsed);
    }
    void endGuard() { window->TimerSpace_Action(); }
    int tick()
    {
        window->docView()->TimerViewKeyDown_Action();
        return window->MainPage->currentIndex();
    }

    std::unique_ptr<Main> window;
    QWidget *web = nullptr;
};

TEST_F(MainViewPageTest, AKeyHeldThroughTheGuardReturnsToTheListAtTheFirstTickAfterIt)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        showViewPage();
        QTest::keyPress(web, key);
        EXPECT_EQ(tick(), 1);   // within the guard: ignored
        EXPECT_EQ(tick(), 1);
        endGuard();
        EXPECT_EQ(tick(), 0);
        EXPECT_FALSE(window->docView()->TimerViewKeyDown->isActive());
        QTest::keyRelease(window->listPage()->KtListItems, key);
    }
}

TEST_F(MainViewPageTest, TheGuardEndsByItselfAfterEveryPageChange)
{
    // The guard timer has ticked once since the window was built; every
    // later change of page arms it again.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->SpaceKeyUsed; }, 5000));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        showViewPage();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->SpaceKeyUsed; }, 5000));
        window->MainPage->setCurrentIndex(0);
        EXPECT_TRUE(window->SpaceKeyUsed);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->SpaceKeyUsed; }, 5000));
    }
}

TEST_F(MainViewPageTest, KeysReachingTheWindowAfterTheWebViewGaveUpTheFocusCount)
{
    showViewPage();
    endGuard();
    // The web view hands the focus to the window at the first key.
    window->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.get());
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(tick(), 0);
}

TEST_F(MainViewPageTest, ATapCountsAfterTheGuardButNotWithinIt)
{
    showViewPage();
    // Pressed and released within the guard: forgotten.
    QTest::keyClick(web, Qt::Key_Space);
    EXPECT_EQ(tick(), 1);
    endGuard();
    EXPECT_EQ(tick(), 1);
    // A tap between two ticks after the guard still returns.
    QTest::keyClick(web, Qt::Key_Escape);
    EXPECT_EQ(tick(), 0);
}

TEST_F(MainViewPageTest, KeysTypedInTheLoadedWebPageCount)
{
    showViewPage();
    auto *view = static_cast<WebView *>(web);
    view->LoadPage(QStringLiteral("<html><body>page</body></html>"),
                   QUrl::fromLocalFile(AppFolders::cachesPath() + QLatin1Char('/')));
    // The engine takes the keys in a widget of its own inside the view.
    for (int waited = 0; !view->focusProxy() && waited < 20000; waited += 50)
        QTest::qWait(50);
    QWidget *engine = view->focusProxy();
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(view->isAncestorOf(engine));
    endGuard();
    QTest::keyClick(engine, Qt::Key_Space);
    EXPECT_EQ(tick(), 0);
}

TEST_F(MainViewPageTest, KeysOutsideThePageOrWhileInTheBackgroundDoNotLeave)
{
    showViewPage();
    endGuard();
    // A key of the page's own band counts; another key does not.
    QTest::keyClick(web, Qt::Key_A);
    EXPECT_EQ(tick(), 1);

    // Typed in the search field of the toolbar.
    window->listPage()->KtSearchField1->SetFocus();
    ASSERT_NE(window->focusWidget(), nullptr);
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(tick(), 1);

    // Typed in another window (a dialog in front).
    QDialog dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(tick(), 1);
    dialog.hide();

    // The application in the background.
    web->setFocus();
    KtModule::AppActive = false;
    QTest::keyPress(web, Qt::Key_Escape);
    EXPECT_EQ(tick(), 1);
    KtModule::AppActive = true;
    EXPECT_EQ(tick(), 0);   // still held when the application comes back
    QTest::keyRelease(window->listPage()->KtListItems, Qt::Key_Escape);
}

TEST_F(MainViewPageTest, ATickOnAnotherPageStopsTheTimerAndForgetsTheKeys)
{
    showViewPage();
    endGuard();
    QTest::keyPress(web, Qt::Key_Escape);
    window->MainPage->setCurrentIndex(2);
    ASSERT_TRUE(window->docView()->TimerViewKeyDown->isActive());
    EXPECT_EQ(tick(), 2);
    EXPECT_FALSE(window->docView()->TimerViewKeyDown->isActive());
    // Back on the page, the key pressed before counts no more.
    showViewPage();
    endGuard();
    EXPECT_EQ(tick(), 1);
}

// Paints a canvas of the page through its handler into a picture of its size.
QImage painted(const QSize &size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    paint(g);
    g.end();
    return image;
}

bool anyWhite(const QImage &image, int fromX, int toX)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, fromX); x < std::min(image.width(), toX); ++x)
            if (image.pixelColor(x, y) == QColor(255, 255, 255))
                return true;
    return false;
}

TEST_F(MainViewPageTest, BandsAreDrawnInTheirColoursWithTheCompanyCentredAndShortened)
{
    ControlCanvas *header = window->docView()->CanvasFondView;
    header->resize(400, 24);
    KtListBox *list = window->listPage()->KtListItems;
    list->AddRow(QStringLiteral("IN"));
    const QString longName = QString(200, QLatin1Char('W'));
    list->Cell(0, 1, longName);
    list->ListIndex(0);
    QImage image = painted(header->size(), [&](QPainter &g) { window->docView()->CanvasFondView_Paint(header, g); });
    EXPECT_EQ(image.pixelColor(2, 2), KtColor::KtviewHeaderColor());
    EXPECT_EQ(image.pixelColor(2, 23), KtColor::grey(42));
    // The name is drawn, never within 30 pixels of the left end.
    EXPECT_TRUE(anyWhite(image, 30, 400));
    EXPECT_FALSE(anyWhite(image, 0, 30));

    // An empty company, or no current row, draws no text.
    list->Cell(0, 1, QString());
    image = painted(header->size(), [&](QPainter &g) { window->docView()->CanvasFondView_Paint(header, g); });
    EXPECT_FALSE(anyWhite(image, 0, 400));

    ControlCanvas *bottom = window->docView()->CanvasBottomView;
    bottom->resize(300, 42);
    image = painted(bottom->size(), [&](QPainter &g) { window->docView()->CanvasBottomView_Paint(bottom, g); });
    EXPECT_EQ(image.pixelColor(5, 0), KtColor::grey(32));
    EXPECT_EQ(image.pixelColor(5, 20), KtColor::grey(62));
    EXPECT_EQ(image.pixelColor(5, 41), KtColor::grey(32));
}

TEST_F(MainViewPageTest, CloseButtonShowsItsDiscOnlyWhilePressedInAnActiveWindow)
{
    KtModule::AppIcon();
    KtButton *close = window->docView()->BouttonViewClose;
    auto paint = [&](bool pressed, bool active) {
        close->setPressed(pressed);
        close->setWinActive(active);
        return painted(close->size(), [&](QPainter &g) { window->docView()->BouttonViewClose_Paint(close, g); });
    };
    const QImage plain = paint(false, true);
    EXPECT_NE(paint(true, true), plain);
    EXPECT_EQ(paint(true, false), plain);
    EXPECT_EQ(paint(false, false), plain);
    close->setPressed(false);

    // The close button returns to the list page.
    window->MainPage->setCurrentIndex(1);
    window->docView()->BouttonViewClose_Action(close);
    EXPECT_EQ(window->MainPage->currentIndex(), 0);
}

TEST_F(MainViewPageTest, PageArrowsAreGreyByStateAndActivity)
{
    struct Case {
        bool active, enabled, over;
        int grey;
    } cases[] = {
        {true, true, false, 192}, {true, true, true, 255}, {true, false, true, 92}, {false, true, true, 92},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grey);
        KtModule::AppActive = c.active;
        for (MenuButton *arrow : {window->docView()->ButtonPLeft, window->docView()->ButtonPRight}) {
            arrow->setEnabled(c.enabled);
            if (c.over)
                arrow->Set();
            else
                arrow->Reset();
            QColor colour(1, 2, 3);
            arrow->ButtonColor(arrow, colour);
            EXPECT_EQ(colour, KtColor::grey(c.grey));
        }
    }
    KtModule::AppActive = true;
}

} // namespace
