#include "viewer/PdfViewerLayout.h"

#include <algorithm>

namespace PdfViewerLayout {

namespace {

int pageWidth(const QSize &view, bool scrollBar)
{
    return view.width() - kThumbnails - 2 * kSide - (scrollBar ? kScrollBar : 0);
}

} // namespace

QRect firstPage(const QSize &view, const QSizeF &pagePoints, int pages)
{
    if (pagePoints.isEmpty() || view.isEmpty())
        return QRect();
    const auto heightAt = [&pagePoints](int width) { return int(width * pagePoints.height() / pagePoints.width()); };
    // At 100 % the page is as many pixels wide as 4/3 of its points.
    const int ownWidth = std::max(1, int(pagePoints.width() * 4.0 / 3.0 + 0.5));
    int room = pageWidth(view, false);
    int width = std::min(room, ownWidth);
    // Pages taller than the room under the toolbar bring the scroll bar, and
    // the page is fitted to what the scroll bar leaves.
    if (qint64(std::max(1, pages)) * (kTop + heightAt(width) + kSide) > view.height() - kToolbar) {
        room = pageWidth(view, true);
        width = std::min(room, ownWidth);
    }
    if (width <= 0)
        return QRect();
    return QRect(kThumbnails + kSide + (room - width) / 2, kToolbar + kTop, width, std::max(1, heightAt(width)));
}

QSize pictureBox(const QSize &view)
{
    const int width = pageWidth(view, false);
    return width > 0 ? QSize(width, 4 * width) : QSize();
}

} // namespace PdfViewerLayout
