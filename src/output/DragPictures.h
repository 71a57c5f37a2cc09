#pragma once
// The pictures shown under the pointer while documents are dragged out of
// the document list, composed afresh for every drag. Both have two pixels
// per point (device pixel ratio 2, 144 pixels per inch).

#include <QImage>
#include <QString>

namespace DragPictures {

// For a drag of at most 64 documents: a sheet of 128 × 128 pixels showing
// the preview (stretched into the page, cut along the folded corner; a
// white page without one), a red badge with the number of files and, for
// exactly one file, its extension in capitals.
QImage documentPicture(const QImage &preview, qint64 fileCount, const QString &extension);

// The badge's width in pixels for a count: the count's text width times
// 1.5, at least 48, plus 2. Its right edge stays at x 122.
int badgeWidth(qint64 fileCount);

// For a drag of more documents: a panel of 640 × 200 pixels telling the
// user to export them instead, in the colours of the appearance.
QImage overLimitPicture();

} // namespace DragPictures
