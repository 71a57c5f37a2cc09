// The preview pane as a widget: slides and their events, the menu, the
// title-bar drag, clicks on the picture and the wheel.

#include "viewer/KtPreview.h"

#include "app/KtModuleServices.h"
#include "controls/MenuButton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Everything the pane raised, in order, with the height at each AutoSize.
struct Recorder {
    QStringList events;
    // The connections name no context object, so they last as long as the pane and write through
    // this recorder, which must be there whenever the pane raises a signal. The tests create it
    // after openPane, so whatever the set-up raises stays out of the list.
    explicit Recorder(KtPreview &pane)
    {
        // The height is read while the signal is being handled, so each entry holds the size of
        // that step and not the final one. The bool arguments below are written as 0 or 1.
        QObject::connect(&pane, &KtPreview::AutoSize, [this, &pane]() {
            events << QStringLiteral("AutoSize %1").arg(pane.height());
        });
        QObject::connect(&pane, &KtPreview::DisplayAction,
                         [this](bool show) { events << QStringLiteral("Display %1").arg(show); });
        QObject::connect(&pane, &KtPreview::NewPreviewMode,
                         [this](bool mode) { events << QStringLiteral("Mode %1").arg(mode); });
        QObject::connect(&pane, &KtPreview::Action, [this]() { events << QStringLiteral("Action"); });
    }
};

// Sets the flags directly instead of going through the menu, so a test starts shown and with
// automatic size whatever the pane's defaults are.
void openPane(KtPreview &pane, int width, int height)
{
    pane.isShow = true;
    pane.isAutoResizing = true;
    pane.resize(width, height);
    pane.show();
}

QImage somePicture()
{
    QImage picture(38, 52, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    return picture;
}

} // namespace

// The ticks are called by hand and no event loop runs in between, so the steps don't depend on the
// timer's interval or on the speed of the machine.
TEST(KtPreview, HidingSlidesDownInFourTicksThenShowingUpInThree)
{
    KtPreview pane;
    openPane(pane, 279, 320);
    Recorder rec(pane);
    pane.SubHide();
    EXPECT_TRUE(pane.TimerHide()->isActive());
    EXPECT_FALSE(pane.isAutoResizing); // cleared during the slide
    for (int tick = 0; tick < 4; ++tick)
        pane.TimerHide_Action();
    // Each tick takes 100 off the height: 320, 220, 120, 20. The fourth would go below the title
    // bar's 18, so it stops there, and the change of display is raised before that last size.
    EXPECT_EQ(rec.events, (QStringList{"AutoSize 220", "AutoSize 120", "AutoSize 20", "Display 0", "AutoSize 18"}));
    EXPECT_FALSE(pane.TimerHide()->isActive());
    EXPECT_FALSE(pane.isShow);
    EXPECT_TRUE(pane.isAutoResizing); // given back
    EXPECT_EQ(pane.CanvasPreview()->height(), 0);

    rec.events.clear();
    // With the pane hidden the last menu item is Show, where a shown pane has Hide.
    ASSERT_EQ(pane.menuItems().last().tag, QStringLiteral("Show"));
    pane.menuChosen(QStringLiteral("Show"));
    EXPECT_TRUE(pane.TimerShow()->isActive());
    for (int tick = 0; tick < 3; ++tick)
        pane.TimerShow_Action();
    // Opening adds 100 a tick from 18 and ends at 318, the title bar and a drawing area of 300,
    // not at the 320 the pane had before. Here too Display comes before the last AutoSize.
    EXPECT_EQ(rec.events, (QStringList{"AutoSize 118", "AutoSize 218", "Display 1", "AutoSize 318"}));
    EXPECT_FALSE(pane.TimerShow()->isActive());
    EXPECT_TRUE(pane.isShow);
    EXPECT_TRUE(pane.isAutoResizing);
}

// The slide clears isAutoResizing while it runs and normally gives it back at the end. A second
// Hide in the middle finds it already cleared, and the pane is left with manual size although it
// started with automatic.
TEST(KtPreview, HideChosenAgainDuringTheSlideEndsWithManualSize)
{
    KtPreview pane;
    openPane(pane, 279, 320);
    pane.SubHide();
    pane.TimerHide_Action();
    pane.menuChosen(QStringLiteral("Hide"));
    while (pane.TimerHide()->isActive())
        pane.TimerHide_Action();
    EXPECT_FALSE(pane.isAutoResizing);
}

