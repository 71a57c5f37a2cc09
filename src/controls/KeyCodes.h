#pragma once
// The one place where Qt's keyboard, mouse and wheel input is turned into the
// forms the program's controls compare: keys as one-character texts with the
// classic control codes, Command as Ctrl, the context click, and scroll deltas
// that are positive to the right and downwards. GUI-free, so the document list
// and the controls share it and it is tested without a window.

#include <QChar>
#include <QPoint>
#include <QString>
#include <Qt>

#include <optional>

namespace Keys {

// Character codes the key handlers compare.
enum Code : ushort {
    Home = 1,
    Enter = 3,
    End = 4,
    Backspace = 8,
    Tab = 9,
    PageUp = 11,
    PageDown = 12,
    Return = 13,
    Escape = 27,
    Left = 28,
    Right = 29,
    Up = 30,
    Down = 31,
    Space = 32,
    Delete = 127,
};

// The code of a key press: the control code for the navigation and editing
// keys above, otherwise the first character of the typed text; 0 when the
// press produces neither (a lone modifier, a function key).
ushort code(int qtKey, const QString &text);

// The same as a one-character text (empty for code 0).
QString text(int qtKey, const QString &text);

// True when the Command modifier of the key handlers is held (Ctrl here).
bool isCommand(Qt::KeyboardModifiers modifiers);

// True when the Option modifier is held (Alt here).
bool isOption(Qt::KeyboardModifiers modifiers);

// True when a key's text is typed text: held with no modifier, with Shift,
// or from the keypad. With Ctrl, Alt or Meta held the key is a command
// (a shortcut, a menu's letter), never a character typed.
bool isTyping(Qt::KeyboardModifiers modifiers);

// The modifiers held with the key press a control is handing to its
// owner's key handler, for as long as that handler runs. Such a handler gets
// the key as a text, and the state of the keyboard asked of the window
// system is the state at the moment of asking: on a busy machine the user
// has let go of Ctrl or Shift by then, while the press still waits in the
// queue. The press itself carries what was held when it was typed. Shift+Tab
// arrives as Backtab, which counts as Shift held. Presses handed on inside
// a handler nest; the outer one is back when the inner ends. Window thread
// only.
class KeyInHand
{
public:
    KeyInHand(int qtKey, Qt::KeyboardModifiers modifiers);
    ~KeyInHand();
    KeyInHand(const KeyInHand &) = delete;
    KeyInHand &operator=(const KeyInHand &) = delete;

private:
    std::optional<Qt::KeyboardModifiers> m_outer;
};

// The modifiers of the key press being handled, none outside a handler.
std::optional<Qt::KeyboardModifiers> modifiersInHand();

// True when the mouse press is a context click (right button).
bool isContextClick(Qt::MouseButton button);

// One wheel event in the controls' convention: dx > 0 scrolls towards the
// right, dy > 0 downwards. Precise (pixel) deltas when the device gives them,
// otherwise notches of the wheel (120 eighths of a degree each).
struct ScrollDelta {
    double dx = 0;
    double dy = 0;
    bool precise = false;
};
ScrollDelta scrollDelta(QPoint pixelDelta, QPoint angleDelta);

} // namespace Keys
