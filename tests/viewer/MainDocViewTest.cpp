// The document view page with the real web view, as a person meets it: a
// double click on a document shows the page at once with the load's sign on
// one ground colour until the page is drawn, and the keys move through the
// pages after a click on the page (the PDF viewer's own pages, the stored
// pages of anything else). Keys go where the system sends them: to the
// widget that has the focus after the click.

#include "WebViewTestSupport.h"

#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/MainWindow.h"
#include "texts/SharedTexts.h"
#include "viewer/DocViewPart.h"
#include "viewer/PdfViewerLayout.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QStackedWidget>

#include <cstdio>

using namespace WebViewTest;

namespace {

// The colours of the test PDF's pages, one a page, none near the PDF
// viewer's greys.
const QColor PageColours[] = {QColor(220, 40, 40), QColor(40, 180, 60), QColor(40, 80, 220), QColor(240, 160, 20)};
constexpr int PageCount = 4;

// A PDF of PageCount pages of that size, each filled with its colour, the
// first one with colour first.
QByteArray colouredPdf(const QPageSize &size = QPageSize(QPageSize::A4), int first = 0)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(size);
    writer.setResolution(72);
    QPainter p(&writer);
    for (int i = 0; i < PageCount; ++i) {
        if (i > 0)
            writer.newPage();
        p.fillRect(QRect(QPoint(0, 0), writer.pageLayout().paintRectPixels(72).size()),
                   PageColours[(first + i) % PageCount]);
    }
    p.end();
    return bytes;
}

bool near(QRgb c, const QColor &colour, int tolerance = 30)
{
    return std::abs(qRed(c) - colour.red()) <= tolerance && std::abs(qGreen(c) - colour.green()) <= tolerance
           && std::abs(qBlue(c) - colour.blue()) <= tolerance;
}

// Where a frame shows the test PDF's first page around a point: the box of
// its colour there (the viewer's thumbnail of the page, elsewhere, aside);
// empty when the point is not on it.
QRect firstPageArea(const QImage &frame, const QPoint &at)
{
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    const auto on = [&image](int x, int y) {
        return image.valid(x, y) && near(image.pixel(x, y), PageColours[0], 12);
    };
    if (!on(at.x(), at.y()))
        return QRect();
    int left = at.x(), right = at.x(), top = at.y(), bottom = at.y();
    while (on(left - 1, at.y()))
        --left;
    while (on(right + 1, at.y()))
        ++right;
    while (on(at.x(), top - 1))
        --top;
    while (on(at.x(), bottom + 1))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The page of the test PDF that covers most of a frame; -1 for none.
int pageShown(const QImage &frame)
{
    if (frame.isNull())
        return -1;
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    int counts[PageCount] = {};
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            for (int i = 0; i < PageCount; ++i)
                if (near(image.pixel(x, y), PageColours[i]))
                    ++counts[i];
    int best = -1;
    for (int i = 0; i < PageCount; ++i)
        if (counts[i] > 0 && (best < 0 || counts[i] > counts[best]))
            best = i;
    return best;
}

class MainDocViewTest : public MainWebViewTest
{
protected:
    QWidget *engine() const
    {
        return main->viewer()->HTMLScan->findChild<QWidget *>(QStringLiteral("WebViewEngine"),
                                                              Qt::FindDirectChildrenOnly);
    }

    int enginePage() const { return engine() ? pageShown(engine()->grab().toImage()) : -1; }

    // A document seen before, back on the list, double-clicked there as a
    // person does.
    void doubleClickAfterList()
    {
        showDocument(0);
        ASSERT_TRUE(waitShown());
        doubleClickOnList(0);
    }

    // Back on the list, row double-clicked there.
    void doubleClickOnList(int row)
    {
        main->MainPage->setCurrentIndex(0);
        ASSERT_TRUE(waitShown());
        KtListBox *list = main->listPage()->KtListItems;
        list->ListIndex(-1);
        QCoreApplication::processEvents();
        const QPoint at(40, list->RowHeight * row + list->RowHeight / 2);
        QTest::mouseClick(list->CanvasList, Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->CanvasList, Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->CanvasList, Qt::LeftButton, {}, at);
    }

    // The view's part of a frame of the window.
    QImage viewFrame()
    {
        WebView *view = main->viewer()->HTMLScan;
        const QImage frame = main->grab().toImage();
        return frame.copy(QRect(view->mapTo(main.get(), QPoint(0, 0)) * frame.devicePixelRatio(),
                                view->size() * frame.devicePixelRatio()));
    }

    // Every frame of the view for a second after the hand-over shows that
    // page of the test PDF: no flash of the ground or of another drawing.
    void expectPageAfterHandOver(int page)
    {
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < 1000) {
            EXPECT_EQ(pageShown(viewFrame()), page) << "frame at " << after.elapsed() << " ms after the hand-over";
            QTest::qWait(20);
        }
    }

    // Waits for the loads to end and the sign to go.
    bool waitShown()
    {
        WebView *view = main->viewer()->HTMLScan;
        return waitFor([view] { return !view->isLoading() && !view->awaitingFirstPage() && !view->busyShown(); },
                       WebView::FirstPageLimitMs + 30000);
    }

    // A click in the middle of the shown page, as a person gives it the
    // keyboard; the widget that has the focus then.
    QWidget *clickPage()
    {
        WebView *view = main->viewer()->HTMLScan;
        QWidget *inner = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseClick(inner, Qt::LeftButton, {}, inner->rect().center());
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    }

    // A key pressed until the viewer shows this page of the test PDF, a
    // few times at most.
    bool pressUntil(int key, Qt::KeyboardModifiers modifiers, int page)
    {
        for (int i = 0; i < 10; ++i) {
            press(key, modifiers);
            if (waitFor([this, page] { return enginePage() == page; }, 2000))
                return true;
        }
        return false;
    }

    // A key pressed and released where the system sends it: the widget
    // with the focus, or the active window itself when none has it.
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key(key), modifiers);
    }
};

} // namespace

