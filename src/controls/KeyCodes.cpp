/*
 * Translates Qt key, modifier, mouse and wheel input into the codes and deltas that the controls'
 * handlers compare. A key press goes through code(), which tries the table of fixed keys, then the
 * typed text, then the key itself; text() wraps the result as a string. KeyInHand publishes the
 * modifiers of a press in one file-wide variable, which modifiersInHand() reads while a handler
 * runs.
 */
#include "controls/KeyCodes.h"

namespace Keys {

ushort code(int qtKey, const QString &typed)
{
    switch (qtKey) {
    case Qt::Key_Home: return Home;
    case Qt::Key_Enter: return Enter;
    case Qt::Key_End: return End;
    case Qt::Key_Backspace: return Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Tab;
    case Qt::Key_PageUp: return PageUp;
    case Qt::Key_PageDown: return PageDown;
    case Qt::Key_Return: return Return;
    case Qt::Key_Escape: return Escape;
    case Qt::Key_Left: return Left;
    case Qt::Key_Right: return Right;
    case Qt::Key_Up: return Up;
    case Qt::Key_Down: return Down;
    case Qt::Key_Space: return Space;
    case Qt::Key_Delete: return Delete;
    default: break;
    }
    // Ctrl+H may arrive as character 8, which equals Backspace; refusing control text here lets
    // the press fall through to 'h' (104).
    const bool controlText = !typed.isEmpty() && (typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127);
    if (!typed.isEmpty() && !controlText)
        return typed.at(0).unicode();
    // With Ctrl held a letter comes as a control character or as no text at
    // all: the key itself is meant (Ctrl+A is "a", never Home).
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return ushort('a' + (qtKey - Qt::Key_A));
    // Digits and punctuation get here, as their Qt key values equal their ASCII codes: Ctrl+1
    // without text gives 49.
    if (qtKey > Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde)
        return ushort(qtKey);
    return 0;
}

QString text(int qtKey, const QString &typed)
{
    const ushort c = code(qtKey, typed);
    return c ? QString(QChar(c)) : QString();
}

bool isCommand(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier);
}

bool isOption(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::AltModifier);
}

bool isTyping(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

namespace {
std::optional<Qt::KeyboardModifiers> inHand;
} // namespace

// m_outer takes the old value before inHand is overwritten, so guards must end in the reverse
// order of their creation, as stack objects do.
KeyInHand::KeyInHand(int qtKey, Qt::KeyboardModifiers modifiers) : m_outer(inHand)
{
    if (qtKey == Qt::Key_Backtab)
        modifiers |= Qt::ShiftModifier;
    inHand = modifiers;
}

KeyInHand::~KeyInHand()
{
    inHand = m_outer;
}

std::optional<Qt::KeyboardModifiers> modifiersInHand()
{
    return inHand;
}

bool isContextClick(Qt::MouseButton button)
{
    return button == Qt::RightButton;
}

ScrollDelta scrollDelta(QPoint pixelDelta, QPoint angleDelta)
{
    // Qt counts towards the left and upwards as positive.
    ScrollDelta d;
    if (!pixelDelta.isNull()) {
        d.dx = -pixelDelta.x();
        d.dy = -pixelDelta.y();
        d.precise = true;
    } else {
        // Dividing by a double keeps parts of a notch: an upward angle of 30 gives dy = -0.25.
        d.dx = -angleDelta.x() / 120.0;
        d.dy = -angleDelta.y() / 120.0;
    }
    return d;
}

} // namespace Keys
