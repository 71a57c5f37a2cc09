/*
 * Turns a document's data into one marked-up text and that text into places for painting. build
 * writes the rows, with the file row's value coming from fileText; parse splits the text again;
 * placeSheet goes down the canvas with a running baseline y, moved on by the measured height of
 * each text. Fonts come in only through Measure, so the functions given must measure as the
 * painting draws.
 */
#include "viewer/PreviewSheet.h"

#include "texts/SharedTexts.h"

#include <algorithm>

namespace PreviewSheet {

QList<Row> parse(const QString &text)
{
    QStringList fields = text.split(RowEnd);
    // Every row ends with the mark, so splitting leaves an empty field behind the last one. An
    // empty text is a single empty field and gives no rows.
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    QList<Row> rows;
    for (const QString &field : fields) {
        const QStringList parts = field.split(Separator);
        rows.append({parts.value(0), parts.value(1)});
    }
    return rows;
}

QString build(const Input &in, const QString &language)
{
    QString out;
    const auto row = [&out](const QString &label, const QString &value) {
        out += label + Separator + value + RowEnd;
    };
    if (in.recordRead && !in.saveDate.isEmpty())
        row(Languages::Cons_LastChange(language), in.saveDate);
    if (in.hasBook)
        row(Languages::Cons_Folder(language), in.bookName);
    if (!in.cells[3].isEmpty())
        row(in.categoryCaption, in.cells[3]);
    // Tags stored as a</tags>b are shown as "a, b".
    if (in.recordRead && !in.tags.isEmpty())
        row(Languages::Cons_Tags(language), in.tags.split(QStringLiteral("</tags>")).join(QStringLiteral(", ")));
    // This row, the amount and the file row are written even when their values are empty.
    row(in.dateCaption, in.cells[4]);
    if (!in.cells[5].isEmpty())
        row(in.date2Caption, in.cells[5]);
    row(Languages::Cons_Amount(language), in.cells[12] + QStringLiteral("  ") + in.cells[6]);
    // A cell of blanks alone counts as empty, but a value that is shown keeps its blanks.
    if (!in.cells[7].trimmed().isEmpty())
        row(Languages::Cons_WarrantyEnd(language), in.cells[7]);
    if (!in.cells[8].trimmed().isEmpty())
        row(Languages::Cons_Contract(language), in.cells[8]);
    if (in.recordRead && !in.detail.isEmpty())
        row(Languages::Cons_Detail(language), in.detail);
    row(Languages::Cons_File(language), in.fileText);
    return out;
}

QString fileText(bool failed, const QStringList &names, const QString &language)
{
    if (failed || names.isEmpty())
        return QLatin1Char('<') + Languages::Cons_NoFile(language) + QLatin1Char('>');
    QString text;
    for (const QString &name : names) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += name;
    }
    // Still empty here only when all the names are empty; the pages are then counted instead of
    // named.
    if (!text.isEmpty())
        return text;
    if (names.size() == 1)
        return QStringLiteral("< 1 ") + Languages::Cons_Document(language) + QLatin1Char('>');
    return QStringLiteral("< ") + QString::number(names.size()) + QLatin1Char(' ') + Languages::Cons_Documents(language)
           + QLatin1Char('>');
}

double textScale(int width)
{
    // A width of 256 halves the text sizes; from 512 on they stay whole.
    return std::min(double(width) / 512.0, 1.0);
}

bool multiline(const QString &value)
{
    return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
}

Sheet placeSheet(int width, int scrollPos, bool hasIcon, const QString &heading, const QString &title,
                 const QString &reference, const QList<Row> &rows, const Measure &measure)
{
    const int W = width;
    const auto trunc = [](double v) { return int(v); };   // toward zero
    Sheet s;
    const double f = textScale(W);
    s.scale = f;

    // The offset is part of every y from here on: with scrollPos -100 the heading's baseline is at
    // -76.
    int y = scrollPos + 24;
    s.heading = {heading, 5, y, W - 10, 22 * f, true};
    s.hasIcon = hasIcon;
    // The icon is 24 wide, so it ends at W - 5, level with the right margin; the rule stops 3
    // pixels before it.
    s.iconLeft = W - 29;
    s.iconTop = y - 18;
    s.ruleY = y + 2;
    s.ruleRight = hasIcon ? W - 32 : W - 5;

    // The heading is drawn on one line but measured wrapped.
    y = trunc(y + measure.height(heading, 22 * f, true, W - 10)) + 24;
    s.title = {title, 5, y, W - 10, 36 * f, true};
    y = trunc(y + measure.height(title, 36 * f, true, W - 10)) + 4;
    s.reference = {reference, 5, y, W - 10, 28 * f, true};
    y = trunc(y + measure.height(reference, 28 * f, true, W - 10)) + 10;

    for (const Row &row : rows) {
        PlacedRow p;
        p.baseline = y;
        // The box is measured at the label's own size 20, while the steps to the value below
        // measure the label at the value's size 22.
        const int lw = trunc(measure.width(row.label, 20 * f, false));
        const int lh = trunc(measure.height(row.label, 20 * f, false, W - 10));
        p.boxTop = y - lh + 2;
        p.boxWidth = std::min(lw, W - 10) + 10;
        p.boxHeight = lh + 2;
        p.label = {row.label, 8, y, W - 16, 20 * f, false};
        // An empty value is one line: it stays beside its label.
        p.valueBeside = trunc(lw + measure.width(row.value, 22 * f, false)) < W - 40 && !multiline(row.value);
        // With W 400, a label of 100 and a value of 250 share the line (350 < 360); a value of 260
        // goes under.
        if (p.valueBeside) {
            // The label box ends at lw + 15, so a start 22 past the label's width keeps the value
            // clear of it.
            const int vx = trunc(measure.width(row.label, 22 * f, false) + 22);
            p.value = {row.value, vx, y + 1, W - vx - 5, 22 * f, false};
            y = trunc(y + 10 + measure.height(row.value, 22 * f, false, W - 16));
        } else {
            const int under = trunc(y + 4 + measure.height(row.label, 22 * f, false, W - 16));
            p.value = {row.value, 8, under, W - 16, 22 * f, false};
            y = trunc(under + 6 + measure.height(row.value, 22 * f, false, W - 16));
        }
        s.rows.append(p);
    }
    // Taking the offset out again leaves the same content height wherever the sheet is scrolled,
    // as the wheel's limit needs.
    s.scrollHeight = y - scrollPos;
    return s;
}

} // namespace PreviewSheet