// Drives the menu in three ways: reading its items, handing a tag to menuChosen as if it had been
// picked, and clicking the button with popupMenu replaced.
TEST(KtPreview, MenuItemsAndChoices)
{
    KtPreview pane;
    openPane(pane, 279, 320);
    pane.isPreviewMode = true;
    QStringList tags;
    QList<bool> checks;
    for (const KtPreview::MenuItem &item : pane.menuItems()) {
        tags << item.tag;
        checks << item.checked;
    }
    EXPECT_EQ(tags, (QStringList{"ShowDoc", "ShowData", "-", "Auto", "Manual", "-", "Hide"}));
    // The checks run parallel to the tags: ShowDoc is ticked because isPreviewMode is true, Auto
    // because isAutoResizing is, and the separators are never ticked.
    EXPECT_EQ(checks, (QList<bool>{true, false, false, true, false, false, false}));

    Recorder rec(pane);
    pane.scrollPos = -40;
    pane.menuChosen(QStringLiteral("ShowData"));
    EXPECT_FALSE(pane.isPreviewMode);
    EXPECT_EQ(pane.scrollPos, -40); // the menu leaves the offset alone
    pane.menuChosen(QStringLiteral("Manual"));
    EXPECT_FALSE(pane.isAutoResizing);
    pane.menuChosen(QString()); // dismissed
    pane.menuChosen(QStringLiteral("Auto"));
    EXPECT_TRUE(pane.isAutoResizing);
    // Only two of the four choices raise something: ShowData the new mode, and Auto an AutoSize at
    // the unchanged height of 320. Manual and the empty tag of a dismissed menu stay silent.
    EXPECT_EQ(rec.events, (QStringList{"Mode 0", "AutoSize 320"}));

    // Writing the mode raises nothing and brings the sheet to its top.
    pane.setPreviewMode(true);
    EXPECT_EQ(pane.scrollPos, 0);
    EXPECT_EQ(rec.events.size(), 2);

    // The button shows the menu only while the application is frontmost.
    int shown = 0;
    // Stands in for the real menu, and the tag it returns is handled as the choice. The mode was
    // set to true just above, so finding it false at the end shows that ShowData arrived.
    pane.popupMenu = [&shown](const QList<KtPreview::MenuItem> &, QPoint) {
        ++shown;
        return QStringLiteral("ShowData");
    };
    // AppActive belongs to the class and not to this pane, so its value outlives the test, which
    // leaves it true.
    KtModule::AppActive = false;
    QTest::mouseClick(pane.MenuList(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(shown, 0);
    KtModule::AppActive = true;
    QTest::mouseClick(pane.MenuList(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(pane.isPreviewMode);
}

// The menu opens just under its button wherever the pane sits: inside a
// panel that is itself inside a window with a menu bar above its contents.
TEST(KtPreview, MenuOpensJustUnderItsButton)
{
    QWidget window;
    window.resize(700, 600);
    window.move(130, 90);
    auto *bar = new QWidget(&window); // stands for the window's menu bar
    bar->setGeometry(0, 0, 700, 24);
    auto *panel = new QWidget(&window);
    panel->setGeometry(10, 24, 680, 570);
    auto *pane = new KtPreview(panel);
    pane->isShow = true;
    pane->move(40, 230);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QList<QPoint> shownAt;
    // Returning an empty string dismisses the menu, so only the position is recorded and nothing
    // on the pane changes.
    pane->popupMenu = [&shownAt](const QList<KtPreview::MenuItem> &, QPoint at) {
        shownAt << at;
        return QString();
    };
    KtModule::AppActive = true;
    QTest::mouseClick(pane->MenuList(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(shownAt.size(), 1);
    EXPECT_EQ(shownAt[0], pane->MenuList()->mapToGlobal(QPoint(0, 22)));
    // The same point worked out from the window: the panel at (10, 24), the pane at (40, 230) in
    // it, the button at (5, 1) in the pane, and 22 down from the button's top, which gives (55,
    // 277). Going through mapToGlobal keeps this true wherever the window system puts the window.
    EXPECT_EQ(shownAt[0], window.mapToGlobal(QPoint(10 + 40 + 5, 24 + 230 + 1 + 22)));
}

TEST(KtPreview, TitleBarDragOnlyWithManualSize)
{
    KtPreview pane;
    openPane(pane, 279, 300);
    pane.maxPreviewHeight = 400;
    pane.show();
    Recorder rec(pane);
    QWidget *title = pane.CanvasTitle();
    const QPoint at(100, 9);
    // Automatic size: refused.
    QTest::mousePress(title, Qt::LeftButton, {}, at);
    // PosY is 0 while no drag is under way, so a refused press leaves it untouched.
    EXPECT_EQ(pane.PosY, 0);
    QTest::mouseRelease(title, Qt::LeftButton, {}, at);

    pane.menuChosen(QStringLiteral("Manual"));
    QTest::mousePress(title, Qt::LeftButton, {}, at);
    ASSERT_NE(pane.PosY, 0);
    const auto drag = [&](int dy) {
        // A move names no button as its cause and lists the left one as held. Upward movement, a
        // negative dy, makes the pane taller.
        QMouseEvent move(QEvent::MouseMove, QPointF(at.x(), at.y() + dy), title->mapToGlobal(QPointF(at.x(), at.y() + dy)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(title, &move);
    };
    drag(-50);
    drag(400);
    drag(-500);
    QTest::mouseRelease(title, Qt::LeftButton, {}, at);
    EXPECT_EQ(pane.PosY, 0);
    // From 300, dragging up by 50 gives 350. The other two go far past the limits and stop at the
    // title bar's 18 and at maxPreviewHeight.
    EXPECT_EQ(rec.events, (QStringList{"AutoSize 350", "AutoSize 18", "AutoSize 400"}));
}

// Four clicks are tried and a single Action is expected: the one without a picture, the one
// released at x = 0 and the one on the disabled canvas must not count.
TEST(KtPreview, ClickOnThePictureRaisesActionOnlyInsideAndWithAPicture)
{
    KtPreview pane;
    openPane(pane, 200, 300);
    pane.show();
    Recorder rec(pane);
    QWidget *canvas = pane.CanvasPreview();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(50, 50)); // no picture
    pane.SetPicture(somePicture());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(0, 50)); // on the edge
    // Over a picture that a click opens the pointer is the magnifier;
    // leaving gives the arrow back.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &enter);
    // The override cursor is shared by the whole application, so a pane that did not take it back
    // on leaving would change the pointer everywhere.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    QApplication::sendEvent(canvas, &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    canvas->setEnabled(false);
    QApplication::sendEvent(canvas, &enter);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(rec.events, QStringList{"Action"});

    // Reset clears the content but keeps mode, offset and size.
    pane.icon = somePicture();
    pane.myTitle = QStringLiteral("Acme");
    pane.SetDetail(QStringLiteral("A</sep>1</EndOfLine>"));
    // Set after SetDetail, which can put the offset back to 0. The mode below is written to the
    // field for the same reason, since setPreviewMode also moves the sheet to its top.
    pane.scrollPos = -10;
    pane.isPreviewMode = true;
    pane.Reset();
    EXPECT_TRUE(pane.picture().isNull());
    EXPECT_TRUE(pane.icon.isNull());
    EXPECT_TRUE(pane.myTitle.isEmpty());
    EXPECT_TRUE(pane.detail.isEmpty());
    EXPECT_EQ(pane.scrollPos, -10);
    EXPECT_TRUE(pane.isPreviewMode);
    EXPECT_EQ(pane.size(), QSize(200, 300));
}

TEST(KtPreview, WheelScrollsTheSheetWithinItsContent)
{
    KtPreview pane;
    openPane(pane, 200, 318); // drawing area 300 high
    pane.show();
    // Content of 500 in a drawing area of 300 leaves 200 to scroll, so scrollPos may run from -200
    // to 0.
    pane.scrollHeight = 500;
    QWidget *canvas = pane.CanvasPreview();
    const auto turn = [&](int dy) {
        // Only the pixel delta is filled in and the angle delta is zero, so the sheet must move by
        // exactly these pixels. A positive dy goes down the sheet.
        QWheelEvent wheel(QPointF(10, 10), canvas->mapToGlobal(QPointF(10, 10)), QPoint(0, -dy), QPoint(0, 0),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    };
    turn(150);
    EXPECT_EQ(pane.scrollPos, -150);
    turn(150);
    // The second turn would reach -300 and is held at -200; turning back by 400 would reach 200
    // and is held at 0.
    EXPECT_EQ(pane.scrollPos, -200);
    turn(-400);
    EXPECT_EQ(pane.scrollPos, 0);
    pane.scrollPos = -100;
    pane.SetDetail(QString());
    // New detail starts at its top, even when it is empty.
    EXPECT_EQ(pane.scrollPos, 0);
}
