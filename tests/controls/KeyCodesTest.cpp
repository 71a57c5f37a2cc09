#include "controls/KeyCodes.h"

#include <gtest/gtest.h>

TEST(KeyCodes, NavigationAndEditingKeysGetTheirControlCodes)
{
    const struct {
        int key;
        ushort code;
    } cases[] = {
        {Qt::Key_Home, 1},      {Qt::Key_Enter, 3},    {Qt::Key_End, 4},     {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},   {Qt::Key_PageUp, 11},  {Qt::Key_PageDown, 12}, {Qt::Key_Return, 13},
        {Qt::Key_Escape, 27},   {Qt::Key_Left, 28},    {Qt::Key_Right, 29},  {Qt::Key_Up, 30},
        {Qt::Key_Down, 31},     {Qt::Key_Space, 32},   {Qt::Key_Backspace, 8}, {Qt::Key_Delete, 127},
    };
    for (const auto &c : cases) {
        // Qt gives some of these a text of their own ("\r", "\x1b", " "):
        // the code wins either way.
        EXPECT_EQ(Keys::code(c.key, QString()), c.code) << c.key;
        EXPECT_EQ(Keys::code(c.key, QStringLiteral("\r")), c.code) << c.key;
    }
    EXPECT_EQ(Keys::text(Qt::Key_Escape, QString()), QString(QChar(27)));
}

TEST(KeyCodes, TypedCharactersAndCommandLetters)
{
    EXPECT_EQ(Keys::text(Qt::Key_A, QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(Keys::text(Qt::Key_A, QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_EQ(Keys::text(Qt::Key_E, QStringLiteral("é")), QStringLiteral("é"));
    // Ctrl+A arrives as the control character 1: it must read as "a", not Home.
    EXPECT_EQ(Keys::text(Qt::Key_A, QString(QChar(1))), QStringLiteral("a"));
    EXPECT_EQ(Keys::text(Qt::Key_D, QString()), QStringLiteral("d"));
    // A lone modifier or a function key is no key for the handlers.
    EXPECT_EQ(Keys::code(Qt::Key_Shift, QString()), 0);
    EXPECT_TRUE(Keys::text(Qt::Key_F5, QString()).isEmpty());
}

TEST(KeyCodes, CommandAndContextClick)
{
    EXPECT_TRUE(Keys::isCommand(Qt::ControlModifier));
    EXPECT_TRUE(Keys::isCommand(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(Keys::isCommand(Qt::MetaModifier));
    EXPECT_FALSE(Keys::isCommand(Qt::AltModifier));
    EXPECT_TRUE(Keys::isOption(Qt::AltModifier));
    EXPECT_FALSE(Keys::isOption(Qt::ControlModifier));
    EXPECT_TRUE(Keys::isContextClick(Qt::RightButton));
    EXPECT_FALSE(Keys::isContextClick(Qt::LeftButton));
}

TEST(KeyCodes, ScrollDeltasPreferPixelsAndPointRightAndDown)
{
    // A touchpad: pixel deltas, Qt's left/up positive made right/down positive.
    Keys::ScrollDelta d = Keys::scrollDelta(QPoint(-7, 12), QPoint(-56, 96));
    EXPECT_TRUE(d.precise);
    EXPECT_DOUBLE_EQ(d.dx, 7);
    EXPECT_DOUBLE_EQ(d.dy, -12);
    // A wheel: notches of 120.
    d = Keys::scrollDelta(QPoint(), QPoint(0, -240));
    EXPECT_FALSE(d.precise);
    EXPECT_DOUBLE_EQ(d.dx, 0);
    EXPECT_DOUBLE_EQ(d.dy, 2);
    d = Keys::scrollDelta(QPoint(), QPoint(-60, 0));
    EXPECT_DOUBLE_EQ(d.dx, 0.5);
}

TEST(KeyCodes, TheKeyInHandCarriesItsOwnModifiersWhileItIsHandled)
{
    EXPECT_FALSE(Keys::modifiersInHand().has_value());
    {
        const Keys::KeyInHand a(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(Keys::modifiersInHand(), Qt::KeyboardModifiers(Qt::ControlModifier));
        {
            // Backtab is Shift+Tab, also where the press says no Shift.
            const Keys::KeyInHand backtab(Qt::Key_Backtab, Qt::NoModifier);
            EXPECT_EQ(Keys::modifiersInHand(), Qt::KeyboardModifiers(Qt::ShiftModifier));
        }
        EXPECT_EQ(Keys::modifiersInHand(), Qt::KeyboardModifiers(Qt::ControlModifier));
    }
    EXPECT_FALSE(Keys::modifiersInHand().has_value());
}
