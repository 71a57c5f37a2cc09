#include "controls/WindowControls.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "QStringPrinter.h"

// A field with a length limit keeps whole characters: a character outside
// the basic plane that the limit would cut in half is left out, whether the
// text is set or pasted, and the owner hears of the kept text once.
TEST(TextFieldTest, TheLengthLimitNeverCutsACharacterInHalf)
{
    TextField field;
    field.setMaxLength(5);
    QSignalSpy changes(&field, &TextField::TextChange);
    const QString smile = QString::fromUcs4(U"\U0001F600");

    field.setText(QStringLiteral("abcd") + smile + QStringLiteral("e"));
    EXPECT_EQ(field.text(), QStringLiteral("abcd"));
    EXPECT_TRUE(QStringView(field.text()).isValidUtf16());
    EXPECT_EQ(changes.count(), 1);

    field.setText(QStringLiteral("abc") + smile);
    EXPECT_EQ(field.text(), QStringLiteral("abc") + smile);

    // Typed into the middle of a full-but-one field.
    field.setText(QStringLiteral("ab"));
    field.setCursorPosition(1);
    field.insert(QStringLiteral("xy") + smile);
    EXPECT_EQ(field.text(), QStringLiteral("axyb"));
    EXPECT_TRUE(QStringView(field.text()).isValidUtf16());
}
