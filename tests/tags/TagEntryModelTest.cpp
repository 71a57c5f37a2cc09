// The tag-entry control without a window: its key rules, hits, value and
// its layout and height steps.

#include "controls/KeyCodes.h"
#include "tags/TagEntryModel.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString kBackspace(QChar(Keys::Backspace));
const QString kDelete(QChar(Keys::Delete));
const QString kReturn(QChar(Keys::Return));
const QString kEscape(QChar(Keys::Escape));
const QString kTab(QChar(Keys::Tab));
const QString kLeft(QChar(Keys::Left));

// Lays the chips out as a control 300 wide with a 10-pixel font would: each
// character 6 wide.
void layOut(TagEntryModel &m)
{
    TagLayout::Input in;
    in.width = 300;
    in.lineHeight = 10;
    for (const QString &t : m.TagsItems)
        in.tagWidths << int(t.size()) * 6;
    const TagLayout::Output out = TagLayout::compute(in);
    for (int i = 0; i < m.count(); ++i) {
        m.TagsLeft[i] = out.chips[i].left;
        m.TagsTop[i] = out.chips[i].top;
        m.TagsWidth[i] = out.chips[i].width;
        m.TagsHeight[i] = out.chips[i].height;
    }
}

QString selection(const TagEntryModel &m)
{
    QString s;
    for (bool b : m.TagsSelected)
        s += b ? QLatin1Char('x') : QLatin1Char('.');
    return s;
}

} // namespace

// Each case starts from chips "A" and "B", none selected, runs its keys
// (a leading "^" holds Command) and checks chips, selection, entry text,
// and the last key's outcome.
TEST(TagEntryModelTest, KeyRules)
{
    const struct
    {
        const char *what;
        QStringList keys;
        QString clipboard;       // null: the clipboard holds no text
        QString value;
        QString selected;
        QString entry;
        bool handled;
        bool textChange;
        bool beep;
        TagText::Refusal refusal = TagText::Refusal::None;
    } cases[] = {
        {"backspace selects the last chip", {kBackspace}, {}, "A</tags>B", ".x", "", true, false, false},
        {"backspace twice removes it", {kBackspace, kBackspace}, {}, "A", ".", "", true, false, false},
        {"delete with nothing selected", {kDelete}, {}, "A</tags>B", "..", "", false, false, false},
        {"ctrl+a then delete", {"^a", kDelete}, {}, "", "", "", true, false, false},
        {"ctrl+a then ctrl+d", {"^A", "^d"}, {}, "A</tags>B", "..", "", true, false, false},
        {"typing deselects", {"^a", "x"}, {}, "A</tags>B", "..", "x", true, true, false},
        {"comma is text", {"a", ",", "b"}, {}, "A</tags>B", "..", "a,b", true, true, false},
        {"backspace in the entry", {"a", "b", kBackspace}, {}, "A</tags>B", "..", "a", true, true, false},
        {"delete in the entry", {"a", kDelete}, {}, "A</tags>B", "..", "a", false, false, false},
        {"return adds", {" ", "c", " ", kReturn}, {}, "A</tags>B</tags>c", "...", "", true, true, false},
        {"return merges and beeps", {"a", kReturn}, {}, "a</tags>B", "..", "a", true, true, true},
        {"return on nothing", {kReturn}, {}, "A</tags>B", "..", "", true, true, false},
        {"escape clears", {"a", kEscape}, {}, "A</tags>B", "..", "", true, true, false},
        {"escape keeps blanks", {" ", kEscape}, {}, "A</tags>B", "..", " ", true, true, false},
        {"tab and arrows are not taken", {kTab}, {}, "A</tags>B", "..", "", false, false, false},
        {"left arrow", {kLeft}, {}, "A</tags>B", "..", "", false, false, false},
        {"paste cleans line breaks", {"^a", "^v"}, "a\r\nb", "A</tags>B", "..", "a  b", true, false, false},
        {"paste replaces the entry", {"z", "^v"}, "\tq", "A</tags>B", "..", " q", true, false, false},
        {"paste without text types v", {"^v"}, {}, "A</tags>B", "..", "v", true, true, false},
        {"ctrl with another letter types it", {"^k"}, {}, "A</tags>B", "..", "k", true, true, false},
        {"the separator is refused and stays", {"^v", kReturn}, "a</tags>b", "A</tags>B", "..", "a</tags>b",
         true, true, true, TagText::Refusal::HoldsSeparator},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TagEntryModel m;
        m.AddTag(QStringLiteral("A"));
        m.AddTag(QStringLiteral("B"));
        TagEntryModel::Outcome out;
        for (const QString &k : c.keys) {
            const bool command = k.size() == 2 && k.startsWith(QLatin1Char('^'));
            out = m.key(command ? k.mid(1) : k, command, [&]() { return c.clipboard; });
        }
        EXPECT_EQ(m.Value(), c.value);
        EXPECT_EQ(selection(m), c.selected);
        EXPECT_EQ(m.newItem, c.entry);
        EXPECT_EQ(out.handled, c.handled);
        EXPECT_EQ(out.textChange, c.textChange);
        EXPECT_EQ(out.beep, c.beep);
        EXPECT_EQ(out.refusal, c.refusal);
    }
}

