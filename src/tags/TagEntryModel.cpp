/*
 * Turns keys, presses and focus changes into edits of the chips and the typed text, and tells the
 * owner through an Outcome what to repaint, raise or beep. key() tries its cases in a fixed order
 * and the first that applies ends the call, so later cases rely on the earlier ones having passed.
 * Nothing here fills in chip rectangles: adding or removing chips sets newRefresh, and the owner
 * has to lay them out before hit() can find them.
 */
#include "tags/TagEntryModel.h"

#include "controls/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace {

ushort codeOf(const QString &key)
{
    return key.isEmpty() ? 0 : key.at(0).unicode();
}

bool printable(ushort code)
{
    return code > 31 && code != Keys::Delete;
}

} // namespace

// Grows all six arrays together, since one index is used for them all. Neither newRefresh nor
// newItem is touched; the callers see to that.
void TagEntryModel::appendChip(const QString &tag)
{
    TagsItems << tag;
    TagsLeft << 0;
    TagsTop << 0;
    TagsWidth << 0;
    TagsHeight << 0;
    TagsSelected << false;
}

bool TagEntryModel::AddTag(const QString &tag, TagText::Refusal *why)
{
    TagText::Refusal reason = TagText::Refusal::None;
    const QString clean = TagText::cleanTag(tag, &reason);
    if (why)
        *why = reason;
    if (clean.isEmpty())
        return false;
    for (QString &present : TagsItems) {
        if (TagText::same(present, clean)) {
            present = clean;
            return false;
        }
    }
    appendChip(clean);
    newItem.clear();
    newRefresh = true;
    return true;
}

void TagEntryModel::RemoveTag(int index)
{
    if (index < 0 || index >= count())
        return;
    TagsItems.removeAt(index);
    TagsLeft.removeAt(index);
    TagsTop.removeAt(index);
    TagsWidth.removeAt(index);
    TagsHeight.removeAt(index);
    TagsSelected.removeAt(index);
    newRefresh = true;
}

void TagEntryModel::DeleteAllTag()
{
    TagsItems.clear();
    TagsLeft.clear();
    TagsTop.clear();
    TagsWidth.clear();
    TagsHeight.clear();
    TagsSelected.clear();
    newRefresh = true;
}

QString TagEntryModel::Value() const
{
    return TagText::join(TagsItems);
}

void TagEntryModel::setValue(const QString &tagText)
{
    DeleteAllTag();
    // appendChip is used instead of AddTag, which would also clear newItem; a text being typed
    // survives a new value.
    for (const QString &tag : TagText::split(TagText::normalise(tagText)))
        appendChip(tag);
    newRefresh = true;
}

void TagEntryModel::ClearFocus()
{
    newItem.clear();
    isFocused = false;
    newRefresh = true;
}

QString TagEntryModel::CleanField(const QString &text)
{
    return TagText::cleanEntry(text);
}

void TagEntryModel::selectAll(bool selected)
{
    std::fill(TagsSelected.begin(), TagsSelected.end(), selected);
}

int TagEntryModel::hit(int x, int y) const
{
    for (int i = 0; i < count(); ++i) {
        if (TagsLeft[i] < x && x < TagsLeft[i] + TagsWidth[i] && TagsTop[i] < y && y < TagsTop[i] + TagsHeight[i])
            return i;
    }
    return -1;
}

bool TagEntryModel::entryHasRoom() const
{
    return TagText::length(newItem) < TagText::MaxLength;
}

TagEntryModel::Outcome TagEntryModel::key(const QString &key, bool command,
                                          const std::function<QString()> &clipboard)
{
    Outcome out;
    const ushort code = codeOf(key);
    const QString lower = key.toLower();
    if (command && lower == QLatin1String("a")) {
        selectAll(true);
        out.handled = out.repaint = true;
        return out;
    }
    if (command && lower == QLatin1String("d")) {
        selectAll(false);
        out.handled = out.repaint = true;
        return out;
    }
    if (command && lower == QLatin1String("v")) {
        const QString pasted = clipboard ? clipboard() : QString();
        // Null means the clipboard holds no text; an empty text is still a paste and leaves the
        // entry empty. A paste replaces the typed text instead of adding to it.
        if (!pasted.isNull()) {
            selectAll(false);
            newItem = CleanField(pasted);
            out.handled = out.repaint = true;
            return out;
        }
    }
    if (newItem.isEmpty() && (code == Keys::Backspace || code == Keys::Delete)) {
        bool removed = false;
        // Runs from the end because RemoveTag shifts the later chips down, which would make an
        // upward loop skip one.
        for (int i = count() - 1; i >= 0; --i) {
            if (TagsSelected[i]) {
                RemoveTag(i);
                removed = true;
            }
        }
        if (removed) {
            out.handled = out.repaint = true;
            return out;
        }
    }
    if (!newItem.isEmpty() && code == Keys::Backspace) {
        newItem = TagText::left(newItem, TagText::length(newItem) - 1);
        out.handled = out.repaint = out.textChange = true;
        return out;
    }
    // Reached only when no chip was selected: the first Backspace selects the last chip, the next
    // one removes it above.
    if (newItem.isEmpty() && code == Keys::Backspace && count() > 0) {
        TagsSelected.last() = true;
        out.handled = out.repaint = true;
        return out;
    }
    if (code == Keys::Enter || code == Keys::Return) {
        const QString typed = newItem.trimmed();
        // AddTag empties newItem only when a chip was added. A merged tag returns false as a
        // refused one does, so both beep and keep the typed text.
        if (!typed.isEmpty() && !AddTag(typed, &out.refusal))
            out.beep = true;
        out.handled = out.repaint = out.textChange = true;
        return out;
    }
    if (printable(code)) {
        if (entryHasRoom())
            newItem = TagText::left(newItem + key, TagText::MaxLength);
        selectAll(false);
        out.handled = out.repaint = out.textChange = true;
        return out;
    }
    if (code == Keys::Escape) {
        if (!newItem.trimmed().isEmpty())
            newItem.clear();
        out.handled = out.repaint = out.textChange = true;
        return out;
    }
    return out;
}

