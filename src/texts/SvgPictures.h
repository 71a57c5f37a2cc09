#pragma once
// Drawing the program's SVG artwork into pictures. The artwork the window
// draws while it first shows (toolbar buttons, list and source list icons,
// control marks) is drawn once when the program is built, at the size the
// window asks for, and kept in its resources under ":/drawn": parsing and
// drawing some forty SVG files at every start costs more than the window's
// first paint. A request for such a file at the kept size takes the kept
// picture; any other request, or a kept picture that is missing or damaged,
// draws the file. Both ways give the same pixels (the build draws with this
// same code).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace SvgPictures {

// The SVG file or resource drawn at `pixels` (its own size when empty) on a
// clear ground, premultiplied ARGB; smoothed edges unless `antialiased` is
// false. Null when the file is missing or no SVG.
QImage render(const QString &path, QSize pixels = QSize(), bool antialiased = true);

// The same, always drawn from the file (what the build keeps).
QImage draw(const QString &path, QSize pixels = QSize(), bool antialiased = true);

// Where the build keeps the picture of a resource (":/a/b.svg"):
// ":/drawn/a/b.svg.aa" or ".plain".
QString keptName(const QString &resource, bool antialiased);
// The ending of a kept picture's name: ".aa" or ".plain".
QString keptSuffix(bool antialiased);

// The kept form of a picture (a small header, then its rows of
// premultiplied ARGB pixels) and back; null for data that is not one.
QByteArray toKept(const QImage &picture);
QImage fromKept(const QByteArray &kept);

} // namespace SvgPictures
