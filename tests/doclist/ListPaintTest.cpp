// Paint of the document list, rendered into images: what shows in each view
// mode, the header's sort mark, the overlay scroll bar, and screenshots of
// the three modes in both appearances for review.

#include "ListPaintFixture.h"

#include "doclist/ListPaintMetrics.h"
#include "texts/Languages.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ListPaintFixture;

namespace {

class ListPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KtColor::setProbesForTest(-1, -1); // the program's own colour values
        KtColor::setDarkModeForTest(false);
        Languages::setLanguage(QStringLiteral("FR"));
        KtModule::AppActive = true;
        KtModule::AppIcon();
    }
    void TearDown() override
    {
        KtColor::setDarkModeForTest(false);
        Languages::setLanguage(QString());
    }

    // Sets the list's mode and row height as the main window does.
    static void mode(KtListBox &list, int m, int rowHeight = 0)
    {
        list.ViewMode(m);
        if (rowHeight)
            list.DefaultRowHeight(rowHeight);
        list.ScrollValue = 0;
        list.TimerRowPic->stop();
    }

    // Runs the loading timer's ticks until its queue is empty.
    static void loadQueued(KtListBox &list)
    {
        for (int n = 0; n < 1000 && !list.PictID.isEmpty(); ++n)
            list.TimerRowPic_Action();
    }

    static bool near(QRgb a, QColor b, int tolerance = 3)
    {
        return std::abs(qRed(a) - b.red()) <= tolerance &&
               std::abs(qGreen(a) - b.green()) <= tolerance &&
               std::abs(qBlue(a) - b.blue()) <= tolerance;
    }

    // Pixels of a rectangle that satisfy a test.
    template <typename Test>
    static int count(const QImage &img, const QRect &r, Test test)
    {
        int n = 0;
        const QRect in = r & img.rect();
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                n += test(img.pixel(x, y)) ? 1 : 0;
        return n;
    }

    static std::string at(QRgb c)
    {
        return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).toStdString();
    }
};

bool reddish(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110;
}

} // namespace