TEST(TagEntryModelTest, EntryStopsAt32CharactersButStillReports)
{
    TagEntryModel m;
    for (int i = 0; i < 40; ++i)
        m.key(QStringLiteral("x"), false, {});
    EXPECT_EQ(m.newItem, QString(32, QLatin1Char('x')));
    const TagEntryModel::Outcome out = m.key(QStringLiteral("y"), false, {});
    EXPECT_TRUE(out.textChange);
    EXPECT_EQ(m.newItem.size(), 32);

    // Typed from the suggestion list: same limit, edit mode on, control codes ignored.
    TagEntryModel other;
    EXPECT_FALSE(other.AddKey(kReturn).handled);
    EXPECT_TRUE(other.AddKey(QStringLiteral("q")).textChange);
    EXPECT_TRUE(other.isFocused);
    EXPECT_EQ(other.newItem, QStringLiteral("q"));
}

TEST(TagEntryModelTest, AddTagCleansMergesAndKeepsTheArraysTogether)
{
    TagEntryModel m;
    m.newItem = QStringLiteral("typed");
    EXPECT_TRUE(m.AddTag(QStringLiteral(" Tax ")));
    EXPECT_EQ(m.newItem, QString());
    m.newItem = QStringLiteral("typed");
    EXPECT_FALSE(m.AddTag(QStringLiteral("tax")));       // merged: the new case wins
    EXPECT_EQ(m.TagsItems, QStringList({"tax"}));
    EXPECT_EQ(m.newItem, QStringLiteral("typed"));
    EXPECT_TRUE(m.AddTag(QString(40, QLatin1Char('l'))));
    EXPECT_EQ(m.TagsItems.last(), QString(32, QLatin1Char('l')));
    EXPECT_TRUE(m.AddTag(QStringLiteral("a\nb")));
    EXPECT_EQ(m.TagsItems.last(), QStringLiteral("a b"));
    TagText::Refusal why = TagText::Refusal::None;
    EXPECT_FALSE(m.AddTag(QStringLiteral("  "), &why));
    EXPECT_EQ(why, TagText::Refusal::Blank);
    EXPECT_FALSE(m.AddTag(QStringLiteral("x</tags>y"), &why));
    EXPECT_EQ(why, TagText::Refusal::HoldsSeparator);
    EXPECT_EQ(m.count(), 3);
    for (const auto *list : {&m.TagsLeft, &m.TagsTop, &m.TagsWidth, &m.TagsHeight})
        EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(m.TagsSelected.size(), 3);
    m.RemoveTag(1);
    m.RemoveTag(7);   // not a chip: nothing happens
    EXPECT_EQ(m.TagsItems, QStringList({"tax", "a b"}));
    EXPECT_EQ(m.TagsLeft.size(), 2);
}

TEST(TagEntryModelTest, ValueRoundTrips)
{
    TagEntryModel m;
    EXPECT_EQ(m.Value(), QString());
    m.setValue(QString());
    EXPECT_EQ(m.count(), 0);
    m.setValue(QStringLiteral("a</tags> </tags> b "));
    EXPECT_EQ(m.TagsItems, QStringList({"a", "b"}));
    EXPECT_EQ(m.Value(), QStringLiteral("a</tags>b"));
    // Stored text comes in as one chip per tag, each tag once; a stored tag
    // is kept whole, also one longer than can be typed (older archives).
    const QString longTag = QStringLiteral("Contrat-assurance-habitation-2023-renouvellement");
    m.setValue(QStringLiteral("Tax</tags>tax</tags>x\ty</tags>") + longTag);
    EXPECT_EQ(m.Value(), QStringLiteral("Tax</tags>x\ty</tags>") + longTag);
    const QString sound = QString::fromUtf8("l'été</tags>a%_b</tags>x|y</tags>\"q\"");
    m.setValue(sound);
    EXPECT_EQ(m.Value(), sound);
    m.newItem = QStringLiteral("kept");
    m.isFocused = true;
    m.setValue(QStringLiteral("z"));
    EXPECT_EQ(m.newItem, QStringLiteral("kept"));
    EXPECT_TRUE(m.isFocused);
}