TagEntryModel::Outcome TagEntryModel::AddKey(const QString &key)
{
    Outcome out;
    if (!printable(codeOf(key)))
        return out;
    if (entryHasRoom())
        newItem = TagText::left(newItem + key, TagText::MaxLength);
    selectAll(false);
    isFocused = true;
    out.handled = out.repaint = out.textChange = true;
    return out;
}

void TagEntryModel::press(int x, int y, bool command)
{
    const int at = hit(x, y);
    // A press beside the chips gives at = -1, which equals no index: a plain press then clears the
    // selection, one with Command changes nothing.
    for (int i = 0; i < count(); ++i) {
        if (i == at)
            TagsSelected[i] = command ? !TagsSelected[i] : true;
        else if (!command)
            TagsSelected[i] = false;
    }
}

TagEntryModel::Outcome TagEntryModel::doubleClick(int x, int y)
{
    Outcome out;
    const int at = hit(x, y);
    if (at >= 0 && TagsSelected[at]) {
        TagsSelected[at] = false;
        newItem = TagsItems[at];
        out.textChange = true;
    }
    out.repaint = true;
    return out;
}

void TagEntryModel::focusGained()
{
    isFocused = true;
}

TagEntryModel::Outcome TagEntryModel::focusLost()
{
    Outcome out;
    const QString typed = newItem.trimmed();
    if (!isFocused && !typed.isEmpty()) {
        // The refusal, not the result, decides about the text: a merged tag returns false too, but
        // it is present as a chip and need not stay in the entry.
        AddTag(typed, &out.refusal);
        // A refused text stays where the user typed it.
        if (out.refusal == TagText::Refusal::None)
            newItem.clear();
        else
            out.beep = true;
    }
    cursorON = false;
    out.repaint = true;
    return out;
}

namespace TagLayout {

Output compute(const Input &in)
{
    Output out;
    const int h = in.lineHeight;
    const int W = in.width;
    int x = 10;
    int y = h + 5;
    if (in.tagWidths.isEmpty() && !in.hasEntry) {
        out.placeholder = true;
        out.placeholderChip = {x - 8, y - h, in.placeholderWidth + 16, h + 6, x, y};
    }
    // With h = 13 and a tag 30 wide, the first chip is (2, 5, 46, 19) with its text at 10, 18. The
    // next text starts at x = 60, which leaves 4 pixels between chips; a wrap moves y by 25, which
    // leaves 6 between rows.
    for (const int w : in.tagWidths) {
        if (x + w + 16 > W) {
            x = 10;
            y += h + 12;
        }
        out.chips << Chip{x - 8, y - h, w + 16, h + 6, x, y};
        x += w + 20;
    }
    if (in.hasEntry) {
        if (x + in.entryWidth + 16 > W) {
            x = 10;
            y += h + 12;
        }
        out.entryX = x;
        out.entryBaseline = y;
        x += in.entryWidth + 5;
    }
    // The caret wraps by itself when fewer than 24 pixels are left, so gaining the focus alone can
    // add a row to wantedHeight.
    if (in.focused && x + 24 > W) {
        x = 10;
        y += h + 12;
    }
    out.caretX = x - 4;
    out.caretTop = y - h + 2;
    out.caretBottom = y + 2;
    out.wantedHeight = y + 10;
    return out;
}

// Goes half the remaining way, at least one pixel: from 10 to 30 the heights are 20, 25, 27, 28,
// 29, 30. done is set only when a step passes the target, so one more call at 30 ends the
// animation.
Step nextHeight(int current, int target)
{
    const double step = std::max(1.0, std::abs(current - target) / 2.0);
    Step s;
    if (current < target) {
        s.height = int(current + step);
        if (s.height > target) {
            s.height = target;
            s.done = true;
        }
    } else {
        s.height = int(current - step);
        if (s.height < target) {
            s.height = target;
            s.done = true;
        }
    }
    return s;
}

} // namespace TagLayout
