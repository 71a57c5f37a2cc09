// The preview pane's data sheet: its text for a document, the file row and
// reading the text back into rows.

#include "viewer/PreviewSheet.h"

#include "texts/SharedTexts.h"

#include <gtest/gtest.h>

#include <cmath>

using PreviewSheet::Row;

namespace {

PreviewSheet::Input fullInput()
{
    PreviewSheet::Input in;
    in.cells[0] = QStringLiteral("B1");
    in.cells[1] = QStringLiteral("Acme");
    in.cells[3] = QStringLiteral("Energy");
    in.cells[4] = QStringLiteral("01/02/2024");
    in.cells[5] = QStringLiteral("03/04/2024");
    in.cells[6] = QStringLiteral("12,50");
    in.cells[7] = QStringLiteral("05/06/2026");
    in.cells[8] = QStringLiteral("07/08/2025");
    in.cells[12] = QStringLiteral("EUR");
    in.recordRead = true;
    in.saveDate = QStringLiteral("2024-02-01 10:11");
    in.tags = QStringLiteral("home</tags>car</tags>tax");
    in.detail = QStringLiteral("line one\nline two");
    in.hasBook = true;
    in.bookName = QStringLiteral("Bills");
    in.categoryCaption = QStringLiteral("Kind");
    in.dateCaption = QStringLiteral("When");
    in.date2Caption = QStringLiteral("Until");
    in.fileText = QStringLiteral("a.pdf");
    return in;
}

QStringList labels(const QString &text)
{
    QStringList out;
    for (const Row &row : PreviewSheet::parse(text))
        out << row.label;
    return out;
}

} // namespace

TEST(PreviewSheet, FullSheetHasEveryRowInItsOrder)
{
    const QString text = PreviewSheet::build(fullInput());
    EXPECT_TRUE(text.endsWith(QStringLiteral("</EndOfLine>")));
    const QList<Row> rows = PreviewSheet::parse(text);
    const QList<Row> expected = {
        {Languages::Cons_LastChange(), QStringLiteral("2024-02-01 10:11")},
        {Languages::Cons_Folder(), QStringLiteral("Bills")},
        {QStringLiteral("Kind"), QStringLiteral("Energy")},
        {Languages::Cons_Tags(), QStringLiteral("home, car, tax")},
        {QStringLiteral("When"), QStringLiteral("01/02/2024")},
        {QStringLiteral("Until"), QStringLiteral("03/04/2024")},
        {Languages::Cons_Amount(), QStringLiteral("EUR  12,50")},
        {Languages::Cons_WarrantyEnd(), QStringLiteral("05/06/2026")},
        {Languages::Cons_Contract(), QStringLiteral("07/08/2025")},
        {Languages::Cons_Detail(), QStringLiteral("line one\nline two")},
        {Languages::Cons_File(), QStringLiteral("a.pdf")},
    };
    EXPECT_EQ(rows, expected);
}

TEST(PreviewSheet, RowsLeftOutWhenTheirConditionFails)
{
    PreviewSheet::Input in = fullInput();
    in.recordRead = false;          // no last change, tags or detail
    in.hasBook = false;             // no book row
    in.cells[3].clear();            // no category
    in.cells[4].clear();            // date row stays, empty
    in.cells[5].clear();            // no second date
    in.cells[6].clear();
    in.cells[12].clear();           // amount row stays: two blanks
    in.cells[7] = QStringLiteral("  ");   // blanks only: no warranty
    in.cells[8] = QStringLiteral(" ");    // nor contract
    const QList<Row> rows = PreviewSheet::parse(PreviewSheet::build(in));
    const QList<Row> expected = {
        {QStringLiteral("When"), QString()},
        {Languages::Cons_Amount(), QStringLiteral("  ")},
        {Languages::Cons_File(), QStringLiteral("a.pdf")},
    };
    EXPECT_EQ(rows, expected);

    // A warranty cell with blanks around it is kept as it stands.
    in = fullInput();
    in.cells[7] = QStringLiteral(" 05/06/2026 ");
    EXPECT_TRUE(labels(PreviewSheet::build(in)).contains(Languages::Cons_WarrantyEnd()));
    EXPECT_TRUE(PreviewSheet::build(in).contains(QStringLiteral("</sep> 05/06/2026 </EndOfLine>")));
}