TEST(TagEntryModelTest, PressesHitStrictlyInsideChips)
{
    TagEntryModel m;
    m.setValue(QStringLiteral("aa</tags>bbb</tags>c"));
    // Not laid out yet: nothing can be hit, pressed or double-clicked.
    EXPECT_EQ(m.hit(0, 0), -1);
    EXPECT_EQ(m.hit(5, 10), -1);
    m.selectAll(true);
    m.press(0, 0, true);
    EXPECT_EQ(selection(m), QStringLiteral("xxx"));
    EXPECT_FALSE(m.doubleClick(0, 0).textChange);
    m.selectAll(false);
    layOut(m);
    const int left1 = m.TagsLeft[1], top1 = m.TagsTop[1];
    const int right1 = left1 + m.TagsWidth[1], bottom1 = top1 + m.TagsHeight[1];
    const struct
    {
        int x, y;
        int chip;
    } hits[] = {
        {left1, top1 + 3, -1},        // the border line hits nothing
        {left1 + 1, top1 + 3, 1},
        {right1 - 1, bottom1 - 1, 1},
        {right1, top1 + 3, -1},
        {left1 + 1, bottom1, -1},
        {left1 + 1, top1, -1},
    };
    // A press and a double-click take the chip the hit test finds, and
    // only that one.
    const QString none = QStringLiteral("...");
    const QString pressed1 = QStringLiteral(".x.");
    for (const auto &h : hits) {
        SCOPED_TRACE(testing::Message() << h.x << "," << h.y);
        EXPECT_EQ(m.hit(h.x, h.y), h.chip);
        m.selectAll(true);
        m.press(h.x, h.y, false);
        EXPECT_EQ(selection(m), h.chip == 1 ? pressed1 : none);
        m.selectAll(true);
        m.newItem.clear();
        const TagEntryModel::Outcome twice = m.doubleClick(h.x, h.y);
        EXPECT_EQ(twice.textChange, h.chip == 1);
        EXPECT_EQ(m.newItem, h.chip == 1 ? QStringLiteral("bbb") : QString());
        EXPECT_EQ(selection(m), h.chip == 1 ? QStringLiteral("x.x") : QStringLiteral("xxx"));
    }
    m.selectAll(false);
    m.newItem.clear();

    m.press(left1 + 1, top1 + 3, false);
    EXPECT_EQ(selection(m), QStringLiteral(".x."));
    m.press(m.TagsLeft[2] + 1, top1 + 3, true);     // Ctrl toggles one, keeps the rest
    EXPECT_EQ(selection(m), QStringLiteral(".xx"));
    m.press(left1 + 1, top1 + 3, true);
    EXPECT_EQ(selection(m), QStringLiteral("..x"));
    m.press(left1, top1 + 3, false);                 // on the edge: all deselected
    EXPECT_EQ(selection(m), QStringLiteral("..."));

    // Double-click: the selected chip gives its text back and stays.
    m.press(left1 + 1, top1 + 3, false);
    const TagEntryModel::Outcome out = m.doubleClick(left1 + 1, top1 + 3);
    EXPECT_TRUE(out.textChange);
    EXPECT_EQ(m.newItem, QStringLiteral("bbb"));
    EXPECT_EQ(selection(m), QStringLiteral("..."));
    EXPECT_EQ(m.count(), 3);
}

