// Entry form rules without a window: scrolling, the Save rule, the
// save-check bubble and the line-break clean-up.

#include "filing/EntryForm.h"

#include <gtest/gtest.h>

using EntryForm::SaveState;

TEST(EntryForm, ScrollIntoViewAndWheel)
{
    struct Case { int top, pos, panel, value; };
    const Case cases[] = {
        {244, 0, 537, 0},     // fits: stays at the top
        {244 - 160, 160, 300, 0}, // scrolled down, field fits: back to the top
        {600, 0, 537, 7},     // 63 pixels under: 7 whole steps
        {545, 0, 537, 1},
        {544, 0, 537, 0},     // 7 pixels: cut toward zero
        {500, 96, 537, 7},    // unscrolled top counts
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntryForm::scrollIntoView(c.top, c.pos, c.panel), c.value) << c.top << "+" << c.pos;

    EXPECT_EQ(EntryForm::wheelValue(2, 5, 3), 3);
    EXPECT_EQ(EntryForm::wheelValue(2, -5, 3), 0);
    EXPECT_EQ(EntryForm::wheelValue(1, 1, 3), 2);
    EXPECT_EQ(EntryForm::wheelValue(0, 1, 0), 0);
}

TEST(EntryForm, SaveRuleAndBubbleMarks)
{
    SaveState full;
    full.pageTicked = true;
    full.company = QStringLiteral("Acme");
    full.reference = QStringLiteral("Invoice");
    full.dateText = QStringLiteral("14/12/2026");
    full.invoiceDate = true;
    EXPECT_TRUE(EntryForm::canSave(full));

    struct Case { const char *what; void (*change)(SaveState &); bool save; bool company, reference, date, file; };
    const Case cases[] = {
        {"no page", [](SaveState &s) { s.pageTicked = false; }, false, true, true, true, false},
        {"no file mode", [](SaveState &s) { s.pageTicked = false; s.noFile = true; }, true, true, true, true, true},
        {"blank company counts", [](SaveState &s) { s.company = QStringLiteral(" "); }, true, true, true, true, true},
        {"empty reference", [](SaveState &s) { s.reference.clear(); }, false, true, false, true, true},
        {"date no date", [](SaveState &s) { s.invoiceDate = false; }, false, true, true, false, true},
        // The bubble reads the date only; the rule also wants its text.
        {"date text empty", [](SaveState &s) { s.dateText.clear(); }, false, true, true, true, true},
        {"kind 2 without contract date", [](SaveState &s) { s.contractKind = 2; }, false, true, true, false, true},
        {"kind 3 with contract date",
         [](SaveState &s) { s.contractKind = 3; s.contractDateText = QStringLiteral("1/1/27"); s.contractDate = true; },
         true, true, true, true, true},
        {"kind 3 text that is no date",
         [](SaveState &s) { s.contractKind = 3; s.contractDateText = QStringLiteral("soon"); }, false, true, true, false, true},
        {"kind 4 ignores the contract date", [](SaveState &s) { s.contractKind = 4; }, true, true, true, true, true},
        {"kind 1 ignores the contract date", [](SaveState &s) { s.contractKind = 1; }, true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SaveState s = full;
        c.change(s);
        EXPECT_EQ(EntryForm::canSave(s), c.save) << c.what;
        const EntryForm::SaveMarks m = EntryForm::saveMarks(s);
        EXPECT_EQ(m.company, c.company) << c.what;
        EXPECT_EQ(m.reference, c.reference) << c.what;
        EXPECT_EQ(m.date, c.date) << c.what;
        EXPECT_EQ(m.file, c.file) << c.what;
    }
    const EntryForm::SaveMarks empty = EntryForm::saveMarks(SaveState{});
    EXPECT_FALSE(empty.company || empty.reference || empty.date || empty.file);
}

TEST(EntryForm, BubbleOutline)
{
    const QList<QPoint> design = EntryForm::bubblePolygon(380, 160);
    ASSERT_EQ(design.size(), 27);
    EXPECT_EQ(design.first(), QPoint(6, 14));
    EXPECT_EQ(design[6], QPoint(364, 6));   // body to x 372
    EXPECT_EQ(design[18], QPoint(62, 143)); // the tail leaves the bottom edge
    EXPECT_EQ(design[19], QPoint(42, 155)); // and ends 20 left, 12 below
    EXPECT_EQ(design[20], QPoint(44, 143));
    EXPECT_EQ(design.last(), QPoint(6, 135));

    // Too small a canvas: minimum body, tail at 39.
    const QList<QPoint> small = EntryForm::bubblePolygon(60, 50);
    EXPECT_EQ(small[11], QPoint(66, 14));
    EXPECT_EQ(small[18], QPoint(6 + 8 + 39, 56));
}

TEST(EntryForm, LineBreaksBecomeBlanks)
{
    EXPECT_EQ(EntryForm::cleanField(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(EntryForm::cleanField(QStringLiteral(" 50% l'\"x\"_ ")), QStringLiteral(" 50% l'\"x\"_ "));
    EXPECT_EQ(EntryForm::cleanField(QStringLiteral("\n")), QStringLiteral(" "));
}

TEST(EntryForm, WarrantyCaptionAndMenu)
{
    using Span = EntryForm::WarrantySpan;
    struct Case { const char *text; Span::Unit unit; int count; };
    const Case cases[] = {
        {"0", Span::Undetermined, 0}, {"", Span::Undetermined, 0}, {"abc", Span::Undetermined, 0},
        {"1", Span::Months, 1},       {"12", Span::Months, 12},     {"18", Span::Months, 18},
        {"24", Span::Years, 2},       {"36", Span::Years, 3},       {"240", Span::Years, 20},
        {"30", Span::Months, 30},     {"-24", Span::Months, -24},   {"7.9", Span::Months, 7},
        {" 36 months", Span::Years, 3}, {"0.5", Span::Undetermined, 0},
    };
    for (const Case &c : cases) {
        const Span s = EntryForm::warrantySpan(QString::fromUtf8(c.text));
        EXPECT_EQ(s.unit, c.unit) << c.text;
        EXPECT_EQ(s.count, c.count) << c.text;
    }

    const QList<int> rows = EntryForm::warrantyMenuMonths();
    ASSERT_EQ(rows.size(), 26);
    EXPECT_EQ(rows.first(), 0);
    EXPECT_EQ(rows[12], 12);
    EXPECT_EQ(rows[13], 18);
    EXPECT_EQ(rows[14], -1);
    EXPECT_EQ(rows[15], 24);
    EXPECT_EQ(rows[23], 120);
    EXPECT_EQ(rows.last(), 240);
}

TEST(EntryForm, AmountKeys)
{
    struct Case { const char *text; int start, length; const char *key; bool taken, beep; const char *after; int caret; };
    const Case cases[] = {
        {"12.50", 5, 0, "-", true, false, "-12.50", 6},
        {"-12.50", 6, 0, "-", true, false, "12.50", 5},
        {"-12", 0, 0, "+", true, false, "12", 0},
        {"12", 1, 0, "+", true, false, "12", 1},
        {"12", 0, 2, "-", true, false, "-", 1},
        // The selection took the sign with it: nothing more goes.
        {"-12", 0, 3, "-", true, false, "", 0},
        {"-12", 0, 1, "+", true, false, "12", 0},
        {"12", 2, 0, "a", true, true, "12", 2},
        {"12", 2, 0, "/", true, true, "12", 2},
        {"12", 2, 0, "\x1e", true, true, "12", 2}, // up arrow
        {"12", 2, 0, "7", false, false, "", 0},
        {"12", 2, 0, ",", false, false, "", 0},
        {"12", 2, 0, "'", false, false, "", 0},
        {"12", 2, 0, "\x7f", false, false, "", 0},
        {"12", 2, 0, "\x08", false, false, "", 0},
        {"12", 2, 0, "\x1c", false, false, "", 0},
    };
    for (const Case &c : cases) {
        const EntryForm::AmountKey k =
            EntryForm::amountKey(QString::fromUtf8(c.text), c.start, c.length, QString::fromLatin1(c.key));
        const std::string what = std::string(c.text) + " key " + std::to_string(int(c.key[0]));
        EXPECT_EQ(k.taken, c.taken) << what;
        EXPECT_EQ(k.beep, c.beep) << what;
        if (c.taken) {
            EXPECT_EQ(k.text, QString::fromUtf8(c.after)) << what;
            EXPECT_EQ(k.caret, c.caret) << what;
        }
    }
}
