#include "viewer/PdfViewerLayout.h"

#include <algorithm>

namespace PdfViewerLayout {

namespace {

int pageWidth(const QSize &view, bool scrollBar)
{
    return view.width() - kThumbnails - 2 * kSide - (scrollBar ? kScrollBar : 0);
}

} // namespace

QRect firstPage(const QSize &view, const QSize &page, int pages)
{
    if (page.isEmpty() || view.isEmpty())
        return QRect();
    const auto heightAt = [&page](int width) { return int(qint64(width) * page.height() / page.width()); };
    int width = pageWidth(view, false);
    // Pages taller than the room under the toolbar bring the scroll bar, and
    // the page is fitted to what the scroll bar leaves.
    if (qint64(std::max(1, pages)) * (kTop + heightAt(width) + kSide) > view.height() - kToolbar)
        width = pageWidth(view, true);
    if (width <= 0)
        return QRect();
    return QRect(kThumbnails + kSide, kToolbar + kTop, width, std::max(1, heightAt(width)));
}

QSize pictureBox(const QSize &view)
{
    const int width = pageWidth(view, false);
    return width > 0 ? QSize(width, 4 * width) : QSize();
}

} // namespace PdfViewerLayout
