#pragma once
// What the tag-entry control holds and how it answers keys, presses and
// focus, without a window: the tags shown as chips, their selection and
// rectangles, the text being typed and the edit mode. The control (KtTags)
// owns one, turns Qt's events into the calls below, paints from it and
// raises its events from the outcomes.
//
// The six chip arrays always have one entry per tag. A chip's rectangle is
// (0, 0, 0, 0) until the control lays it out; such a chip cannot be hit.

#include "tags/TagText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TagEntryModel
{
public:
    QStringList TagsItems;       // the tags, in the order shown
    QList<int> TagsLeft;         // chip rectangles in control pixels
    QList<int> TagsTop;
    QList<int> TagsWidth;
    QList<int> TagsHeight;
    QList<bool> TagsSelected;
    bool cursorON = false;       // caret phase
    bool isFocused = false;      // edit mode: set by a focus gain, cleared by ClearFocus only
    bool newRefresh = false;     // the chips must be laid out again
    QString newItem;             // the text being typed
    int WinHeight = 0;           // the height the control wants

    // Adds a cleaned tag (TagText::cleanTag); a tag equal to a present one
    // without case replaces that chip's text. True when a chip was added;
    // false when refused (the reason in *why) or merged.
    bool AddTag(const QString &tag, TagText::Refusal *why = nullptr);
    // Removes chip i (0 <= i < count).
    void RemoveTag(int index);
    void DeleteAllTag();
    // The tag text of the chips.
    QString Value() const;
    // Replaces the chips by the tags of a tag text, each cleaned, refused
    // ones and repeats (without case) left out.
    void setValue(const QString &tagText);
    // Leaves edit mode and forgets the typed text.
    void ClearFocus();
    // Text from outside (pasted, suggested) as the entry may hold it: control
    // characters as blanks, at most 32 characters. Not trimmed.
    static QString CleanField(const QString &text);

    int count() const { return int(TagsItems.size()); }
    void selectAll(bool selected);
    // The chip under the point (strictly inside its rectangle), or -1.
    int hit(int x, int y) const;
    // Whether the entry may take one more character.
    bool entryHasRoom() const;

    // What a key, a press or a focus change did.
    struct Outcome
    {
        bool handled = false;     // the key is consumed (keys only)
        bool repaint = false;
        bool textChange = false;  // raise TextChange with newItem
        bool beep = false;
        TagText::Refusal refusal = TagText::Refusal::None; // a refused tag: tell why
    };

    // A key the owner has not consumed: its text (one character, or the
    // classic control code) and whether Command was held. clipboard answers
    // the clipboard's text, or a null text when it holds none.
    Outcome key(const QString &key, bool command, const std::function<QString()> &clipboard);
    // A character typed elsewhere (the suggestion list forwards it); the
    // caller then gives the control the focus. Not handled for control codes.
    Outcome AddKey(const QString &key);
    // A press on the chip hit() finds (selection rules of the control;
    // Command toggles it, a plain press selects it alone).
    void press(int x, int y, bool command);
    // A double-click: the chip hit() finds, when selected, gives its text
    // back to the entry.
    Outcome doubleClick(int x, int y);
    void focusGained();
    // The focus went elsewhere: outside edit mode a typed text becomes a tag.
    Outcome focusLost();

private:
    void appendChip(const QString &tag);
};

// The layout of the tag-entry control as a pure function of its widths.
namespace TagLayout {

struct Input
{
    int width = 0;               // W
    int lineHeight = 0;          // h
    QList<int> tagWidths;        // text width of each tag
    int entryWidth = 0;          // width of the typed text
    bool hasEntry = false;       // some text is typed
    int placeholderWidth = 0;    // width of "..."
    bool focused = false;
};

struct Chip
{
    int left = 0, top = 0, width = 0, height = 0;
    int textX = 0, baseline = 0;
};

struct Output
{
    QList<Chip> chips;
    bool placeholder = false;    // no tag and no typed text: "..." is shown
    Chip placeholderChip;        // its outline (drawn when not focused) and text
    int entryX = 0, entryBaseline = 0;
    int caretX = 0;              // the caret line from (caretX, caretTop) to (caretX, caretBottom)
    int caretTop = 0, caretBottom = 0;
    int wantedHeight = 0;
};

Output compute(const Input &in);

// One 20 ms step of the height animation from current towards target.
struct Step
{
    int height = 0;
    bool done = false;          // the timer stops
};
Step nextHeight(int current, int target);

} // namespace TagLayout