// A PDF of several pages: after a click on the page, Ctrl+End, Home and
// Page Down move the PDF viewer through its pages.
TEST_F(MainDocViewTest, TheKeysMoveThroughTheShownPdfsPages)
{
    storePages(0, {{colouredPdf(), QStringLiteral("application/pdf")}});
    showDocument(0);
    ASSERT_TRUE(waitShown());
    ASSERT_TRUE(waitFor([this] { return enginePage() == 0; })) << "the first page never showed";
    QWidget *focused = clickPage();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(main->viewer()->HTMLScan->isAncestorOf(focused)) << focused->metaObject()->className();

    // The viewer takes the keyboard a moment after the click: a key typed
    // before goes nowhere, and is typed again.
    EXPECT_TRUE(pressUntil(Qt::Key_End, Qt::ControlModifier, PageCount - 1)) << "Ctrl+End: " << enginePage();
    EXPECT_TRUE(pressUntil(Qt::Key_Home, {}, 0)) << "Home: " << enginePage();
    // Page Down goes a screen further each time, into the next page.
    for (int i = 0; i < 6 && enginePage() == 0; ++i) {
        const int before = enginePage();
        press(Qt::Key_PageDown);
        waitFor([this, before] { return enginePage() != before; }, 3000);
    }
    EXPECT_EQ(enginePage(), 1) << "Page Down";
    EXPECT_TRUE(pressUntil(Qt::Key_End, {}, PageCount - 1)) << "End: " << enginePage();
    // The page keys leave the focus with the viewer.
    WebView *view = main->viewer()->HTMLScan;
    EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()));
    // Another key typed in the viewer takes the focus from it; the page keys
    // still reach it.
    press(Qt::Key_A);
    EXPECT_FALSE(view->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(pressUntil(Qt::Key_Home, {}, 0)) << "Home after a letter: " << enginePage();
    // The view stays.
    EXPECT_EQ(main->MainPage->currentIndex(), 1);
    EXPECT_TRUE(noErrors());
}

