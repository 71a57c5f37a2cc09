#include "viewer/PreviewSheet.h"

#include "texts/SharedTexts.h"

namespace PreviewSheet {

QList<Row> parse(const QString &text)
{
    QStringList fields = text.split(RowEnd);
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
    if (in.recordRead && !in.tags.isEmpty())
        row(Languages::Cons_Tags(language), in.tags.split(QStringLiteral("</tags>")).join(QStringLiteral(", ")));
    row(in.dateCaption, in.cells[4]);
    if (!in.cells[5].isEmpty())
        row(in.date2Caption, in.cells[5]);
    row(Languages::Cons_Amount(language), in.cells[12] + QStringLiteral("  ") + in.cells[6]);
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
    if (!text.isEmpty())
        return text;
    if (names.size() == 1)
        return QStringLiteral("< 1 ") + Languages::Cons_Document(language) + QLatin1Char('>');
    return QStringLiteral("< ") + QString::number(names.size()) + QLatin1Char(' ') + Languages::Cons_Documents(language)
           + QLatin1Char('>');
}

Layout layout(const QList<Row> &rows, int width, const std::function<int(const QString &, int)> &measure)
{
    Layout out;
    int y = 0;
    for (const Row &row : rows) {
        Placed placed{row.label, row.value, y, measure(row.label, width), measure(row.value, width)};
        y += placed.labelHeight + placed.valueHeight + 6;
        out.rows.append(placed);
    }
    out.height = y;
    return out;
}

} // namespace PreviewSheet
