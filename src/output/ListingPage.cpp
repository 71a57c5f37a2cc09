/*
 * Turns the rows of the document list into one HTML string and, as a separate step, saves such a
 * string to a file. criteria() and databaseName() prepare texts that the caller puts into a Page
 * with the document rows; html() then writes heading, table and rows, and calls totals() for the
 * rows at the foot. No function keeps anything between calls. A cancelled html() returns no text,
 * so there is nothing to hand to writeFile().
 */
#include "output/ListingPage.h"

#include "doclist/ContractState.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QSaveFile>

namespace ListingPage {

namespace {

// For text between tags: toHtmlEscaped() replaces <, >, & and the double quote, so a company named
// "A<B" cannot open a tag. A single quote stays as it is, so the result does not suit a
// single-quoted attribute.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

bool isGroupRow(const SourceRow &row)
{
    return row.kind == u"TR" || row.menu == u"FL" || row.menu == u"NEW";
}

} // namespace

// One pass that relies on the order of the rows: a group's row must come before its members.
// "Books" (menu "FL"), then "Taxes" (mark "1"), then "2024" (mark "2") and the search " rent "
// give "Books / Taxes / 2024 / 'rent'".
QString criteria(const QList<SourceRow> &rows, const QString &searchText)
{
    QString group;
    QString text;
    for (const SourceRow &row : rows) {
        const bool isGroup = isGroupRow(row);
        if (isGroup)
            group = row.caption;
        // The chosen row assigns the text instead of adding to it, so a row marked "2" counts only
        // when it comes after the chosen one.
        if (row.mark == u"1")
            text = isGroup ? row.caption : group + QStringLiteral(" / ") + row.caption;
        else if (row.mark == u"2")
            text += QStringLiteral(" / ") + row.caption;
    }
    const QString search = searchText.trimmed();
    if (!search.isEmpty())
        text += QStringLiteral(" / '") + search + QLatin1Char('\'');
    return text;
}

QString databaseName(const QString &lastOpenDB)
{
    // Cuts at the first match, case-sensitively: "House.vellumrydb" gives "House", and a name
    // without the suffix is kept whole.
    const qsizetype at = lastOpenDB.indexOf(QLatin1String(".vellumrydb"));
    return at < 0 ? lastOpenDB : lastOpenDB.left(at);
}

QList<Total> totals(const QList<DocumentRow> &rows, const std::function<KtAmount(const QString &)> &parse)
{
    QList<Total> out;
    for (const DocumentRow &row : rows) {
        // An empty amount is never parsed; it adds nothing to the sum, yet its row still counts.
        const KtAmount amount = row.amount.isEmpty() ? KtAmount() : parse(row.amount);
        // Currencies are compared as exact text, so rows without a currency share a total of their
        // own. The search is linear, which suits the few currencies of a list.
        auto it = std::find_if(out.begin(), out.end(), [&](const Total &t) { return t.currency == row.currency; });
        if (it == out.end()) {
            out.append(Total{row.currency, amount, 1});
        } else {
            it->sum += amount;
            ++it->count;
        }
    }
    return out;
}

std::optional<QString> html(const Page &page, const std::function<bool()> &cancelled)
{
    QString out;
    const auto line = [&out](const QString &text) {
        out += text;
        out += QLatin1Char('\n');
    };
    const QString six = QStringLiteral("      ");
    line(six + QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
    line(six + QStringLiteral("<html>"));
    line(six + QStringLiteral("<head>"));
    line(six + QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"));
    line(six + QStringLiteral("<title>Tervox Vellumry listing</title>"));
    line(six + QStringLiteral("<style>"));
    line(six + QStringLiteral("table {border-collapse: collapse;width: 100%;}"));
    line(six + QStringLiteral("td, th {border: 1px solid #dddddd;text-align: left;padding: 8px;}"));
    line(six + QStringLiteral("tr {border-bottom: 1px solid #ddd;}"));
    // The seventh column is the amount; the rule has to move with it when columns are added or
    // reordered.
    line(six + QStringLiteral("td:nth-child(7) {background-color: rgb(242,242,242);}"));
    line(six + QStringLiteral("th {background-color:  rgb(232,232,232);}"));
    line(six + QStringLiteral("tr:hover {background-color: rgb(242,242,242);}"));
    line(six + QStringLiteral("</style>"));
    line(six + QStringLiteral("</head>"));
    line(six + QStringLiteral("<body style=\"font-family: arial, sans-serif;\">"));
    line(six + QStringLiteral("<h2>Tervox Vellumry :  ") + esc(page.databaseName) + QStringLiteral("</h2>"));
    line(six + QStringLiteral("<p>") + esc(Languages::Cons_PrintCriteria()) + QLatin1Char(' ') + esc(page.criteria)
         + QStringLiteral("</p>"));
    line(six + QStringLiteral("<p>") + esc(Languages::Cons_PrintedOn()) + QLatin1Char(' ') + esc(page.date)
         + QStringLiteral(" - ") + esc(page.time) + QStringLiteral("</p>"));
    line(six + QStringLiteral("<table>"));
    line(six + QStringLiteral("<tr>"));
    // Seven captions here and three headers below make ten columns. The document rows and the
    // total rows must each write ten cells in the same order.
    for (const QString &caption : {page.company, page.reference, page.category, Languages::Cons_Tags(), page.dateCaption,
                                   page.date2Caption, Languages::Cons_Amount()})
        line(six + QStringLiteral("<th>") + esc(caption) + QStringLiteral("</th>"));
    line(six + QStringLiteral("<th></th>"));
    line(six + QStringLiteral("<th>") + esc(Languages::Cons_WarrantyEnd()) + QStringLiteral("</th>"));
    line(six + QStringLiteral("<th>") + esc(Languages::Cons_Contracts()) + QStringLiteral("</th>"));
    line(six + QStringLiteral("</tr>"));

    const auto cell = [&](const QString &text) { line(six + QStringLiteral("<td>") + esc(text) + QStringLiteral("</td>")); };
    for (const DocumentRow &row : page.rows) {
        // An empty function means the page cannot be cancelled; calling it unchecked would throw.
        if (cancelled && cancelled())
            return std::nullopt;
        line(QStringLiteral("     <tr>"));
        cell(row.company);
        cell(row.reference);
        cell(row.category);
        cell(row.tags);
        cell(row.date);
        cell(row.date2);
        line(six + QStringLiteral("<td style=\"text-align: right;\">") + esc(row.amount) + QStringLiteral("</td>"));
        cell(row.currency);
        cell(row.warrantyEnd);
        // The page shows the state worked out from date and kind, not the two cells themselves.
        cell(ContractState(row.contractDate, row.contractKind));
        line(QStringLiteral("    </tr>"));
    }

    // Sums are made from the amounts as displayed, parsed back from their text.
    const QList<Total> sums = totals(page.rows, [](const QString &text) { return KtFormat::KtFormat(text); });
    for (const Total &total : sums) {
        const QString found = Languages::replaceFirst(
            total.count > 1 ? Languages::Cons_Founds() : Languages::Cons_Found(), QStringLiteral("$$"),
            QString::number(total.count));
        line(QStringLiteral("     <tr style=\"background-color:  rgb(232,232,232);\">"));
        line(six + QStringLiteral("<td><b>") + esc(found) + QStringLiteral("</b></td>"));
        // The count fills column 1 and these five cells columns 2 to 6, so that the sum lands
        // under the amounts in column 7.
        for (int i = 0; i < 5; ++i)
            line(six + QStringLiteral("<td></td>"));
        line(six + QStringLiteral("<td style=\"text-align: right;\"><b>") + esc(KtFormat::KtFormat(total.sum, false))
             + QStringLiteral("</b></td>"));
        line(six + QStringLiteral("<td><b>") + esc(total.currency) + QStringLiteral("</b></td>"));
        line(six + QStringLiteral("<td></td>"));
        line(six + QStringLiteral("<td></td>"));
        line(QStringLiteral("    </tr>"));
    }
    line(QStringLiteral("</table>"));
    line(QStringLiteral("</body>"));
    line(QStringLiteral("</html>"));
    return out;
}

bool writeFile(const QString &path, const QString &html, QString *error)
{
    QSaveFile out(path);
    const QByteArray bytes = html.toUtf8();
    // The order matters: commit() puts the new file in place of the old one only after every byte
    // was taken. On an earlier failure the QSaveFile goes out of scope uncommitted and the old
    // page stays.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

} // namespace ListingPage