TEST(PreviewSheet, FileText)
{
    const QString noFile = QLatin1Char('<') + Languages::Cons_NoFile() + QLatin1Char('>');
    struct Case {
        bool failed;
        QStringList names;
        QString expected;
    } cases[] = {
        {true, {QStringLiteral("a.pdf")}, noFile},
        {false, {}, noFile},
        {false, {QStringLiteral("a.pdf"), QStringLiteral("b.jpg")}, QStringLiteral("a.pdf\nb.jpg")},
        {false, {QStringLiteral("a.pdf"), QString()}, QStringLiteral("a.pdf\n")},
        {false, {QString(), QStringLiteral("b.jpg")}, QStringLiteral("b.jpg")},
        {false, {QString()}, QStringLiteral("< 1 ") + Languages::Cons_Document() + QLatin1Char('>')},
        {false, {QString(), QString(), QString()}, QStringLiteral("< 3 ") + Languages::Cons_Documents() + QLatin1Char('>')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreviewSheet::fileText(c.failed, c.names), c.expected) << c.names.join(QLatin1Char('|')).toStdString();
}

TEST(PreviewSheet, ParserCases)
{
    struct Case {
        QString text;
        QList<Row> expected;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("A</sep>1</EndOfLine>B</sep>2</EndOfLine>"), {{"A", "1"}, {"B", "2"}}},
        {QStringLiteral("A</sep>1"), {{"A", "1"}}},                         // final row without its end
        {QStringLiteral("Label only</EndOfLine>"), {{"Label only", ""}}},
        {QStringLiteral("A</sep>1</sep>hidden</EndOfLine>"), {{"A", "1"}}},  // after a second separator
        {QStringLiteral("A</sep>1</EndOfLine></EndOfLine>B</sep>2</EndOfLine>"), {{"A", "1"}, {"", ""}, {"B", "2"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreviewSheet::parse(c.text), c.expected) << c.text.toStdString();
}

namespace {

// Plain measures: a character is half the text size wide, a line is the
// text size high; lines break at "\n" and wrap by whole characters.
PreviewSheet::Measure plainMeasure()
{
    PreviewSheet::Measure m;
    m.width = [](const QString &text, double size, bool) { return text.size() * size * 0.5; };
    m.height = [](const QString &text, double size, bool, int wrapWidth) {
        double lines = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines += std::max(1.0, std::ceil(line.size() * size * 0.5 / std::max(1, wrapWidth)));
        return lines * size;
    };
    return m;
}

PreviewSheet::Sheet place(int width, const QString &detail, int scrollPos = 0, bool icon = false)
{
    return PreviewSheet::placeSheet(width, scrollPos, icon, QStringLiteral("Details"), QStringLiteral("Acme"),
                                    QStringLiteral("R-1"), PreviewSheet::parse(detail), plainMeasure());
}

} // namespace

TEST(PreviewSheet, TextSizesFollowTheWidthUpTo512)
{
    const QString one = QStringLiteral("Tags</sep>a</EndOfLine>");
    struct Case {
        int width;
        double heading, title, reference, label, value;
    } cases[] = {{256, 11, 18, 14, 10, 11}, {512, 22, 36, 28, 20, 22}, {900, 22, 36, 28, 20, 22}};
    for (const Case &c : cases) {
        const PreviewSheet::Sheet s = place(c.width, one);
        ASSERT_EQ(s.rows.size(), 1);
        EXPECT_DOUBLE_EQ(s.heading.size, c.heading) << c.width;
        EXPECT_DOUBLE_EQ(s.title.size, c.title) << c.width;
        EXPECT_DOUBLE_EQ(s.reference.size, c.reference) << c.width;
        EXPECT_DOUBLE_EQ(s.rows[0].label.size, c.label) << c.width;
        EXPECT_DOUBLE_EQ(s.rows[0].value.size, c.value) << c.width;
    }
}

TEST(PreviewSheet, HeadingTitleAndRowsArePlacedByBaseline)
{
    const QString text = QStringLiteral("Tags</sep>a, b</EndOfLine>"
                                        "Detail</sep>one\ntwo</EndOfLine>"
                                        "Alone</EndOfLine>");
    PreviewSheet::Sheet s = place(512, text);
    EXPECT_EQ(s.heading.baseline, 24);
    EXPECT_EQ(s.heading.wrapWidth, 502);
    EXPECT_EQ(s.ruleY, 26);
    EXPECT_EQ(s.ruleRight, 507);
    EXPECT_EQ(s.title.baseline, 24 + 22 + 24);
    EXPECT_EQ(s.reference.baseline, 70 + 36 + 4);
    ASSERT_EQ(s.rows.size(), 3);

    // A short value stays on its label's line.
    const PreviewSheet::PlacedRow &tags = s.rows[0];
    EXPECT_EQ(tags.baseline, 110 + 28 + 10);
    EXPECT_EQ(tags.boxTop, 148 - 20 + 2);
    EXPECT_EQ(tags.boxHeight, 22);
    EXPECT_EQ(tags.boxWidth, 40 + 10);
    EXPECT_TRUE(tags.valueBeside);
    EXPECT_EQ(tags.value.x, 4 * 11 + 22);   // the label measured in the value's size
    EXPECT_EQ(tags.value.baseline, 149);
    EXPECT_EQ(tags.value.wrapWidth, 512 - 66 - 5);

    // A value with a line break goes under its label.
    const PreviewSheet::PlacedRow &detail = s.rows[1];
    EXPECT_EQ(detail.baseline, 148 + 10 + 22);
    EXPECT_FALSE(detail.valueBeside);
    EXPECT_EQ(detail.value.x, 8);
    EXPECT_EQ(detail.value.baseline, 180 + 4 + 22);
    EXPECT_EQ(detail.value.wrapWidth, 496);

    // A row without separator is a label alone; the sheet ends after it.
    const PreviewSheet::PlacedRow &alone = s.rows[2];
    EXPECT_EQ(alone.baseline, 206 + 6 + 44);
    EXPECT_EQ(alone.label.text, QStringLiteral("Alone"));
    EXPECT_TRUE(alone.value.text.isEmpty());
    EXPECT_EQ(s.scrollHeight, 256 + 10 + 22);

    // Scrolled, everything moves together and the content keeps its height.
    const PreviewSheet::Sheet scrolled = place(512, text, -40, true);
    EXPECT_EQ(scrolled.heading.baseline, -16);
    EXPECT_EQ(scrolled.iconTop, -34);
    EXPECT_EQ(scrolled.iconLeft, 483);
    EXPECT_EQ(scrolled.ruleRight, 480);
    EXPECT_EQ(scrolled.rows[2].baseline, alone.baseline - 40);
    EXPECT_EQ(scrolled.scrollHeight, s.scrollHeight);
}

TEST(PreviewSheet, NarrowPanesLongLabelsAndNoRows)
{
    // The same row that fits beside its label on a wide pane goes under it
    // once label and value reach W - 40.
    const QString row = QStringLiteral("Reference</sep>Invoice 2024 for the whole house</EndOfLine>");
    EXPECT_TRUE(place(512, row).rows[0].valueBeside);
    EXPECT_FALSE(place(200, row).rows[0].valueBeside);

    // A label wider than the pane gets a box as wide as the pane.
    const PreviewSheet::Sheet wide = place(200, QString(60, QLatin1Char('x')) + QStringLiteral("</sep>v"));
    EXPECT_EQ(wide.rows[0].boxWidth, 200);

    // No rows: the content ends at the first row's baseline.
    const PreviewSheet::Sheet empty = place(512, QString(), -10);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.scrollHeight, 148);
}