TEST_F(ListPaintTest, ListModeRowsColumnsAndMarks)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 12);
    list.show();
    mode(list, KtListBox::ViewModeList);
    list.ListIndex(1);
    list.Selected(6, true); // row 6 lies in the trash
    list.NewWidth = true;
    const QImage img = paintCanvas(list);

    // The widths were worked out and handed to the row store and the header.
    EXPECT_FALSE(list.NewWidth);
    int sum = 0;
    for (int k = 0; k < 9; ++k)
        sum += list.ColWidth[size_t(k)];
    EXPECT_NEAR(sum, img.width(), 1); // one point less when an odd free width is halved
    EXPECT_EQ(list.Items.ColumnWidths.split(u',').size(), 9);
    const int rh = list.RowHeight;
    EXPECT_EQ(rh, 20);

    // Stripes by row parity, also below the last row.
    EXPECT_TRUE(near(img.pixel(20, 0 * rh + 1), QColor(255, 255, 255))) << at(img.pixel(20, 1));
    EXPECT_TRUE(near(img.pixel(20, 2 * rh + 1), QColor(255, 255, 255)));
    EXPECT_TRUE(near(img.pixel(2, 15 * rh + 1), QColor(236, 238, 240)));
    EXPECT_TRUE(near(img.pixel(2, 16 * rh + 1), QColor(255, 255, 255)));

    // The selected row takes the accent colour, darkened so that its white
    // texts read on it (the fixture's accent is pale); the selected row in
    // the trash is red, and the accent hook is not asked for it.
    const QColor palePlate = KtColor::plateUnder(Qt::white, QColor(140, 168, 200), QColor(236, 238, 240));
    EXPECT_LT(palePlate.value(), 160);
    EXPECT_TRUE(near(img.pixel(2, 1 * rh + 1), palePlate)) << at(img.pixel(2, 21));
    EXPECT_TRUE(near(img.pixel(2, 6 * rh + 1), QColor(200, 50, 50))) << at(img.pixel(2, 121));
    EXPECT_EQ(owner.accentCalls, 1);

    // Company texts: a row in the trash that is not selected is written in
    // red; on selected rows in white; elsewhere dark.
    list.ListIndex(-1);
    const QImage plain = paintCanvas(list);
    const int x1 = list.ColWidth[0];
    const QRect company14(x1 + 4, 14 * rh, list.ColWidth[1] - 8, rh);
    const QRect company6(x1 + 4, 6 * rh, list.ColWidth[1] - 8, rh);
    EXPECT_GT(count(plain, company6, reddish), 20);
    EXPECT_EQ(count(plain, company14, reddish), 0);
    auto whiteOnAccent = [](QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; };
    EXPECT_GT(count(img, QRect(x1 + 4, rh + 2, 60, rh - 4), whiteOnAccent), 10);

    // Contract tint, half transparent over the stripe: kind 3 (row 3, odd
    // stripe) orange, kind 4 (row 4, even stripe) pink.
    int x8 = 0;
    for (int k = 0; k < 8; ++k)
        x8 += list.ColWidth[size_t(k)];
    const QRgb tint3 = plain.pixel(x8 + list.ColWidth[8] - 3, 3 * rh + 1);
    EXPECT_TRUE(near(tint3, QColor(245, 221, 171), 4)) << at(tint3);
    const QRgb tint4 = plain.pixel(x8 + list.ColWidth[8] - 3, 4 * rh + 1);
    EXPECT_TRUE(near(tint4, QColor(255, 177, 177), 4)) << at(tint4);

    // Column lines at the right edges of columns 1 to 7, none after 0.
    int edge = list.ColWidth[0];
    EXPECT_FALSE(near(plain.pixel(edge, 1), QColor(223, 223, 223), 0));
    for (int k = 1; k <= 7; ++k) {
        edge += list.ColWidth[size_t(k)];
        EXPECT_TRUE(near(plain.pixel(edge, plain.height() - 12), QColor(223, 223, 223), 0)) << k;
    }

    // The book icon of row 0 (book "IN", blue) at x 6.
    EXPECT_TRUE(near(plain.pixel(14, 12), QColor(60, 120, 220), 20)) << at(plain.pixel(14, 12));
}

