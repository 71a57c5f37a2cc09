// After a PDF's load the web view's sign stays until the PDF viewer has
// drawn the first page: the frames it judges.

#include "viewer/PdfViewerLayout.h"
#include "viewer/WebView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor ViewerGround(82, 86, 89);
const QColor ViewerToolbar(50, 54, 57);

// The PDF viewer's ground and toolbar, with light marks (its title and
// page count) on the toolbar; a page of the given share of the width.
QImage viewerFrame(double pageShare, const QColor &page = Qt::white)
{
    QImage frame(800, 600, QImage::Format_RGB32);
    frame.fill(ViewerGround);
    QPainter p(&frame);
    p.fillRect(0, 0, 800, 56, ViewerToolbar);
    p.fillRect(20, 20, 120, 14, Qt::white);
    p.fillRect(700, 20, 40, 14, Qt::white);
    if (pageShare > 0) {
        const int width = int(800 * pageShare);
        p.fillRect((800 - width) / 2, 70, width, 530, page);
    }
    return frame;
}

QImage plain(const QColor &colour)
{
    QImage frame(800, 600, QImage::Format_RGB32);
    frame.fill(colour);
    return frame;
}

TEST(WebViewFirstPage, AFrameShowsThePageOnlyOnceThePdfViewerHasDrawnIt)
{
    const struct {
        const char *what;
        QImage frame;
        bool page;
    } cases[] = {
        {"no frame yet", QImage(), false},
        {"the empty dark ground", plain(QColor(30, 30, 30)), false},
        {"an empty white ground", plain(Qt::white), false},
        {"the viewer's ground and toolbar alone", viewerFrame(0), false},
        {"a page on the viewer's ground", viewerFrame(0.6), true},
        {"a narrow page (landscape view of a tall page)", viewerFrame(0.25), true},
        {"a page scrolled to fill the view but for the ground's edges", viewerFrame(0.9), true},
        {"a grey page that is no page yet", viewerFrame(0.6, QColor(200, 200, 200)), false},
        {"the engine's mid-grey under the viewer's toolbar", [] {
             QImage f = plain(QColor(128, 128, 128));
             QPainter(&f).fillRect(0, 0, 800, 56, ViewerToolbar);
             return f;
         }(), false},
        // Pages without white: drawn as soon as they show, not at the
        // wait's limit.
        {"a coloured page", viewerFrame(0.6, QColor(230, 200, 255)), true},
        {"a scan's greyish paper", viewerFrame(0.6, QColor(236, 234, 228)), true},
        {"a dark page", viewerFrame(0.6, QColor(20, 20, 60)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WebView::showsPdfPage(c.frame), c.page);
    }
}

// A PDF locked by a password shows no page, but the viewer's prompt for it
// on the viewer's ground: the viewer drawn ends the wait for it.
TEST(WebViewFirstPage, AFrameShowsTheViewerOnceItHasDrawnItsGround)
{
    QImage prompt = viewerFrame(0);
    QPainter(&prompt).fillRect(250, 250, 300, 120, Qt::white);
    const struct {
        const char *what;
        QImage frame;
        bool viewer;
    } cases[] = {
        {"no frame yet", QImage(), false},
        {"the empty dark ground", plain(QColor(30, 30, 30)), false},
        {"an empty white ground", plain(Qt::white), false},
        {"the grey page of a message", plain(QColor(128, 128, 128)), false},
        {"the viewer's ground and toolbar alone", viewerFrame(0), true},
        {"the viewer with its prompt for a password", prompt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WebView::showsPdfViewer(c.frame), c.viewer);
    }
}

// A text page as the PDF worker draws it: lines of dark marks on white,
// starting at first (a line's height apart), see-through around them.
QImage textPage(int first = 0)
{
    QImage page(420, 594, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    QPainter p(&page);
    for (int y = 40 + first; y < 560; y += 36)
        p.fillRect(40, y, 300 + (y % 5) * 15, 12, QColor(30, 30, 30));
    return page;
}

// A frame of the PDF viewer with page drawn where it puts the first page of
// a document of 3 pages, moved by offset, its lower part from blankFrom on
// (0..1 of its height) not drawn yet.
QImage viewerWith(const QImage &page, const QPoint &offset = QPoint(), double blankFrom = 1.0)
{
    QImage frame = viewerFrame(0);
    const QRect place = PdfViewerLayout::firstPage(frame.size(), QSizeF(page.size()), 3).translated(offset);
    QPainter p(&frame);
    p.fillRect(place, Qt::white);
    p.drawImage(place, page);
    if (blankFrom < 1.0)
        p.fillRect(place.adjusted(0, int(place.height() * blankFrom), 0, 0), Qt::white);
    return frame;
}

// The viewer's drawing counts as the awaited page only where it shows the
// page of the picture the view shows meanwhile, as the viewer places it.
TEST(WebViewFirstPage, AFrameShowsThePicturesPageOnlyWhereTheViewerHasDrawnThatPage)
{
    const QImage picture = textPage();
    QImage red(420, 594, QImage::Format_RGB32);
    red.fill(QColor(220, 40, 40));
    const struct {
        const char *what;
        QImage frame;
        bool same;
    } cases[] = {
        {"the page in its place", viewerWith(picture), true},
        {"the page two pixels off", viewerWith(picture, QPoint(2, -2)), true},
        {"no frame yet", QImage(), false},
        {"the viewer's ground alone", viewerFrame(0), false},
        {"a blank page not drawn yet", viewerWith(picture, QPoint(), 0.0), false},
        {"the page drawn down to its middle only", viewerWith(picture, QPoint(), 0.5), false},
        {"another text page, its lines elsewhere", viewerWith(textPage(18)), false},
        {"another document's coloured page", viewerWith(red), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WebView::showsPagePicture(c.frame, QSize(800, 600), picture, QSizeF(picture.size()), 3), c.same);
    }
}

} // namespace

// The viewer fits the first page to the width beside its thumbnails, less
// its scroll bar when the pages are taller than the view, but never beyond
// the page's own size (100 %: 4/3 of a pixel a point), centred in a wider view.
TEST(WebViewFirstPage, TheFirstPageIsFittedToTheWidthButNeverBeyondItsOwnSize)
{
    const QSizeF a4(595, 842), a5Landscape(595, 420);
    const struct {
        const char *what;
        QSize view;
        QSizeF page;
        int pages;
        QRect place;
    } cases[] = {
        {"narrow view, scroll bar", QSize(1000, 700), a4, 3, QRect(304, 58, 677, 958)},
        {"wide view: 100 %, centred beside the scroll bar", QSize(1600, 900), a4, 3, QRect(546, 58, 793, 1122)},
        {"wide view, one short page: no scroll bar", QSize(1600, 1200), a5Landscape, 1, QRect(553, 58, 793, 559)},
        {"a page without a size", QSize(1600, 900), QSizeF(), 1, QRect()},
        {"no room beside the thumbnails", QSize(300, 900), a4, 1, QRect()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PdfViewerLayout::firstPage(c.view, c.page, c.pages), c.place);
    }
}
