#pragma once
// The rows of the source list: their node kinds, captions, conditions and
// menu kinds, the top level that a rebuild lays out and the child rows that
// the expansion of a folder adds.
//
// A row's condition is a whole SQL expression over Item with "?" for each
// value, the values kept beside it and bound when the document list or the
// counts run it (a date row's condition is ANDed with the filter row's). No
// value from the documents or the books ever becomes SQL text, so a company
// "L'Atelier", a tag "a%_b" or a crafted book code selects only itself.

#include "controls/SourceRow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace SourceNodes {

// ---- node kinds (column 1; book rows and their children hold the book code)
inline constexpr QLatin1StringView Heading{"GDBT"};   // database heading, row 0
inline constexpr QLatin1StringView AllData{"DB"};
inline constexpr QLatin1StringView Categories{"CAT"};
inline constexpr QLatin1StringView Category{"SCAT"};
inline constexpr QLatin1StringView Tags{"TAG"};
inline constexpr QLatin1StringView Tag{"STAG"};
inline constexpr QLatin1StringView Warranties{"IsW"};
inline constexpr QLatin1StringView InWarranty{"FLIW"};
inline constexpr QLatin1StringView WarrantyEnded{"FLNW"};
inline constexpr QLatin1StringView Contracts{"IsC"};
inline constexpr QLatin1StringView Trash{"TR"};
inline constexpr QLatin1StringView Spacer{"GT"};      // the spacer and the date heading
inline constexpr QLatin1StringView AllDates{"OT"};
inline constexpr QLatin1StringView Period{"OP"};      // current year (a folder) and the three periods
inline constexpr QLatin1StringView Year{"OF"};        // a year under the current year

// ---- menu kinds (column 6)
inline constexpr QLatin1StringView BookMenu{"FL"};
inline constexpr QLatin1StringView AddBookMenu{"NEW"};
inline constexpr QLatin1StringView TagMenu{"FTAG"};

// Texts compared as the source list compares them: without regard to case.
bool same(const QString &a, const QString &b);
bool same(const QString &a, QLatin1StringView b);
// "OT", "OP", "OF": rows that take the date mark "2".
bool isDateKind(const QString &kind);
// "GT", "GDBT": rows that take no mark.
bool isHeadingKind(const QString &kind);
// The "1" mark goes to every row that is neither.

// ---- conditions
SqlFilter allDataCondition();                          // documents outside the trash, book not "XX"
SqlFilter bookCondition(const QString &code);          // a book's documents outside the trash
// A book's documents of one company (option 1), reference (2) or category (3).
SqlFilter bookValueCondition(const QString &code, int option, const QString &value);
SqlFilter categoryCondition(const QString &category);
// The documents outside the trash that hold the tag as a whole tag.
SqlFilter tagCondition(const QString &tag);
SqlFilter yearCondition(const QString &year);          // ItemDate in that year
SqlFilter sinceCondition(const QDate &date);           // ItemDate on or after the date

// ---- the top level

// The start dates of the date rows for a day.
struct DateRows
{
    int year = 0;          // the current year
    QDate twelveMonths;    // a year before today
    QDate lastMonth;       // first day of the previous month
    QDate thisMonth;       // first day of this month
};
DateRows dateRows(const QDate &today);

// A book row as the rebuild adds it.
struct BookRow
{
    QString code;
    QString caption;       // the book's name to show
    bool folder = false;   // grouped in sub-folders
};

// A top-level row and whether it is a folder.
struct TopRow
{
    SourceRow row;
    bool folder = false;
};

// The rows of a rebuild, in their order: heading, all data, the books, the
// categories, tags, warranties and contracts folders, the trash, the spacer,
// the date heading, all dates (marked "2"), the current-year folder and the
// last twelve months, since last month and this month. No row is marked "1".
QList<TopRow> topRows(const QList<BookRow> &books, const QDate &today);

// ---- child rows of an expanded folder (none marked)

// The sub-folders of a book by option (1 company, 2 reference, 3 category),
// one per value in the given order; empty values give none.
QList<SourceRow> bookChildren(const QString &code, int option, const QStringList &values);
QList<SourceRow> categoryChildren(const QStringList &categories);
QList<SourceRow> tagChildren(const QStringList &tags);
QList<SourceRow> warrantyChildren();
QList<SourceRow> contractChildren();
// The years of the documents, newest first, as their dates give them (an
// undated document gives ""): one row per year but the current one; none
// at all when the newest is "" (no document has a date).
QList<SourceRow> yearChildren(const QStringList &years, int currentYear);

} // namespace SourceNodes
