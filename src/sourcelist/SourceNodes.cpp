/*
 * Makes the source list's rows out of captions, kinds and SQL conditions, without touching the
 * model or the database. topRows gives the fixed frame around the books, and the child functions
 * give what goes below a folder from values the caller has already read. Rows take their
 * conditions from the condition functions or from fixed SQL text, with each outside value bound to
 * a "?". Date conditions leave out the trash test because they are only ever joined to a filter
 * row's condition.
 */
#include "sourcelist/SourceNodes.h"

#include "store/StoreSchema.h"
#include "tags/TagRows.h"
#include "texts/SharedTexts.h"

#include <algorithm>

namespace SourceNodes {

namespace {

// The mark and the count are left as a new SourceRow has them; only topRows sets a mark, on the
// all-dates row.
SourceRow makeRow(const QString &caption, const QString &kind, const SqlFilter &condition = SqlFilter(),
                  const QString &menu = QString())
{
    SourceRow r;
    r.cells[SourceRow::Caption] = caption;
    r.cells[SourceRow::NodeKind] = kind;
    r.cells[SourceRow::MenuKind] = menu;
    r.setCondition(condition);
    return r;
}

QString sqlDate(const QDate &d)
{
    // Year first with padded parts, so that comparing such texts also compares the dates.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool same(const QString &a, QLatin1StringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isDateKind(const QString &kind)
{
    return same(kind, AllDates) || same(kind, Period) || same(kind, Year);
}

bool isHeadingKind(const QString &kind)
{
    return same(kind, Spacer) || same(kind, Heading);
}

SqlFilter allDataCondition()
{
    // A document without a book code (NULL) is among all documents too.
    return {StoreSchema::notInTrashAnd(QStringLiteral("Typ IS NOT 'XX'")), {}};
}

SqlFilter bookCondition(const QString &code)
{
    return {StoreSchema::notInTrashAnd(QStringLiteral("Typ=?")), {code}};
}

SqlFilter bookValueCondition(const QString &code, int option, const QString &value)
{
    // A column name cannot be bound to a "?", so it comes from this fixed list. The clamp keeps
    // the index inside it: option 0 reads as 1, and 5 as 3.
    static const char *const columns[] = {"Name", "Info", "Category"};
    const int at = std::clamp(option, 1, 3) - 1;
    return {StoreSchema::notInTrashAnd(QStringLiteral("Typ=? AND ") + QLatin1String(columns[at]) + QStringLiteral("=?")),
            {code, value}, QLatin1String(columns[at])};
}

SqlFilter categoryCondition(const QString &category)
{
    return {StoreSchema::notInTrashAnd(QStringLiteral("Category=?")), {category}, QStringLiteral("Category")};
}

SqlFilter tagCondition(const QString &tag)
{
    // Taken from the tag's own row, so that it cannot differ from the condition that tagChildren
    // gives the same tag.
    return TagRows::tagRow(tag).condition();
}

SqlFilter yearCondition(const QString &year)
{
    // strftime returns text, so the year is bound as text; SQLite would not find it equal to a
    // bound integer.
    return {QStringLiteral("strftime('%Y',ItemDate)=?"), {year}, QStringLiteral("strftime('%Y',ItemDate)")};
}

SqlFilter sinceCondition(const QDate &date)
{
    // There is no upper end, so the last-month row also takes in this month and any later date.
    return {QStringLiteral("ItemDate>=?"), {sqlDate(date)}};
}

DateRows dateRows(const QDate &today)
{
    DateRows d;
    d.year = today.year();
    d.twelveMonths = today.addYears(-1);
    // For 10 January 2025 this gives 1 January 2025, the last month starts on 1 December 2024, and
    // the twelve months on 10 January 2024.
    d.thisMonth = QDate(today.year(), today.month(), 1);
    d.lastMonth = d.thisMonth.addMonths(-1);
    return d;
}

QList<TopRow> topRows(const QList<BookRow> &books, const QDate &today)
{
    QList<TopRow> rows;
    auto add = [&rows](const SourceRow &r, bool folder = false) { rows.append({r, folder}); };
    add(makeRow(Languages::Cons_Database(), Heading));
    // Must stay the second row, because SourceMarks::markAgain falls back on row 1.
    add(makeRow(Languages::Cons_AllData(), AllData, allDataCondition(), AddBookMenu));
    for (const BookRow &b : books)
        add(makeRow(b.caption, b.code, bookCondition(b.code), BookMenu), b.folder);
    // In SQL a NULL compared with '' is not true, so documents with a NULL category drop out along
    // with the empty ones. The tags row works the same way.
    add(makeRow(Languages::Cons_Categories(), Categories, {StoreSchema::notInTrashAnd(QStringLiteral("Category<>''")), {}},
                AddBookMenu),
        true);
    add(makeRow(Languages::Cons_Tags(), Tags, {StoreSchema::notInTrashAnd(QStringLiteral("Tags<>''")), {}}, AddBookMenu), true);
    add(makeRow(Languages::Cons_IsWarranties(), Warranties, {StoreSchema::notInTrashAnd(QStringLiteral("Warranty")), {}},
                AddBookMenu),
        true);
    add(makeRow(Languages::Cons_Contracts(), Contracts, {StoreSchema::notInTrashAnd(QStringLiteral("ContractTyp>0")), {}},
                AddBookMenu),
        true);
    // This condition asks for the trash itself, so it does without notInTrashAnd, unlike the other
    // document rows.
    add(makeRow(Languages::Cons_Trash(), Trash, {QStringLiteral("ToDel"), {}}));
    add(makeRow(QString(), Spacer));
    add(makeRow(Languages::Cons_TimeLimit(), Spacer));
    SourceRow allDates = makeRow(Languages::Cons_AllTime(), AllDates);
    // The all-dates row has an empty condition, so a new list starts with no limit in time.
    allDates.cells[SourceRow::FilterMark] = QStringLiteral("2");
    add(allDates);
    const DateRows d = dateRows(today);
    const QString year = QString::number(d.year);
    add(makeRow(Languages::Cons_ActualYear() + QLatin1Char(' ') + year, Period, yearCondition(year)), true);
    add(makeRow(Languages::Cons_TwelveMonth(), Period, sinceCondition(d.twelveMonths)));
    add(makeRow(Languages::Cons_LastMonth(), Period, sinceCondition(d.lastMonth)));
    add(makeRow(Languages::Cons_ActualMonth(), Period, sinceCondition(d.thisMonth)));
    return rows;
}

QList<SourceRow> bookChildren(const QString &code, int option, const QStringList &values)
{
    QList<SourceRow> rows;
    // Checked here because bookValueCondition would clamp an ungrouped book's option 0 to 1 and
    // filter by company.
    if (option < 1 || option > 3)
        return rows;
    for (const QString &v : values) {
        // A document without a company or reference is listed under the book
        // itself; it hides none of the others.
        if (v.isEmpty())
            continue;
        // The child carries the book's code as its kind but no menu kind, which is how other code
        // tells it from the book's own row.
        rows << makeRow(v, code, bookValueCondition(code, option, v));
    }
    return rows;
}

QList<SourceRow> categoryChildren(const QStringList &categories)
{
    QList<SourceRow> rows;
    for (const QString &c : categories) {
        if (!c.isEmpty())
            rows << makeRow(c, Category, categoryCondition(c));
    }
    return rows;
}

QList<SourceRow> tagChildren(const QStringList &tags)
{
    QList<SourceRow> rows;
    for (const QString &t : tags)
        rows << TagRows::tagRow(t);
    return rows;
}

QList<SourceRow> warrantyChildren()
{
    // The two conditions share no document. A warranty ending today still counts as running, and a
    // WarrantyTime of 0 runs whatever its date. SQLite works out date('now') in UTC each time the
    // query runs.
    return {makeRow(Languages::Cons_IsInWarranty(), InWarranty,
                    {StoreSchema::notInTrashAnd(QStringLiteral("Warranty AND (WRDate>=date('now') OR WarrantyTime=0)")), {}}),
            makeRow(Languages::Cons_IsNoWarranty(), WarrantyEnded,
                    {StoreSchema::notInTrashAnd(QStringLiteral("Warranty AND (WRDate<date('now') AND WarrantyTime<>0)")), {}})};
}

QList<SourceRow> contractChildren()
{
    const QString captions[] = {Languages::Cons_Ongoing(), Languages::Cons_OngoingUntil(), Languages::Cons_ToCancel(),
                                Languages::Cons_Expired()};
    QList<SourceRow> rows;
    for (int kind = 1; kind <= 4; ++kind) {
        // The number serves three ends: it picks the caption, forms the kind and is the
        // ContractTyp sought. Kind 3 gives "CNT3", whose last digit SourceTargets::entryFill reads
        // back, so captions and numbers must stay in step.
        rows << makeRow(captions[kind - 1], QStringLiteral("CNT%1").arg(kind),
                        {StoreSchema::notInTrashAnd(QStringLiteral("ContractTyp=?")), {kind}});
    }
    return rows;
}

QList<SourceRow> yearChildren(const QStringList &years, int currentYear)
{
    QList<SourceRow> rows;
    // Relies on the newest year coming first: an empty first text means that no date follows.
    if (years.isEmpty() || years.first().isEmpty())
        return rows;
    for (const QString &y : years) {
        // The current year has its own folder row in topRows. With 2025, 2024 and 2023 in 2025,
        // two rows remain.
        if (!y.isEmpty() && y.toInt() == currentYear)
            continue;
        rows << makeRow(Languages::Cons_OnlyYear() + QLatin1Char(' ') + y, Year, yearCondition(y));
    }
    return rows;
}

} // namespace SourceNodes