// A document of several stored PDFs of one page each: the keys turn its
// stored pages, also before the first one's viewer has drawn it.
TEST_F(MainDocViewTest, TheKeysTurnTheStoredPagesOfADocumentOfOnePagePdfs)
{
    const StoredPage onePage{ArchiveFixture::smallPdf(), QStringLiteral("application/pdf")};
    storePages(0, {onePage, onePage, onePage});
    showDocument(0);
    ASSERT_EQ(main->viewer()->TotalPage, 3);
    QLabel *counter = main->docView()->TextPageView;
    // Each stored page shown is a load of its own, and a key held for the
    // viewer's page waits for that load's first page: the ceiling allows
    // each load its own wait.
    const auto shows = [&](int page, int loads) {
        const QString wanted = Languages::Cons_Page() + QStringLiteral(" %1/3").arg(page);
        return waitFor([&] { return counter->text() == wanted; }, (WebView::FirstPageLimitMs + 30000) * loads);
    };
    // The first page's load, then one for each Page Down held meanwhile.
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    EXPECT_TRUE(shows(3, 3)) << counter->text().toStdString();
    ASSERT_TRUE(waitShown());
    const struct {
        int key;
        int page;
    } cases[] = {{Qt::Key_Home, 1}, {Qt::Key_Down, 2}, {Qt::Key_End, 3}, {Qt::Key_Up, 2}, {Qt::Key_PageUp, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        press(c.key);
        EXPECT_TRUE(shows(c.page, 1)) << counter->text().toStdString();
        ASSERT_TRUE(waitShown());
    }
    EXPECT_EQ(main->MainPage->currentIndex(), 1);
    EXPECT_TRUE(noErrors());
}

// A document of stored pictures: the keys turn its stored pages as the page
// arrows do, the counter following, within its first and last page.
TEST_F(MainDocViewTest, TheKeysTurnTheStoredPagesOfAPictureDocument)
{
    storePages(0, {{ArchiveFixture::smallJpeg(), QStringLiteral("image/jpeg")},
                   {ArchiveFixture::smallJpeg(), QStringLiteral("image/jpeg")},
                   {ArchiveFixture::smallJpeg(), QStringLiteral("image/jpeg")}});
    showDocument(0);
    ASSERT_TRUE(waitShown());
    ASSERT_EQ(main->viewer()->TotalPage, 3);
    const struct {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } cases[] = {
        {"Page Down", Qt::Key_PageDown, {}, 2},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 3},
        {"Page Down on the last page", Qt::Key_PageDown, {}, 3},
        {"Page Up", Qt::Key_PageUp, {}, 2},
        {"Home", Qt::Key_Home, {}, 1},
        {"Page Up on the first page", Qt::Key_PageUp, {}, 1},
        {"Right", Qt::Key_Right, {}, 2},
        {"Down", Qt::Key_Down, {}, 3},
        {"Left", Qt::Key_Left, {}, 2},
        {"Up", Qt::Key_Up, {}, 1},
        {"End", Qt::Key_End, {}, 3},
        {"Alt+Left goes back in no history", Qt::Key_Left, Qt::AltModifier, 3},
    };
    QLabel *counter = main->docView()->TextPageView;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(clickPage(), nullptr);
        press(c.key, c.modifiers);
        const QString wanted = Languages::Cons_Page() + QStringLiteral(" %1/3").arg(c.page);
        EXPECT_TRUE(waitFor([&] { return counter->text() == wanted; }, 10000)) << counter->text().toStdString();
        EXPECT_EQ(main->viewer()->ActualPage, c.page);
        ASSERT_TRUE(waitShown());
        EXPECT_EQ(main->MainPage->currentIndex(), 1);
    }
    EXPECT_TRUE(noErrors());
}