// The texts of the selected row are white, in front and in the background,
// light and dark, and read on the row's plate at 4.5 : 1: a plate on which
// white would not read is darkened. The accent is the main window's answer
// (the desktop's highlight seen through a quarter of transparency, so the
// stripe shows through) with the program's own colours and with the
// desktop's standard highlight (on which white reads at 3.7 : 1 only),
// in list mode and in table mode. The colours are measured where they were
// painted.
TEST_F(ListPaintTest, SelectedRowTextsAreWhiteAndReadInFrontAndBehindLightAndDark)
{
    const QPalette saved = QApplication::palette();
    QPalette light = QApplication::style()->standardPalette();
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    QPalette dark = light;
    for (const auto &[role, colour] : {std::pair{QPalette::Window, QColor(50, 50, 50)},
                                       std::pair{QPalette::WindowText, QColor(240, 240, 240)},
                                       std::pair{QPalette::Base, QColor(36, 36, 36)},
                                       std::pair{QPalette::Text, QColor(240, 240, 240)}})
        dark.setColor(role, colour);
    KtListBox list;
    Owner owner;
    setUp(list, owner, 6);
    // The main window's answer: the accent colour in front, grey behind,
    // seen through a quarter of transparency.
    list.AccentColor = [](QColor &c) {
        const QColor accent = KtModule::AppActive ? KtColor::KtaccentColor() : KtColor::KtdisabledControlColor();
        c = KtColor::rgbt(accent.red(), accent.green(), accent.blue(), 64);
    };
    list.show();
    const auto white = [](QRgb c) { return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250; };
    const auto black = [](QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; };
    for (const bool systemColours : {false, true}) {
        for (const bool darkMode : {false, true}) {
            for (const bool active : {true, false}) {
                for (const int viewMode : {int(KtListBox::ViewModeList), int(KtListBox::ViewModeTable)}) {
                    SCOPED_TRACE(testing::Message() << (systemColours ? "palette" : "own colours")
                                                    << (darkMode ? ", dark" : ", light")
                                                    << (active ? ", in front" : ", behind") << ", mode " << viewMode);
                    QApplication::setPalette(darkMode ? dark : light);
                    KtColor::setProbesForTest(systemColours ? 1 : -1, -1);
                    KtColor::setDarkModeForTest(darkMode);
                    KtModule::AppActive = active;
                    mode(list, viewMode, viewMode == KtListBox::ViewModeTable ? 128 : 0);
                    list.ListIndex(1);
                    list.NewWidth = true;
                    const QImage img = paintCanvas(list);
                    const int rh = list.RowHeight;
                    const bool table = viewMode == KtListBox::ViewModeTable;
                    const QColor plate(img.pixel(table ? 8 : 2, rh + (table ? 64 : 1)));
                    EXPECT_GE(KtColor::contrast(Qt::white, plate), 4.5) << at(plate.rgb());
                    // Still the selection's colour where white reads on it
                    // (behind, the paint's own grey takes its place).
                    const QColor accent = KtColor::KtaccentColor();
                    const QColor shown = active ? KtColor::over(KtColor::rgbt(accent.red(), accent.green(), accent.blue(), 64),
                                                                KtColor::KtListAltBackColor())
                                                : KtColor::KtdisabledControlColor();
                    if (!table && KtColor::contrast(Qt::white, shown) >= KtColor::PlateContrast) {
                        EXPECT_TRUE(near(plate.rgb(), shown, 2)) << at(plate.rgb());
                    }
                    // The company's text: in its column, or the table's first line.
                    const QRect company = table ? QRect(ListPaintMetrics::tableLayout(rh).blockX, rh + 8, 200, 28)
                                                : QRect(list.ColWidth[0] + 4, rh + 2, list.ColWidth[1] - 8, rh - 4);
                    EXPECT_GT(count(img, company, white), 10);
                    EXPECT_EQ(count(img, company, black), 0);
                }
            }
        }
    }
    QApplication::setPalette(saved);
    KtColor::setProbesForTest(-1, -1);
}

TEST_F(ListPaintTest, ListModeColumnWidthsWaitForNineColumns)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 3);
    list.show();
    mode(list, KtListBox::ViewModeList);
    list.ColumnCount(1);
    list.ColWidth.fill(0);
    list.NewWidth = true;
    paintCanvas(list);
    EXPECT_TRUE(list.NewWidth);
    EXPECT_EQ(list.ColWidth[1], 0);
}

// Each batch of rows read into the list asks for the column widths anew.
// The header is drawn again only when a width moved: asked for during the
// rows' paint, its update is a frame of its own, and on a display where
// every frame is composed whole that is a second frame of the whole window.
TEST_F(ListPaintTest, ABatchOfRowsIsOneFrameUnlessAColumnWidthMoved)
{
    struct Case
    {
        const char *name;
        int amountLength;   // the amount column's text length with the new rows
        int frames;
    };
    const Case cases[] = {{"rows as wide as before", 8, 1}, {"a longer amount", 16, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtListBox list;
        Owner owner;
        setUp(list, owner, 12);
        mode(list, KtListBox::ViewModeList);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        struct Frames : QObject
        {
            QObject *window = nullptr, *header = nullptr;
            int frames = 0, headerPaints = 0;   // header paints: the first rows drawn whole
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (watched == window && event->type() == QEvent::UpdateRequest)
                    ++frames;
                if (watched == header && event->type() == QEvent::Paint)
                    ++headerPaints;
                return false;
            }
        } seen;
        seen.window = &list;
        seen.header = list.CanvasHeader;
        list.installEventFilter(&seen);
        list.CanvasHeader->installEventFilter(&seen);
        // The first rows: widths worked out, header drawn.
        list.NewWidth = true;
        list.update();
        QTRY_VERIFY(seen.headerPaints > 0 && !list.NewWidth);
        // The list at rest: the scroll bar's fade and the end of its fill,
        // which draw frames of their own, are over.
        QTRY_VERIFY_WITH_TIMEOUT(!list.TimerON->isActive() && !list.TimerOFF->isActive() && !list.TimerHide->isActive()
                                     && !list.TimerResizing->isActive() && !list.TimerEndAddRow->isActive(),
                                 20000);
        QCoreApplication::sendPostedEvents();
        const auto widthsBefore = list.ColWidth;
        seen.frames = 0;

        // The next batch, as the list's loader hands it over.
        QList<int> lengths{0, 24, 12, 10, 10, 10, c.amountLength, 10, 10, 0, 0, 0, 0};
        list.SetLength(lengths);
        list.NewWidth = true;
        list.CanvasList->update();
        QTRY_VERIFY(!list.NewWidth);
        // Whatever the paint asked for is drawn now.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(seen.frames, c.frames);
        // The widths the rows are drawn with moved only with the longer texts.
        EXPECT_EQ(list.ColWidth != widthsBefore, c.frames == 2);
    }
}

