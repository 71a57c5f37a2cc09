#pragma once
// The icons of a book in its colour: the folder of its source-list row and
// the sheet of its documents in the document list, each for the light
// appearance (the shape in the book's colour) and the dark one (the same
// with a white outline over it). Made from four 32 x 32 templates of the
// program's own artwork, drawn at half size.

#include <QColor>
#include <QImage>

namespace BookIcons {

struct Pair
{
    QImage light;
    QImage dark;
};

// The source-list icon of a book of this colour.
Pair folder(const QColor &colour);
// The document-list icon of a book of this colour.
Pair sheet(const QColor &colour);

} // namespace BookIcons