// A double click on a document as the window system sends it (press,
// release, the second press reported as a double click, release): the
// document view shows at once with the load's sign, and from that first
// frame until the page is drawn the view's ground keeps the PDF viewer's
// colour: never the page shown before, an empty white page or another
// grey. Once the engine has drawn the page the window shows it (a page
// without white, too, rather than the ground until the wait's limit). The
// frames are kept in <build>/viewer/ for a person to look at.
TEST_F(MainDocViewTest, ADoubleClickShowsTheViewAtOnceOnOneGroundUntilThePageIsDrawn)
{
    const struct {
        const char *what;
        QByteArray pdf;
        bool coloured;
    } cases[] = {
        {"white", ArchiveFixture::smallPdf(), false},
        {"coloured", colouredPdf(), true},
    };
    WebView *view = main->viewer()->HTMLScan;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Whether a frame of the view shows the page: a page on the viewer's
        // ground, as the view judges it; the coloured PDF's first page by its
        // colour as well, whatever the view judges.
        const auto showsPage = [&c](const QImage &frame) {
            return WebView::showsPdfPage(frame) || (c.coloured && pageShown(frame) == 0);
        };
        // Whether the engine's own drawing shows the page, by its colour for
        // the coloured PDF.
        const auto engineShowsPage = [&c](const QImage &frame) {
            return c.coloured ? pageShown(frame) == 0 : WebView::showsPdfPage(frame);
        };
        storePages(0, {{c.pdf, QStringLiteral("application/pdf")}});
        ASSERT_NO_FATAL_FAILURE(doubleClickAfterList());
        // The click's answer: the page and its sign, before anything is read.
        ASSERT_EQ(main->MainPage->currentIndex(), 1);
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(view->busyShown());
        EXPECT_TRUE(view->groundShown());
        // The engine's drawing, which holds the page shown before, is left out
        // of that answer (drawing it anew is a whole frame of its own): it shows
        // once the document's load is asked for.
        ASSERT_NE(engine(), nullptr);
        EXPECT_FALSE(engine()->isVisible());

        const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR) + QStringLiteral("/viewer");
        QDir().mkpath(folder);
        int frames = 0;
        bool drawn = false;
        QElapsedTimer limit;
        limit.start();
        QElapsedTimer sinceEngineDrew; // from when the engine's own drawing shows the page
        while (!drawn && limit.elapsed() < WebView::FirstPageLimitMs + 30000) {
            // Whether the view still waits for the page, as the frame is
            // taken (nothing runs in between).
            const bool waiting = view->groundShown();
            // The viewer's page counts as drawn once the view has handed over
            // to it and the window shows it (before, the page the window
            // shows is the view's own picture of it).
            const QImage frame = main->grab().toImage();
            const QRect viewArea(view->mapTo(main.get(), QPoint(0, 0)) * frame.devicePixelRatio(),
                                 view->size() * frame.devicePixelRatio());
            drawn = !waiting && showsPage(frame.copy(viewArea));
            if (frames < 100 || drawn)
                frame.save(QStringLiteral("%1/doubleclick-%2-frame-%3.png")
                               .arg(folder, QLatin1String(c.what))
                               .arg(frames, 2, 10, QLatin1Char('0')));
            if (drawn)
                break;
            // While the view waits, the ground at the view's left edge,
            // under the PDF viewer's toolbar, halfway down; once it has seen
            // the page drawn, the window shows that drawing a moment later.
            const QPoint at = view->mapTo(main.get(), QPoint(3, view->height() / 2));
            const QColor ground = frame.pixelColor(at * frame.devicePixelRatio());
            if (waiting) {
                EXPECT_TRUE(near(ground.rgb(), WebView::pdfGround(), 6))
                    << "frame " << frames << " at " << limit.elapsed() << " ms: ground " << ground.name().toStdString();
            }
            if (!sinceEngineDrew.isValid() && engine() && engineShowsPage(engine()->grab().toImage()))
                sinceEngineDrew.start();
            // The window follows the engine's drawing within a few of the
            // view's looks at it (every 50 ms), not at the wait's limit; on a
            // busy machine each look (a grab of the engine's drawing) can take
            // long, so the test allows half that limit.
            if (sinceEngineDrew.isValid() && sinceEngineDrew.elapsed() > WebView::FirstPageLimitMs / 2) {
                ADD_FAILURE() << "the page drawn by the engine stays hidden";
                break;
            }
            ++frames;
            QTest::qWait(20);
        }
        EXPECT_TRUE(drawn) << "the page was never drawn";
        EXPECT_TRUE(engine()->isVisible());
        EXPECT_FALSE(view->groundShown());
        ASSERT_TRUE(waitShown());
    }
    EXPECT_TRUE(noErrors());
}