TEST_F(ListPaintTest, OnlyRowsInTheUpdatedBandAreDrawn)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 60, QSize(600, 400));
    list.show();
    mode(list, KtListBox::ViewModeList);
    list.Items.SelectAll();
    QApplication::processEvents();

    // Every selected row drawn asks for the accent colour once (rows in the
    // trash do not: rows 6 and 15 here). The canvas shows rows 0 to 18.
    owner.accentCalls = 0;
    paintCanvas(list);
    const int all = owner.accentCalls;
    EXPECT_EQ(list.CanvasList->height(), 378);
    EXPECT_EQ(all, 19 - 2);

    // A painter clipped to rows 3 and 4 draws those two.
    owner.accentCalls = 0;
    QImage img(list.CanvasList->size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter g(&img);
        g.setClipRect(0, 60, img.width(), 40);
        list.CanvasList_Paint(g, img.width(), img.height());
    }
    EXPECT_EQ(owner.accentCalls, 2);

    // The window asking for part of the canvas: only the rows under it.
    for (QTimer *t : list.findChildren<QTimer *>())
        t->stop();
    QApplication::processEvents();
    owner.accentCalls = 0;
    list.CanvasList->repaint(QRect(0, 205, 50, 10));
    EXPECT_EQ(owner.accentCalls, 1);
    owner.accentCalls = 0;
    list.CanvasList->repaint();
    EXPECT_EQ(owner.accentCalls, all);
}

TEST_F(ListPaintTest, SelectionColourCarriesOverWithoutAnAccentHandler)
{
    // Without an accent handler a selected row keeps the colour the selected
    // row before it left: blue for the first, red after a row in the trash,
    // also when only the later row's band is repainted.
    KtListBox list;
    Owner owner;
    setUp(list, owner, 12);
    list.AccentColor = nullptr;
    list.show();
    mode(list, KtListBox::ViewModeList);
    list.Selected(1, true);
    list.Selected(6, true); // in the trash
    list.Selected(7, true);
    const int rh = list.RowHeight;
    QImage img = paintCanvas(list);
    EXPECT_TRUE(near(img.pixel(2, 1 * rh + 1), KtColor::plateUnder(Qt::white, QColor(140, 168, 200),
                                                                   QColor(236, 238, 240))))
        << at(img.pixel(2, 21));
    EXPECT_TRUE(near(img.pixel(2, 7 * rh + 1), QColor(200, 50, 50))) << at(img.pixel(2, 141));

    img.fill(Qt::magenta);
    {
        QPainter g(&img);
        g.setClipRect(0, 7 * rh, img.width(), rh);
        list.CanvasList_Paint(g, img.width(), img.height());
    }
    EXPECT_TRUE(near(img.pixel(2, 7 * rh + 1), QColor(200, 50, 50))) << at(img.pixel(2, 141));
}

