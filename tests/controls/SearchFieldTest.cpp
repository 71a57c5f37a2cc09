/*
 * Checks a KtSearchField through the signals it raises, its layout and its painting. The fixture
 * puts one field in an active window and logs Search, with the text at that moment, Delete and
 * Menu in order of arrival. Tests feed it by typing, pasting, writing the text or clicking its two
 * icon canvases, and clear the log between steps so that each comparison covers one action. The
 * application palette, the interface language and the window-move flag are global, so tests that
 * change them also set them back.
 */
#include "ControlsTestSupport.h"
#include "app/KtModuleServices.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "texts/Languages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ControlsTest;

namespace {

class SearchFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 60);
        field = new KtSearchField(&window);
        field->move(10, 10);
        window.show();
        window.activateWindow();
        // Typing and focus checks depend on an active window; if it does not become active, the
        // test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Everything the field reported, in order.
        QObject::connect(field, &KtSearchField::Search, [this] { events << "Search:" + field->Text(); });
        QObject::connect(field, &KtSearchField::Delete, [this] { events << QStringLiteral("Delete"); });
        QObject::connect(field, &KtSearchField::Menu, [this] { events << QStringLiteral("Menu"); });
    }

    // Declared before the window and so destroyed after it: signals raised while the field is torn
    // down still have a list to write to.
    QStringList events; // outlives the window and its controls
    QWidget window;
    KtSearchField *field = nullptr;
};

} // namespace

TEST_F(SearchFieldTest, OpensEmptyEnabledAndLaidOutForItsWidth)
{
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(field->Text().isEmpty());
    // The clear icon starts 22 pixels before the right edge: 218 at the opening width of 240, and
    // 406 - 22 = 384 after the resize below.
    EXPECT_EQ(field->CanvasDelete()->geometry(), QRect(218, 6, 16, 16));
    field->resize(406, 28);
    EXPECT_EQ(field->CanvasDelete()->geometry(), QRect(384, 6, 16, 16));
    // The text takes what the icons leave: it starts at 30, 3 pixels after the search icon ends at
    // 27, and ends at 381, 3 pixels before the clear icon.
    EXPECT_EQ(field->FieldSearch()->geometry(), QRect(30, 6, 351, 16));
    EXPECT_EQ(field->CanvasSearch()->geometry(), QRect(6, 6, 21, 16));
}

// The cue text is the user's language's, French when there is none.
TEST(SearchFieldCue, InTheUsersLanguage)
{
    const struct {
        const char *language;
        const char *cue;
    } cases[] = {{"FR", "Rechercher"}, {"EN", "Search"}, {"DE", "Suchen"}};
    // The language is set before each field is built, so each cue is checked on a fresh field.
    for (const auto &c : cases) {
        Languages::setLanguage(QString::fromLatin1(c.language));
        KtSearchField field;
        EXPECT_EQ(field.FieldSearch()->placeholderText(), QString::fromUtf8(c.cue)) << c.language;
    }
    // Keeps the last language of the table from reaching later tests.
    Languages::setLanguage(QString());
}

TEST_F(SearchFieldTest, TypingAndWritingRaiseSearchForRealChangesOnly)
{
    field->SetFocus();
    // A typed character and a text written by code raise the same signal, carrying the new text.
    QTest::keyClick(field->FieldSearch(), Qt::Key_A);
    EXPECT_EQ(events, QStringList{"Search:a"});
    events.clear();
    field->setText(QStringLiteral("a")); // the text it holds: nothing
    EXPECT_TRUE(events.isEmpty());
    field->setText(QStringLiteral("bc"));
    EXPECT_EQ(events, QStringList{"Search:bc"});
}

TEST_F(SearchFieldTest, LineBreaksNeverStayInTheText)
{
    // All three kinds of break go, and nothing takes their place: "abc", without spaces. Just the
    // last Search is compared, so the test does not fix how many signals the clean-up raises.
    field->setText(QStringLiteral("a\nb\rc\r\n"));
    EXPECT_EQ(field->Text(), QStringLiteral("abc"));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), QStringLiteral("Search:abc"));

    // A paste from the clipboard goes the same way.
    field->setText(QString());
    events.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("two\nlines\r"));
    field->SetFocus();
    QTest::keyClick(field->FieldSearch(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("twolines"));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), QStringLiteral("Search:twolines"));
    for (const QString &e : events)
        EXPECT_FALSE(e.contains(QChar(10)) && e.contains(QChar(13))) << e.toStdString();
}

TEST_F(SearchFieldTest, EscapeEmptiesWithoutKeyDownAndOtherKeysAskTheOwner)
{
    QStringList keys;
    // Returning true means the owner has dealt with the key and it must not reach the text. For
    // "yx" the owner sees both characters, but the field keeps "y".
    field->KeyDown = [&](const QString &key) {
        keys << key;
        return key == QStringLiteral("x"); // the owner takes "x"
    };
    field->SetFocus();
    QTest::keyClick(field->FieldSearch(), Qt::Key_Escape); // empty: nothing at all
    EXPECT_TRUE(events.isEmpty());
    QTest::keyClicks(field->FieldSearch(), QStringLiteral("yx"));
    EXPECT_EQ(field->Text(), QStringLiteral("y"));
    EXPECT_EQ(keys, (QStringList{"y", "x"}));
    events.clear();
    // With text in the field, Escape empties it and reports one Search with an empty text.
    QTest::keyClick(field->FieldSearch(), Qt::Key_Escape);
    EXPECT_EQ(field->Text(), QString());
    EXPECT_EQ(events, QStringList{"Search:"});
    EXPECT_EQ(keys.size(), 2); // Escape never reached KeyDown
    // Keys without a character arrive as control codes, here 31 for the down arrow.
    QTest::keyClick(field->FieldSearch(), Qt::Key_Down);
    EXPECT_EQ(keys.last(), QString(QChar(31)));
}