// The first page shows as the PDF worker draws it a moment after the
// double click, long before the PDF viewer has drawn its own, on white paper
// where the viewer puts its page (PdfViewerLayout): from the picture on, every
// frame shows the page (never the plain ground again) until the viewer has
// drawn its own. Then the view hands over: the sign and the picture go, and
// from the next frame on the viewer's own page shows where the picture lay.
// The document was shown just before, so the engine first shows its old
// drawing of the same page again: that is not the viewer's page yet. A PDF
// the worker cannot read keeps the plain ground.
TEST_F(MainDocViewTest, ADoubleClickShowsTheFirstPageAsAPictureWhereTheViewerPutsItsOwn)
{
    // In a wide window the viewer shows the page at its own size, in the
    // middle of the width beside its thumbnails.
    const struct {
        const char *what;
        QByteArray pdf;
        QSizeF points;
        int windowWidth;
    } cases[] = {
        {"A4", colouredPdf(), QSizeF(595, 842), 1100},
        {"A5 landscape", colouredPdf(QPageSize(QSizeF(595, 420), QPageSize::Point)), QSizeF(595, 420), 1100},
        {"A4 in a wide window", colouredPdf(), QSizeF(595, 842), 1800},
    };
    WebView *view = main->viewer()->HTMLScan;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main->resize(c.windowWidth, main->height());
        storePages(0, {{c.pdf, QStringLiteral("application/pdf")}});
        ASSERT_NO_FATAL_FAILURE(doubleClickAfterList());
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(waitFor([view] { return view->pagePictureShown(); }, 10000)) << "no picture of the page";
        const qint64 pictureAt = clock.elapsed();
        const QImage pictured = viewFrame();
        EXPECT_EQ(pageShown(pictured), 0);
        // Long before the viewer's own page.
        EXPECT_NE(enginePage(), 0);
        // The picture's page, around the middle of the place it is drawn in.
        const QRect pictureArea = firstPageArea(
            pictured, PdfViewerLayout::firstPage(view->size(), c.points, 1).topLeft() + QPoint(40, 40));
        // Every frame from then on shows the page, until the view has handed
        // over to the viewer.
        int frames = 0;
        while (view->groundShown() && clock.elapsed() < WebView::FirstPageLimitMs + 30000) {
            const QImage frame = viewFrame();
            if (pageShown(frame) != 0)
                frame.save(QStringLiteral("%1/viewer/picture-%2-frame-%3.png")
                               .arg(QStringLiteral(VELLUMRY_BINARY_DIR), QLatin1String(c.what))
                               .arg(frames));
            EXPECT_EQ(pageShown(frame), 0) << "frame " << frames << " at " << clock.elapsed() << " ms";
            ++frames;
            QTest::qWait(20);
        }
        EXPECT_FALSE(view->groundShown());
        const qint64 handedOverAt = clock.elapsed();
        // The hand-over, once the viewer has drawn its own page: the sign
        // goes with the picture, and the viewer's page shows in the
        // picture's place from the next frame on.
        EXPECT_FALSE(view->busyShown());
        EXPECT_EQ(enginePage(), 0) << "handed over before the viewer's page was drawn";
        EXPECT_LT(pictureAt * 2, handedOverAt) << "the picture came late";
        const QRect viewerArea = firstPageArea(viewFrame(), pictureArea.center());
        const QRect d(viewerArea.topLeft() - pictureArea.topLeft(), viewerArea.size() - pictureArea.size());
        EXPECT_TRUE(!viewerArea.isEmpty() && std::abs(d.x()) <= 4 && std::abs(d.y()) <= 4 && std::abs(d.width()) <= 6
                    && std::abs(d.height()) <= 6)
            << "picture at " << pictureArea.x() << "," << pictureArea.y() << " " << pictureArea.width() << "x"
            << pictureArea.height() << ", viewer's page at " << viewerArea.x() << "," << viewerArea.y() << " "
            << viewerArea.width() << "x" << viewerArea.height();
        expectPageAfterHandOver(0);
        std::printf("%s: picture after %lld ms at %d,%d %dx%d, viewer's page after %lld ms at %d,%d %dx%d\n", c.what,
                    pictureAt, pictureArea.x(), pictureArea.y(), pictureArea.width(), pictureArea.height(),
                    handedOverAt, viewerArea.x(), viewerArea.y(), viewerArea.width(), viewerArea.height());
        const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR) + QStringLiteral("/viewer");
        QDir().mkpath(folder);
        pictured.save(QStringLiteral("%1/picture-%2.png").arg(folder, QLatin1String(c.what)));
        // The page's margin, around its colour, is white paper, as the
        // viewer shows it.
        ASSERT_FALSE(pictureArea.isEmpty());
        const QPoint margin = pictureArea.topLeft() - QPoint(4, 4);
        EXPECT_TRUE(near(pictured.pixel(margin), Qt::white, 12))
            << "margin " << QColor(pictured.pixel(margin)).name().toStdString();
        ASSERT_TRUE(waitShown());
    }

    // Bytes that no PDF library reads, under a PDF's type: the plain ground
    // and the sign, without a picture.
    storePages(0, {{QByteArray("%PDF-1.4 damaged"), QStringLiteral("application/pdf")}});
    ASSERT_NO_FATAL_FAILURE(doubleClickAfterList());
    EXPECT_FALSE(waitFor([view] { return view->pagePictureShown(); }, 1500));
    EXPECT_TRUE(waitShown());
}