TEST(TagEntryModelTest, FocusLossCommitsOnlyOutsideEditMode)
{
    TagEntryModel m;
    m.focusGained();
    m.newItem = QStringLiteral(" half ");
    m.cursorON = true;
    m.focusLost();
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.newItem, QStringLiteral(" half "));
    EXPECT_FALSE(m.cursorON);

    // After ClearFocus the typed text is a tag when the focus goes.
    m.ClearFocus();
    EXPECT_EQ(m.newItem, QString());
    m.key(QStringLiteral("n"), false, {});
    m.key(QStringLiteral("e"), false, {});
    m.focusLost();
    EXPECT_EQ(m.TagsItems, QStringList({"ne"}));
    EXPECT_EQ(m.newItem, QString());

    // A refused text stays in the entry and the user hears it.
    m.newItem = QStringLiteral("a</tags>");
    const TagEntryModel::Outcome out = m.focusLost();
    EXPECT_EQ(out.refusal, TagText::Refusal::HoldsSeparator);
    EXPECT_TRUE(out.beep);
    EXPECT_EQ(m.newItem, QStringLiteral("a</tags>"));
}

TEST(TagEntryModelTest, LayoutPlacesChipsInWrappingLines)
{
    TagLayout::Input in;
    in.width = 120;
    in.lineHeight = 14;
    in.placeholderWidth = 9;

    // Nothing: the placeholder at the first chip's place, one line high.
    TagLayout::Output out = TagLayout::compute(in);
    EXPECT_TRUE(out.placeholder);
    EXPECT_EQ(out.placeholderChip.left, 2);
    EXPECT_EQ(out.placeholderChip.top, 5);
    EXPECT_EQ(out.wantedHeight, 14 + 15);
    EXPECT_EQ(out.caretX, 6);

    in.tagWidths = {30, 30, 100};
    out = TagLayout::compute(in);
    EXPECT_FALSE(out.placeholder);
    ASSERT_EQ(out.chips.size(), 3);
    EXPECT_EQ(QList<int>({out.chips[0].left, out.chips[0].top, out.chips[0].width, out.chips[0].height}),
              QList<int>({2, 5, 46, 20}));
    EXPECT_EQ(out.chips[1].left, 2 + 46 + 4);                    // 4 apart on a line
    EXPECT_EQ(out.chips[1].top, 5);
    // 110 + 100 + 16 > 120: the wide chip starts the next line.
    EXPECT_EQ(out.chips[2].left, 2);
    EXPECT_EQ(out.chips[2].top, 5 + 14 + 12);
    EXPECT_EQ(out.chips[2].baseline - out.chips[0].baseline, 14 + 12);
    EXPECT_EQ(out.wantedHeight, 14 + 15 + 14 + 12);
    EXPECT_EQ(out.caretX, 10 + 100 + 20 - 4);                   // 8 right of the last chip

    // A chip too wide for any line leaves the first line empty and runs past the edge.
    in.tagWidths = {200};
    out = TagLayout::compute(in);
    EXPECT_EQ(out.chips[0].top, 5 + 14 + 12);
    EXPECT_EQ(out.chips[0].left + out.chips[0].width, 2 + 216);

    // In edit mode fewer than 24 points left open a line for the caret,
    // which goes again when edit mode ends.
    in.tagWidths = {80};
    in.focused = true;
    out = TagLayout::compute(in);
    EXPECT_EQ(out.wantedHeight, 14 + 15 + 14 + 12);
    EXPECT_EQ(out.caretX, 6);
    in.focused = false;
    EXPECT_EQ(TagLayout::compute(in).wantedHeight, 14 + 15);

    // The typed text follows the chips, the caret 1 point after it.
    in.tagWidths = {20};
    in.hasEntry = true;
    in.entryWidth = 12;
    out = TagLayout::compute(in);
    EXPECT_EQ(out.entryX, 10 + 20 + 20);
    EXPECT_EQ(out.caretX, 50 + 12 + 5 - 4);
}

TEST(TagEntryModelTest, HeightStepsHalveTheDistance)
{
    auto run = [](int from, int to) {
        QList<int> steps;
        int h = from;
        for (int guard = 0; guard < 50; ++guard) {
            const TagLayout::Step s = TagLayout::nextHeight(h, to);
            h = s.height;
            steps << h;
            if (s.done)
                break;
        }
        return steps;
    };
    EXPECT_EQ(run(30, 100), QList<int>({65, 82, 91, 95, 97, 98, 99, 100, 100}));
    EXPECT_EQ(run(100, 30), QList<int>({65, 47, 38, 34, 32, 31, 30, 30}));
    EXPECT_EQ(run(40, 40), QList<int>({40}));
}
