// The preview pane's data sheet: its text for a document, the file row and
// reading the text back into rows.

#include "viewer/PreviewSheet.h"

#include "texts/SharedTexts.h"

#include <gtest/gtest.h>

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
