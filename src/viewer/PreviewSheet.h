#pragma once
// The preview pane's data sheet as text, free of widgets: building it for a
// document from its list row, its record and its file names, reading it back
// into rows, and placing the rows one under another for painting.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace PreviewSheet {

inline const QString RowEnd = QStringLiteral("</EndOfLine>");
inline const QString Separator = QStringLiteral("</sep>");

struct Row {
    QString label;
    QString value;
    bool operator==(const Row &) const = default;
};

// Rows of a sheet text: split at the row end (an empty field after the last
// end is no row), each at its first separator; text after a second
// separator is dropped; a row without one is a label alone.
QList<Row> parse(const QString &text);

// What a document's sheet is made of.
struct Input {
    QString cells[21];         // the list row's cells
    bool recordRead = false;   // the document's record was read
    QString saveDate;          // its last change, as stored
    QString tags;              // its tags joined by "</tags>"
    QString detail;            // its detail text
    bool hasBook = false;      // the book of cell 0 is known
    QString bookName;
    QString categoryCaption;   // the user's captions of the fields
    QString dateCaption;
    QString date2Caption;
    QString fileText;          // from fileText() below
};

// The sheet text: label, separator, value and row end for each row whose
// condition holds, in the sheet's fixed order.
QString build(const Input &in, const QString &language = QString());

// The file row's value. failed: the file query failed or found no page;
// otherwise names are the pages' file names in storage order.
QString fileText(bool failed, const QStringList &names, const QString &language = QString());

// Rows placed one under another: measure(text, width) answers a text's
// wrapped height.
struct Placed {
    QString label;
    QString value;
    int top = 0;
    int labelHeight = 0;
    int valueHeight = 0;
};
struct Layout {
    QList<Placed> rows;
    int height = 0;
};
Layout layout(const QList<Row> &rows, int width, const std::function<int(const QString &, int)> &measure);

} // namespace PreviewSheet
