#pragma once
// Where the web engine's PDF viewer puts a document's first page when it
// opens it, in the view's own coordinates: its toolbar across the top, its
// page thumbnails down the left, and the page fitted to the width that is
// left (less the scroll bar when the pages are taller than the view), with a
// narrow margin around it, but never shown larger than its own size (100 %:
// a point is 4/3 of a pixel): in a wider view it stands in the middle of
// that width. The figures were measured on frames of the
// viewer as it draws. The view shows the first page as a picture there
// until the viewer has drawn its own, so that the viewer's page takes the
// picture's place without moving.

#include <QRect>
#include <QSize>
#include <QSizeF>

namespace PdfViewerLayout {

inline constexpr int kToolbar = 56;     // the toolbar's height
inline constexpr int kThumbnails = 300; // the thumbnails' width
inline constexpr int kScrollBar = 15;
inline constexpr int kSide = 4; // the page's margin left and right
inline constexpr int kTop = 2;  // and above it

// The first page's place in a view of that size, for a page of that size in
// points in a document of that many pages (counted as pages of the first
// one's size); empty when the view leaves it no room or the page has no size.
QRect firstPage(const QSize &view, const QSizeF &pagePoints, int pages);
// The box to have the page drawn into for a view of that size: as wide as
// the page shows at the most, and tall enough for any page but a strip.
QSize pictureBox(const QSize &view);

} // namespace PdfViewerLayout