TEST_F(SearchFieldTest, DisabledRaisesNeitherSearchNorMenu)
{
    field->setEnabled(false);
    // The text is still written while disabled, but without a Search. Enabling the field does not
    // report it afterwards either, as the log below holds just the Menu.
    field->setText(QStringLiteral("quiet"));
    // Press and release are sent to the search icon, whose click raises Menu and, once the field
    // is enabled, puts the focus in the text.
    QTest::mousePress(field->CanvasSearch(), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(field->CanvasSearch(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(events.isEmpty());
    field->setEnabled(true);
    QTest::mousePress(field->CanvasSearch(), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(field->CanvasSearch(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(events, QStringList{"Menu"}); // also without UseMenu
    EXPECT_TRUE(field->FieldSearch()->hasFocus());
}

TEST_F(SearchFieldTest, ClearIconEmptiesThenRaisesDeleteOnlyOnAReleaseInside)
{
    ControlCanvas *clear = field->CanvasDelete();
    field->setText(QStringLiteral("abc"));
    events.clear();
    // The text is emptied before Delete is raised, so Search comes first and already carries the
    // empty text.
    QTest::mouseClick(clear, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(events, (QStringList{"Search:", "Delete"}));
    EXPECT_FALSE(field->mousePressed());

    // Empty field: Delete without Search.
    events.clear();
    QTest::mouseClick(clear, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(events, QStringList{"Delete"});

    // Released on column 0 or dragged out: nothing.
    field->setText(QStringLiteral("keep"));
    events.clear();
    // The press marks the icon as pressed, but the release point decides. Column 0 counts as
    // outside, and x = 30 is beyond the 16 pixel icon, so both gestures leave "keep" untouched.
    QTest::mousePress(clear, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(field->mousePressed());
    QTest::mouseRelease(clear, Qt::LeftButton, {}, QPoint(0, 8));
    QTest::mousePress(clear, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseMove(clear, QPoint(30, 8));
    EXPECT_FALSE(field->mouseOver());
    QTest::mouseRelease(clear, Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_EQ(field->Text(), QStringLiteral("keep"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SearchFieldTest, AddTextAppendsAtTheEndWithFocus)
{
    field->setText(QStringLiteral("inv"));
    // The cursor is put at the front to prove that AddText moves it: even an empty text takes the
    // focus and sets the cursor to 3, the end of "inv", without raising Search.
    field->FieldSearch()->setCursorPosition(0);
    events.clear();
    field->AddText(QString());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(field->FieldSearch()->hasFocus());
    EXPECT_EQ(field->FieldSearch()->cursorPosition(), 3);
    field->AddText(QStringLiteral("oice"));
    EXPECT_EQ(field->Text(), QStringLiteral("invoice"));
    EXPECT_EQ(field->FieldSearch()->cursorPosition(), 7);
    EXPECT_EQ(events, QStringList{"Search:invoice"});
}

TEST_F(SearchFieldTest, PointerOverTheFieldStopsWindowMoves)
{
    // Set first, so that the result does not depend on what an earlier test left in this global
    // flag.
    KtModule::enableMove = true;
    enter(field);
    EXPECT_FALSE(KtModule::enableMove);
    leave(field);
    EXPECT_TRUE(KtModule::enableMove);
}

TEST_F(SearchFieldTest, PaintsFillClearIconAndFocusRing)
{
    const ScopedPalette light(lightPalette());
    // The field may hold the focus once its window is active, and the first pictures need the thin
    // frame without the ring.
    field->FieldSearch()->clearFocus();
    QImage img = render(field);
    // Column 200 lies in the plain fill, and 221 is 3 pixels into the clear icon, which starts at
    // 218. Both are white as long as the field is empty.
    EXPECT_TRUE(sameColour(img.pixel(200, 14), QColor(Qt::white)));
    EXPECT_TRUE(sameColour(img.pixel(221, 14), QColor(Qt::white))) << "no clear icon while empty";

    field->setText(QStringLiteral("x"));
    img = render(field);
    EXPECT_LT(qGray(img.pixel(221, 14)), 200) << "clear icon shows with text";
    // The thin frame: no focus colour on the top edge.
    const QRgb edge = img.pixel(120, 1);
    EXPECT_FALSE(qBlue(edge) > qRed(edge) + 60);

    field->SetFocus();
    img = render(field);
    const QRgb ring = img.pixel(120, 1);
    // Asks for blue to exceed red by more than 60 instead of an exact colour, which holds for
    // shades of the palette's blue highlight but not for a grey frame.
    EXPECT_GT(qBlue(ring), qRed(ring) + 60) << "focus ring in the focus colour";

    // Nested in the light palette's scope: on leaving, this one restores the light palette first,
    // then the outer one restores the original.
    const ScopedPalette dark(darkPalette());
    img = render(field);
    // The dark fill is a shade of its own, 42, and neither the palette's Base of 30 nor its Window
    // of 40.
    EXPECT_TRUE(sameColour(img.pixel(200, 14), QColor(42, 42, 42)));
}
