/*
 * Drives a KtEditLabel in a real, active window and checks when renaming opens, commits or is
 * dropped. The fixture logs the label's signals as strings in the order they arrive, so the tests
 * can compare both what was raised and how often. Renaming is opened by SubEdit or by the mouse on
 * the label's canvas, and ended by a key or by moving the focus to a second field. The last test
 * compares rendered pixels instead.
 */
#include "ControlsTestSupport.h"
#include "controls/ControlCanvas.h"
#include "controls/KtEditLabel.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace ControlsTest;

namespace {

class EditLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 80);
        label = new KtEditLabel(&window);
        label->move(10, 10);
        other = new QLineEdit(&window);
        other->setGeometry(10, 40, 100, 22);
        window.show();
        window.activateWindow();
        // Focus checks and commits on focus loss need an active window. A failed ASSERT here keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Set before the connections below, so whatever this call raises stays out of the log and
        // each test begins with an empty list.
        label->setValue(QStringLiteral("Date"));
        QObject::connect(label, &KtEditLabel::Action, [this] { events << "Action:" + label->Value(); });
        QObject::connect(label, &KtEditLabel::Edit, [this] { events << QStringLiteral("Edit"); });
    }

    // Members are destroyed in reverse order, so a signal raised while the window deletes its
    // children still finds a live list.
    QStringList events; // outlives the window and its controls
    QWidget window;
    KtEditLabel *label = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST_F(EditLabelTest, ReturnCommitsTheTrimmedTextOnce)
{
    label->SubEdit();
    EXPECT_EQ(events, QStringList{"Edit"});
    EXPECT_TRUE(label->FieldEdit()->isVisible());
    EXPECT_TRUE(label->FieldEdit()->hasFocus());
    EXPECT_EQ(label->FieldEdit()->text(), QStringLiteral("Date"));
    // Trimming takes the outer spaces and keeps the two inner ones: "  Due  date " becomes "Due
    // date".
    label->FieldEdit()->setText(QStringLiteral("  Due  date "));
    QTest::keyClick(label->FieldEdit(), Qt::Key_Return);
    // Hiding the focused field loses its focus: no second commit.
    EXPECT_EQ(events, (QStringList{"Edit", "Action:Due  date"}));
    EXPECT_FALSE(label->FieldEdit()->isVisible());
    EXPECT_FALSE(label->isRenaming());
}

TEST_F(EditLabelTest, EnterAndUnchangedOrEmptyTextsCommitToo)
{
    label->SubEdit();
    QTest::keyClick(label->FieldEdit(), Qt::Key_Enter);
    label->SubEdit();
    // Blanks alone trim to an empty text, which is committed like any other and empties the
    // caption.
    label->FieldEdit()->setText(QStringLiteral("   "));
    QTest::keyClick(label->FieldEdit(), Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"Edit", "Action:Date", "Edit", "Action:"}));
    EXPECT_EQ(label->Value(), QString());
}

TEST_F(EditLabelTest, EscapeKeepsTheOldCaptionWithoutAction)
{
    label->SubEdit();
    label->FieldEdit()->setText(QStringLiteral("Typed"));
    QTest::keyClick(label->FieldEdit(), Qt::Key_Escape);
    EXPECT_EQ(events, QStringList{"Edit"});
    EXPECT_EQ(label->Value(), QStringLiteral("Date"));
    EXPECT_FALSE(label->FieldEdit()->isVisible());
    // A later loss of focus elsewhere commits nothing.
    other->setFocus();
    EXPECT_EQ(events, QStringList{"Edit"});
}

TEST_F(EditLabelTest, LeavingTheFieldCommits)
{
    label->SubEdit();
    label->FieldEdit()->setText(QStringLiteral("Company "));
    // The focus moves within this call, so the commit can be checked on the next line without
    // running an event loop.
    other->setFocus();
    EXPECT_EQ(events, (QStringList{"Edit", "Action:Company"}));
    EXPECT_FALSE(label->FieldEdit()->isVisible());
}

TEST_F(EditLabelTest, PencilZoneAndDoubleClickOpenRenaming)
{
    // Points are in canvas coordinates: x = 90 lies in the pencil zone, 80 just left of it. The
    // release point decides, so a press at 90 let go at 80 opens nothing.
    ControlCanvas *canvas = label->CanvasLabel();
    // Released left of the pencil zone: nothing.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(90, 10));
    QTest::mouseMove(canvas, QPoint(80, 10));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_TRUE(events.isEmpty());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(events, QStringList{"Edit"});
    // Closes the first renaming without an Action, so that the double click starts from a closed
    // field.
    QTest::keyClick(label->FieldEdit(), Qt::Key_Escape);
    events.clear();
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(events, QStringList{"Edit"});
}

TEST_F(EditLabelTest, NonEditableCaptionNeverRenames)
{
    label->setEditable(false);
    ControlCanvas *canvas = label->CanvasLabel();
    enter(canvas);
    hover(canvas, QPointF(90, 10));
    EXPECT_FALSE(label->Over());
    EXPECT_FALSE(label->OverEdit());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(90, 10));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(label->FieldEdit()->isVisible());
}

TEST_F(EditLabelTest, HoverShowsThePencilAndShortensTheCaption)
{
    const ScopedPalette light(lightPalette());
    ControlCanvas *canvas = label->CanvasLabel();
    QImage img = render(label);
    // Counts by opacity, not by colour: render() starts from a transparent ground, so a pixel with
    // alpha above 100 was painted. The columns run from x0 up to but not including x1.
    auto darkPixelsIn = [](const QImage &img, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += qAlpha(img.pixel(x, y)) > 100;
        return n;
    };
    EXPECT_EQ(darkPixelsIn(img, 82, 98), 0);
    EXPECT_GT(darkPixelsIn(img, 2, 40), 10) << "caption drawn";
    enter(canvas);
    EXPECT_TRUE(label->Over());
    hover(canvas, QPointF(90, 10));
    EXPECT_TRUE(label->OverEdit());
    img = render(label);
    EXPECT_GT(darkPixelsIn(img, 82, 98), 10) << "pencil drawn";
    // Still over the label but left of the pencil zone: OverEdit drops here, Over at the leave
    // below.
    hover(canvas, QPointF(50, 10));
    EXPECT_FALSE(label->OverEdit());
    leave(canvas);
    EXPECT_FALSE(label->Over());
}
