// The user's input while the window waits: keys typed are kept and reach,
// in order, the control with the focus once the last wait has ended; what
// the pointer does meanwhile is not taken.

#include "app/InputHold.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class InputHoldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        button = new QPushButton(QStringLiteral("Go"), &window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        // A shortcut of the window: it marks where the focus is.
        auto *mark = new QAction(&window);
        mark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
        mark->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(mark, &QAction::triggered, [] {
            if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                field->insert(QStringLiteral("#"));
        });
        window.addAction(mark);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
    }
    void TearDown() override { EXPECT_TRUE(QTest::qWaitFor([] { return InputHold::keysKept() == 0; })); }

    static bool given() { return QTest::qWaitFor([] { return InputHold::keysKept() == 0; }); }

    QWidget window;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QPushButton *button = nullptr;
};

} // namespace

TEST_F(InputHoldTest, KeysTypedDuringAHoldReachTheFocusOnceItEndsInOrder)
{
    {
        InputHold hold;
        QTest::keyClicks(first, QStringLiteral("fact"));
        QTest::keyClick(first, Qt::Key_Backspace);
        QTest::keyClick(first, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(first, QStringLiteral("ure"));
        // A click meanwhile is not taken; the focus moves by the program.
        QTest::mouseClick(second, Qt::LeftButton);
        second->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(first->text(), QString());
        EXPECT_EQ(second->text(), QString());
        EXPECT_TRUE(InputHold::holding());
        EXPECT_GT(InputHold::keysKept(), 0);
    }
    EXPECT_FALSE(InputHold::holding());
    // Given in turns of the event loop, not while the hold ends.
    EXPECT_EQ(second->text(), QString());
    ASSERT_TRUE(given());
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(second->text(), QStringLiteral("fac#ure"));

    // Afterwards keys act at once again.
    QTest::keyClicks(second, QStringLiteral("s"));
    EXPECT_EQ(second->text(), QStringLiteral("fac#ures"));
}

// What waits for the end of the holds (a dialog to show) comes after the
// last hold and the keys kept during it, and at once when nothing holds.
TEST_F(InputHoldTest, ACallWaitingForTheEndOfTheHoldsComesAfterTheKeptKeys)
{
    auto outer = std::make_optional<InputHold>();
    auto inner = std::make_optional<InputHold>();
    QTest::keyClicks(first, QStringLiteral("ab"));
    int calls = 0;
    QString typedAtCall;
    InputHold::whenFree(&window, [&] {
        ++calls;
        typedAtCall = first->text();
    });
    inner.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "called while a hold lived";
    outer.reset();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }));
    EXPECT_EQ(typedAtCall, QStringLiteral("ab"));
    InputHold::whenFree(&window, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(InputHoldTest, NestedHoldsAndAKeyThatStartsAnotherWaitKeepTheRestInOrder)
{
    // Holds nest: the keys wait for the last one.
    auto outer = std::make_unique<InputHold>();
    {
        InputHold inner;
        QTest::keyClicks(first, QStringLiteral("ab"));
    }
    ASSERT_TRUE(InputHold::holding());
    QTest::qWait(1);
    EXPECT_EQ(first->text(), QString());
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClicks(first, QStringLiteral("cd"));

    // Return starts a wait of its own: what follows it waits for that one too.
    std::optional<InputHold> another;
    QString atReturn;
    QObject::connect(first, &QLineEdit::returnPressed, [&] {
        atReturn = first->text();
        another.emplace();
    });
    outer.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return another.has_value(); }));
    QTest::keyClicks(first, QStringLiteral("e"));
    QTest::qWait(1);
    EXPECT_EQ(atReturn, QStringLiteral("ab"));
    EXPECT_EQ(first->text(), QStringLiteral("ab"));
    another.reset();
    ASSERT_TRUE(given());
    EXPECT_EQ(first->text(), QStringLiteral("abcde"));
}

TEST_F(InputHoldTest, TheProgramsOwnKeysPassDuringAHold)
{
    InputHold hold;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(first, &press);
    EXPECT_EQ(first->text(), QStringLiteral("x"));
    EXPECT_EQ(InputHold::keysKept(), 0);
}
