#pragma once
// The printed document list: the page "listing.html" written from the rows
// of the document list, with the list's criteria, the moment of writing and
// one total row per currency. Every text that comes from the list, the
// source list, the captions or the search field is escaped for HTML.

#include "app/KtFormat.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ListingPage {

// A row of the source list, the columns the criteria read.
struct SourceRow
{
    QString caption; // column 0
    QString kind;    // column 1: "TR" on the Trash row
    QString mark;    // column 2: "1" the chosen row, "2" the active date row
    QString menu;    // column 6: "FL" book rows, "NEW" the folder rows
};

// The criteria of the list: the chosen row's caption (after its group's
// caption and " / " when it is not a group row itself), " / " and the
// caption of each row marked "2", and " / '<search text>'" when the search
// text, trimmed, is not empty.
QString criteria(const QList<SourceRow> &rows, const QString &searchText);

// The archive's name in the heading: the file name before ".vellumrydb".
QString databaseName(const QString &lastOpenDB);

// A document row, the cells of the list row the page shows.
struct DocumentRow
{
    QString company;      // cell 1
    QString reference;    // cell 2
    QString category;     // cell 3
    QString date;         // cell 4
    QString date2;        // cell 5
    QString amount;       // cell 6, as displayed
    QString warrantyEnd;  // cell 7
    QString contractDate; // cell 8
    QString currency;     // cell 12
    QString contractKind; // cell 14
    QString tags;         // cell 17
};

struct Page
{
    QString databaseName;
    QString criteria;
    QString date;  // the moment of writing, as the list shows dates
    QString time;  // and its time
    QString company, reference, category, dateCaption, date2Caption; // field captions
    QList<DocumentRow> rows;
};

// One total per currency, in the order the currencies first appear.
struct Total
{
    QString currency;
    KtAmount sum;
    qint64 count = 0;
};
QList<Total> totals(const QList<DocumentRow> &rows, const std::function<KtAmount(const QString &)> &parse);

// The page's text, one line per line of the page. cancelled is asked before
// every document row; when it answers true there is no page.
std::optional<QString> html(const Page &page, const std::function<bool()> &cancelled = {});

// Replaces the page file whole (UTF-8); false with the system's message in
// *error (a full disk, a file the user may not replace).
bool writeFile(const QString &path, const QString &html, QString *error = nullptr);

} // namespace ListingPage