TEST_F(ListPaintTest, HeaderSortChevronAndSortedCell)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 3, QSize(1003, 300));
    list.show();
    mode(list, KtListBox::ViewModeList);
    list.ColWidth.fill(0);
    list.ColWidth[0] = 32;
    list.ColWidth[1] = 200;
    list.ColWidth[2] = 150;
    list.ColumnCount(3);
    const QColor ink(0, 0, 0);

    list.SortedColumn = 1;
    list.ColumnSortDirection(1, 1);
    QImage img = paintHeader(list);
    ASSERT_EQ(img.height(), 23);
    // Up chevron: apex at (220, 10), ends at (217, 13) and (223, 13).
    EXPECT_TRUE(near(img.pixel(220, 10), ink, 40)) << at(img.pixel(220, 10));
    EXPECT_TRUE(near(img.pixel(217, 13), ink, 40));
    EXPECT_TRUE(near(img.pixel(223, 13), ink, 40));
    EXPECT_FALSE(near(img.pixel(220, 13), ink, 40));
    // The sorted column's cell is darkened, the others are not.
    EXPECT_LT(qRed(img.pixel(100, 20)), 230) << at(img.pixel(100, 20));
    EXPECT_GT(qRed(img.pixel(300, 20)), 240);
    // The bottom line in the frame colour.
    EXPECT_TRUE(near(img.pixel(500, 22), QColor(223, 223, 223), 0)) << at(img.pixel(500, 22));

    list.ColumnSortDirection(1, -1);
    img = paintHeader(list);
    EXPECT_TRUE(near(img.pixel(220, 13), ink, 40));
    EXPECT_TRUE(near(img.pixel(217, 10), ink, 40));
    EXPECT_FALSE(near(img.pixel(220, 10), ink, 40));

    // No direction: neither chevron nor darkened cell.
    list.ColumnSortDirection(1, 0);
    img = paintHeader(list);
    EXPECT_GT(qRed(img.pixel(100, 20)), 240);
    EXPECT_FALSE(near(img.pixel(220, 10), ink, 40));

    // A hidden column takes no room: column 2 starts where column 0 ends.
    list.SortedColumn = 2;
    list.ColumnSortDirection(2, 1);
    list.HideColumn[1] = true;
    img = paintHeader(list);
    EXPECT_LT(qRed(img.pixel(40, 20)), 230); // column 2's cell, from x 32
    EXPECT_TRUE(near(img.pixel(32 + 150 - 12, 10), ink, 40));
}

TEST_F(ListPaintTest, TableModePicturesBadgeAndSelection)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 12, QSize(1003, 600));
    list.show();
    mode(list, KtListBox::ViewModeTable, 128);
    list.ListIndex(1);
    const QImage img = paintCanvas(list);

    // The paint asked the owner for the visited rows (0 to 5) and no more.
    EXPECT_EQ(owner.pictureCalls, list.endPos - list.startPos + 1);
    EXPECT_TRUE(list.RowPicture.contains(QStringLiteral("100")));
    EXPECT_FALSE(list.RowPicture.contains(QStringLiteral("108")));
    EXPECT_EQ(list.RowDetail.value(QStringLiteral("101")).left(6), QStringLiteral("Détail"));

    // Row 0: the picture 81.8 x 112 at (23, 8), its colour in the middle.
    EXPECT_TRUE(near(img.pixel(23 + 40, 8 + 80), thumbColour(100), 6)) << at(img.pixel(63, 88));
    // Row 1 is selected: the plate from x 5.
    EXPECT_TRUE(near(img.pixel(8, 128 + 64),
                     KtColor::plateUnder(QColor(248, 248, 248), QColor(140, 168, 200), QColor(236, 238, 240))));
    EXPECT_TRUE(near(img.pixel(2, 128 + 64), QColor(236, 238, 240)));

    // Row 2 has three pages: the red badge at the picture's lower right.
    const int y2 = 2 * 128;
    const int t = 128 / 14;
    int reds = count(img, QRect(23 + 81 - 3 * t, y2 + 8 + 112 - 2 * t - 6, 3 * t + 6, 2 * t + 4),
                     [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 70 && qBlue(c) < 70; });
    EXPECT_GT(reds, 40);
    // Row 0 has one page: no badge there.
    reds = count(img, QRect(23 + 81 - 3 * t, 8 + 112 - 2 * t - 6, 3 * t + 6, 2 * t + 4),
                 [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 70 && qBlue(c) < 70; });
    EXPECT_EQ(reds, 0);

    // Row 4 has no picture: a dashed outline at (32, y + 21.33), no picture.
    const int y4 = 4 * 128;
    EXPECT_TRUE(near(img.pixel(60, y4 + 60), QColor(255, 255, 255)));
    EXPECT_GT(count(img, QRect(30, y4 + 19, 68, 6),
                    [](QRgb c) { return near(c, QColor(152, 152, 152), 30); }),
              10);

    // A second paint asks nothing more; a row scrolled far away gets its
    // picture asked again after trimming.
    const int calls = owner.pictureCalls;
    paintCanvas(list);
    EXPECT_EQ(owner.pictureCalls, calls);
}