// Two documents whose PDFs carry the same file name, opened one after the
// other: the viewer's copies of them share one name, and the engine still
// holds its drawing of the first when the second's load ends. The second's
// picture stays until the viewer has drawn the second's own first page,
// which then shows in every frame: never the first document's page, nor the
// plain ground.
TEST_F(MainDocViewTest, ASecondPdfOfTheSameNameKeepsItsPictureUntilItsOwnPageIsDrawn)
{
    storePages(0, {{colouredPdf(), QStringLiteral("application/pdf")}}, QStringLiteral("Same.pdf"));
    storePages(1, {{colouredPdf(QPageSize(QPageSize::A4), 1), QStringLiteral("application/pdf")}},
               QStringLiteral("Same.pdf"));
    WebView *view = main->viewer()->HTMLScan;
    showDocument(0);
    ASSERT_TRUE(waitShown());
    ASSERT_TRUE(waitFor([this] { return enginePage() == 0; })) << "the first document's page never showed";
    const QUrl first = view->url();

    ASSERT_NO_FATAL_FAILURE(doubleClickOnList(1));
    ASSERT_TRUE(waitFor([view] { return view->pagePictureShown(); }, 10000)) << "no picture of the page";
    int frames = 0;
    while (view->groundShown() && frames < 5000) {
        EXPECT_EQ(pageShown(viewFrame()), 1) << "frame " << frames << " with the picture";
        ++frames;
        QTest::qWait(20);
    }
    EXPECT_EQ(view->url(), first) << "the copies do not share their name";
    // The hand-over, to the second document's own page.
    EXPECT_FALSE(view->groundShown());
    EXPECT_EQ(enginePage(), 1) << "handed over to another drawing than the second document's";
    expectPageAfterHandOver(1);
    EXPECT_TRUE(noErrors());
}
