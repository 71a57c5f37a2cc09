#pragma once
// Window-free rules of the document list's handlers: what a key does, what
// follows each trash command by its outcome, and how a new column caption is
// read from the rename bubble.

#include <QList>
#include <QString>
#include <optional>

namespace ListCommandRules {

// ---- keys the list leaves to its owner

enum class KeyAction {
    None,
    ClearSearch,       // the search field's text emptied
    FocusSourceList,   // the keyboard focus to the source list
    Remove,            // the current document to the trash, or out of it for good
    View,              // the current document on the document view page
    TypeIntoSearch,    // the key's text appended to the search field
};
struct KeyAnswer
{
    KeyAction action = KeyAction::None;
    bool handled = false;
};
// The key as its one-character text (the shared key codes); typed: held
// with no modifier but Shift (Keys::isTyping). Only a typed character goes
// to the search field: with Ctrl or Alt held a letter is no text.
KeyAnswer key(const QString &key, int listIndex, int selCount, bool typed);

// ---- what follows a trash command

enum class TrashCommand {
    TrashSeveral,    // to the trash after a question, two or more selected
    TrashOne,        // to the trash after a question, the designated document
    Recover,
    TrashSelection,  // to the trash without a question (a drop on the trash)
    DeleteForGood,
    EmptyTrash,
};
enum class Outcome { Committed, RolledBack, NotConnected };
enum class Step {
    ReadTags,          // the tag list read again
    Stamp,             // the change stamp
    Reload,            // the document list read again
    ListPage,          // the list page shown unless it is
    ListPageFromView,  // the list page shown when the document view page is
};
// The steps, in order. The change stamp follows a commit only.
QList<Step> followUp(TrashCommand command, Outcome outcome);

// ---- column captions

// The column number of a hide entry's tag ("Hide3" → 3 …), 0 for any other.
int hiddenColumnOfTag(const QString &tag);
// The caption the rename bubble's answer ("<column>|<name>") gives the
// column: the text up to the next "|", when the answer is for this column
// and differs from the current heading other than by letter case.
std::optional<QString> renamedCaption(const QString &answer, int column, const QString &heading);

} // namespace ListCommandRules
