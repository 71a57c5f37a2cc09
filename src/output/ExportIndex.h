#pragma once
// The two index files an export writes into the chosen folder: the
// tab-separated "VellumryExport.txt" and the HTML table
// "VellumryExport.html", one line per exported document in list order.
// The writers put the exact lines on any device; the run places the files.

#include "output/ExportRow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QIODevice;

namespace ExportIndex {

inline const QString TextFile = QStringLiteral("VellumryExport.txt");
inline const QString HtmlFile = QStringLiteral("VellumryExport.html");

// The column headings: the archive's field captions and the texts of the
// user's language.
struct Headings
{
    QString typeDoc, company, reference, category, date, date2, amount, warrantyEnd, contracts, folderExport,
        fileName;
    // The localised texts with the given captions.
    static Headings withCaptions(const QString &company, const QString &reference, const QString &category,
                                 const QString &date, const QString &date2);
};

struct Input
{
    QList<ExportRow> rows;           // the selected rows, in list order
    int layout = 0;                  // the run's folder layout
    QHash<int, QString> fileNames;   // list row -> names written for it, joined by ", "
    Headings headings;
    QString stamp;                   // date and time of the HTML heading
};

// The heading's time stamp: the date as the lists write it, " : ", the
// system's short time.
QString stampText(const QDateTime &now, bool use4Digits);

enum class Result { Written, Cancelled, Failed };

// Writes the text index: the heading line, then one line per row; fields
// joined by TAB, a TAB, CR or LF inside a value written as a blank; UTF-8
// without a byte-order mark, "\n" after each line. cancelled is asked
// before each row; when it answers true the writer stops there.
Result writeText(QIODevice &out, const Input &input, const std::function<bool()> &cancelled);
// Writes the HTML index: the fourteen head lines (each ended by a carriage
// return), the ten heading cells, then per row "     <tr>" and ten cells,
// then the closing lines; every caption and cell is escaped for HTML. On
// cancel the closing lines are left out.
Result writeHtml(QIODevice &out, const Input &input, const std::function<bool()> &cancelled);

} // namespace ExportIndex