TEST_F(ListPaintTest, TableModeTrashedRowAndDetailStaysInItsBand)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 12, QSize(1003, 600));
    list.show();
    mode(list, KtListBox::ViewModeTable, 128);
    const QImage img = paintCanvas(list);
    // Row 6 in the trash: reference and small lines in RGB(227, 63, 63).
    list.ScrollValue = 6 * 128;
    const QImage six = paintCanvas(list);
    const int x = 128 + 12;
    EXPECT_GT(count(six, QRect(x, 40, 200, 20),
                    [](QRgb c) { return near(c, QColor(227, 63, 63), 25); }),
              20);
    // The long detail of row 0 stops at the band's bottom: the first pixels
    // of row 1's band right of the label show only the stripe colour.
    const int labelW = 180;
    EXPECT_EQ(count(img, QRect(480 + labelW, 128, 300, 6),
                    [](QRgb c) { return !near(c, QColor(236, 238, 240), 2); }),
              0);
}

TEST_F(ListPaintTest, GridModeQueuesThenDrawsThumbnails)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 40, QSize(1000, 600));
    list.show();
    mode(list, KtListBox::ViewModeGrid, 256);
    list.ScrollValue = 0;
    list.ListIndex(4); // row 4 has no picture
    list.Selected(1, true);

    QImage img = paintCanvas(list);
    EXPECT_EQ(list.GridDivision, 3);
    EXPECT_EQ(list.GridWidth, 333);
    EXPECT_EQ(owner.pictureCalls, 0) << "grid mode never loads while painting";
    EXPECT_TRUE(list.TimerRowPic->isActive());
    EXPECT_TRUE(list.PictID.contains(QStringLiteral("100X")));
    EXPECT_TRUE(list.PictID.contains(QStringLiteral("109"))); // line 3: read-ahead
    // The loading placeholder of tile 0 (dashed, 20 points in).
    EXPECT_GT(count(img, QRect(18, 60, 5, 100),
                    [](QRgb c) { return near(c, QColor(152, 152, 152), 30); }),
              10);

    loadQueued(list);
    img = paintCanvas(list);
    // Tile 0: thumbnail 175.4 x 240 at x = (333 - 175.4) / 2 = 78, y = 8.
    EXPECT_TRUE(near(img.pixel(78 + 88, 8 + 200), thumbColour(100), 6)) << at(img.pixel(166, 208));
    // Tile 1 selected: the plate 8 points around the picture.
    EXPECT_TRUE(near(img.pixel(333 + 78 - 4, 120), QColor(140, 168, 200))) << at(img.pixel(407, 120));
    // Tile 0 unselected: grid background there.
    EXPECT_TRUE(near(img.pixel(78 - 5, 120), QColor(122, 122, 122)));
    // Tile 2 has three pages: the badge at its lower right.
    const int px2 = 666 + 78;
    EXPECT_GT(count(img, QRect(px2 + 175 - 40, 248 - 30, 46, 30),
                    [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 70 && qBlue(c) < 70; }),
              100);
    // Tile 4 (second line, middle) has no picture and is selected: a solid
    // page outline in the selection colour.
    EXPECT_GT(count(img, QRect(333, 256, 333, 256),
                    [](QRgb c) { return near(c, QColor(140, 168, 200), 3); }),
              500);
}

