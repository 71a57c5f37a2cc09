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

// The data sheet placed on a canvas W pixels wide, everything at the
// position its painting draws it (text at its first line's baseline, at its
// left edge; whole numbers truncated toward zero).
//
// Text sizes shrink in proportion on a canvas narrower than 512 pixels;
// margins, the label box and the icon do not.
double textScale(int width);

// Measures of a text at a size (bold or not): its width on one line, and
// its height wrapped within a width (line breaks kept).
struct Measure {
    std::function<double(const QString &text, double size, bool bold)> width;
    std::function<double(const QString &text, double size, bool bold, int wrapWidth)> height;
};

// A text drawn at its first line's baseline.
struct Text {
    QString text;
    int x = 0;
    int baseline = 0;
    int wrapWidth = 0;   // wrapped within; the heading is condensed into it instead
    double size = 0;
    bool bold = false;
};

struct PlacedRow {
    int baseline = 0;
    int boxLeft = 5, boxTop = 0, boxWidth = 0, boxHeight = 0;   // the label's rounded box
    Text label;
    Text value;
    bool valueBeside = false;   // on the label's line, else under it
};

struct Sheet {
    double scale = 1;
    Text heading;               // one line, condensed into its width
    bool hasIcon = false;
    int iconLeft = 0, iconTop = 0;   // 24 x 24
    int ruleY = 0, ruleLeft = 5, ruleRight = 0;
    Text title;
    Text reference;
    QList<PlacedRow> rows;
    int scrollHeight = 0;       // the whole content, whatever the offset
};

// heading: the sheet's heading text; the rows as parsed from the sheet text.
Sheet placeSheet(int width, int scrollPos, bool hasIcon, const QString &heading, const QString &title,
                 const QString &reference, const QList<Row> &rows, const Measure &measure);

// Whether a value holds a line break (and so is drawn under its label).
bool multiline(const QString &value);

} // namespace PreviewSheet