TEST_F(ListPaintTest, DashedOutlinesAreThreePointsOnThreeOff)
{
    // Share of a straight stretch of a dashed outline that its dashes cover,
    // from how far each pixel moved from the background towards the line.
    auto coverage = [](const QImage &img, int y, int x0, int x1, double back, double line) {
        double sum = 0;
        for (int x = x0; x < x1; ++x)
            sum += (qRed(img.pixel(x, y)) - back) / (line - back);
        return sum / (x1 - x0);
    };

    // Table mode: row 4 has no picture; the top edge of its page shape lies
    // at y + 21.33, two points thick, from x 32 + 6 to 96 - 6.
    {
        KtListBox list;
        Owner owner;
        setUp(list, owner, 6, QSize(1003, 700));
        list.show();
        mode(list, KtListBox::ViewModeTable, 128);
        const QImage img = paintCanvas(list);
        EXPECT_NEAR(coverage(img, 4 * 128 + 21, 38, 86, 255, 152), 0.5, 0.1);
    }
    // Grid mode: the loading placeholder of tile 0 (x + 20, y + 5, 216 by
    // 246), its bottom edge (under the top shadow's reach) from x 26 to 230.
    {
        KtListBox list;
        Owner owner;
        setUp(list, owner, 6, QSize(1000, 600));
        list.show();
        mode(list, KtListBox::ViewModeGrid, 256);
        const QImage img = paintCanvas(list);
        EXPECT_NEAR(coverage(img, 250, 26, 230, 122, 152), 0.5, 0.1);
    }
}

TEST_F(ListPaintTest, ScrollThumbTrackAndShadows)
{
    KtListBox list;
    Owner owner;
    setUp(list, owner, 200, QSize(1003, 600));
    list.show();
    mode(list, KtListBox::ViewModeTable, 128);
    list.DisplayScrollBack = true;
    list.Scroll.Visible = true;
    list.Scroll.Alpha = 0;
    list.Scroll.Width = 10;
    list.Scroll.Top = 100;
    list.Scroll.Height = 200;
    QImage img = paintCanvas(list);
    EXPECT_EQ(list.Scroll.Left, 990);
    EXPECT_TRUE(near(img.pixel(995, 200), QColor(76, 76, 76), 1)) << at(img.pixel(995, 200));
    EXPECT_FALSE(near(img.pixel(995, 90), QColor(76, 76, 76), 10));
    EXPECT_FALSE(near(img.pixel(995, 310), QColor(76, 76, 76), 10));
    // The track's edge line at x 987.
    EXPECT_LT(qRed(img.pixel(987, 400)), 250);
    // Both edge shadows darken the top and bottom rows in table mode.
    EXPECT_LT(qRed(img.pixel(500, 0)), 240);
    EXPECT_LT(qRed(img.pixel(500, 599)), 240);

    // List mode: the thumb's top counts from the control's top, above the
    // header; no top shadow.
    mode(list, KtListBox::ViewModeList);
    list.Scroll.Visible = true;
    list.Scroll.Top = 27;
    list.Scroll.Height = 100;
    list.DisplayScrollBack = false;
    img = paintCanvas(list);
    const int y = 27 - list.CanvasHeader->height();
    EXPECT_TRUE(near(img.pixel(list.Scroll.Left + 4, y + 50), QColor(76, 76, 76), 1));
    EXPECT_FALSE(near(img.pixel(list.Scroll.Left + 4, y + 110), QColor(76, 76, 76), 10));
    EXPECT_EQ(img.pixel(300, 0), QColor(255, 255, 255).rgb());
}

TEST_F(ListPaintTest, ShadowsAndThumbnailsAreMadeOnce)
{
    ShadowCache shadows;
    const QImage &a = shadows.shadow(100, 140, 2, QColor(0, 0, 0), 1);
    const qint64 key = a.cacheKey();
    EXPECT_EQ(shadows.shadow(100, 140, 2, QColor(0, 0, 0), 1).cacheKey(), key);
    EXPECT_EQ(shadows.size(), 1);
    shadows.shadow(100, 140, 2, QColor(200, 0, 0), 1);
    shadows.shadow(100, 140, 2, QColor(0, 0, 0), 2);
    EXPECT_EQ(shadows.size(), 3);
    // The blurred rectangle: opaque inside, clear beyond the blur, soft edge.
    const int m = ShadowCache::margin(2);
    EXPECT_EQ(a.size(), QSize(100 + 2 * m, 140 + 2 * m));
    EXPECT_EQ(qAlpha(a.pixel(m + 50, m + 70)), 255);
    EXPECT_EQ(qAlpha(a.pixel(0, 0)), 0);
    const int edge = qAlpha(a.pixel(m, m + 70));
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);

    KtListBox list;
    ListPaintCache &cache = ListPaintCache::of(list);
    EXPECT_EQ(&ListPaintCache::of(list), &cache);
    const QImage pic = thumbnail(100);
    const QPixmap &t1 = cache.thumbnail(QStringLiteral("100"), pic, QSize(82, 112), 1);
    EXPECT_EQ(t1.size(), QSize(82, 112));
    const qint64 scaled = t1.cacheKey();
    EXPECT_EQ(cache.thumbnail(QStringLiteral("100"), pic, QSize(82, 112), 1).cacheKey(), scaled);
    EXPECT_EQ(cache.thumbnail(QStringLiteral("100"), pic, QSize(82, 112), 2).size(),
              QSize(164, 224)); // a double-resolution screen: twice the pixels
    // A new picture for the key, or the key leaving the picture cache,
    // drops the scaled copy.
    QHash<QString, QImage> pictures{{QStringLiteral("100"), pic}};
    cache.thumbnail(QStringLiteral("101"), thumbnail(101), QSize(82, 112), 1);
    EXPECT_EQ(cache.thumbnailCount(), 2);
    cache.pruneThumbnails(pictures);
    EXPECT_EQ(cache.thumbnailCount(), 1);
    pictures[QStringLiteral("100")] = thumbnail(100);
    cache.pruneThumbnails(pictures);
    EXPECT_EQ(cache.thumbnailCount(), 0);
}

TEST_F(ListPaintTest, ScreenshotsOfTheThreeModes)
{
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR) + QStringLiteral("/doclist_paint");
    QDir().mkpath(folder);
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        KtColor::setDarkModeForTest(dark);
        QPalette pal = light;
        if (dark) {
            pal.setColor(QPalette::Window, QColor(40, 40, 40));
            pal.setColor(QPalette::WindowText, QColor(230, 230, 230));
        }
        QApplication::setPalette(pal);
        KtModule::AppIcon();
        for (const int m : {0, 1, 2}) {
            KtListBox list;
            Owner owner;
            setUp(list, owner, 60, QSize(1100, 640));
            list.show();
            mode(list, m, m == 1 ? 150 : m == 2 ? 210 : 0);
            list.ListIndex(1);
            list.Selected(6, true);
            list.SortedColumn = 1;
            list.ColumnSortDirection(1, 1);
            list.HideColumn[5] = true;
            list.NewWidth = true;
            list.ScrollValue = m == 0 ? 0 : 40;
            list.DeltaValue = list.ScrollValue;
            list.ScrollResfresh();
            list.Scroll.Visible = true;
            list.Scroll.Alpha = 0;
            list.DisplayScrollBack = m == 2;
            paintCanvas(list); // column widths, queue
            loadQueued(list);
            const QImage shot = list.grab().toImage();
            const QString name = QStringLiteral("%1/%2-%3.png")
                                     .arg(folder, m == 0 ? "list" : m == 1 ? "table" : "grid",
                                          dark ? "dark" : "light");
            EXPECT_TRUE(shot.save(name)) << name.toStdString();
        }
    }
    QApplication::setPalette(light);
    KtColor::setDarkModeForTest(false);
}
