/*
 * Drives one document list control through direct handler calls and real Qt events, and checks
 * what it selects, scrolls, caches and reports. The fixture builds the control, turns its signals
 * and key callback into text lines in a shared log, and supplies rows whose column 20 holds the
 * keys 1000, 1001 and so on. A test fills rows, sets a selection, acts, then compares log and
 * state, so set-up steps that raise Change must be followed by a cleared log. The cache tests
 * attach a recording owner and run paint and timer steps by hand, which keeps the order of
 * requests fixed.
 */
#include "QStringPrinter.h"

#include "doclist/KtListBox.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Keys travel as one-character strings, and the fixture logs an unhandled key by its character
// code: a Down that the list passes on appears as "KeyDown 31", a Shift-Tab as "KeyDown 9".
const QString Up(QChar(30)), Down(QChar(31)), Left(QChar(28)), Right(QChar(29));
const QString Home(QChar(1)), End(QChar(4)), PageUp(QChar(11)), PageDown(QChar(12));
const QString Return(QChar(13)), Enter(QChar(3)), Tab(QChar(9));

// A document list on screen (offscreen platform) with a logging owner. In
// list mode its list canvas is 400 pixels high at y 22 below the header.
class ListFixture : public ::testing::Test
{
protected:
    // 422 is the 22 pixel header plus a list canvas of 400, so 20 rows of 20 pixels fit exactly.
    // The scroll figures in the list mode tests rest on this.
    void SetUp() override { make(400, 422); }

    // A test may call this again to get a control of another size. The old list is destroyed and
    // the new one starts with default state and no rows, so view mode, row height and rows have to
    // be set afterwards.
    void make(int w, int h)
    {
        list = std::make_unique<KtListBox>();
        list->resize(w, h);
        // Valid heading indexes are therefore 0 to 8; the test of the row store relies on 9 being
        // refused.
        list->ColumnCount(9);
        list->show();
        QObject::connect(list.get(), &KtListBox::Change, [this] { log << "Change"; });
        QObject::connect(list.get(), &KtListBox::CellClick,
                         [this](int r) { log << QStringLiteral("CellClick %1").arg(r); });
        QObject::connect(list.get(), &KtListBox::DoubleClick,
                         [this](int r) { log << QStringLiteral("DoubleClick %1").arg(r); });
        QObject::connect(list.get(), &KtListBox::DragDocument, [this](int x, int y) {
            log << QStringLiteral("Drag %1,%2").arg(x).arg(y);
        });
        QObject::connect(list.get(), &KtListBox::NextFocus, [this] { log << "NextFocus"; });
        QObject::connect(list.get(), &KtListBox::ModeChanged, [this] { log << "ModeChanged"; });
        QObject::connect(list.get(), &KtListBox::HeaderPressed, [this](int c, bool d) {
            log << QStringLiteral("HeaderPressed %1 %2").arg(c).arg(d);
        });
        QObject::connect(list.get(), &KtListBox::HeaderMenu, [this](int c, int x, int y) {
            log << QStringLiteral("HeaderMenu %1 %2 %3").arg(c).arg(x).arg(y);
        });
        // The return value tells the list whether its owner used the key, and CanvasList_KeyDown
        // hands that answer on. The -1 keeps an empty key from being indexed.
        list->KeyDown = [this](const QString &key) {
            log << QStringLiteral("KeyDown %1").arg(key.isEmpty() ? -1 : key.at(0).unicode());
            return ownerAnswer;
        };
        // Showing and sizing the control may already have raised signals; a test must start from
        // an empty log.
        log.clear();
    }

    // Row i gets the key 1000 + i in column 20, the key under which pictures, details and document
    // values are cached. Row 30 is thus "1030" in the cache tests. Rows from an earlier fill are
    // dropped first, but the picture cache survives that.
    void fill(int n)
    {
        list->DeleteAllRows();
        for (int i = 0; i < n; ++i) {
            list->AddRow(QStringLiteral("B"));
            list->Cell(list->LastIndex(), 20, QString::number(1000 + i));
        }
        list->ResizeScroll();
    }

    // ListIndex(-1) empties the selection and raises Change, while Selected adds rows silently,
    // hence the clearing of the log at the end. A QSet has no fixed order, so no test may depend
    // on which of the rows was selected last.
    void select(const QSet<int> &rows)
    {
        list->ListIndex(-1);
        for (int r : rows)
            list->Selected(r, true);
        log.clear();
    }

    // Asks the control row by row instead of trusting SelCount or ListIndex, so that a wrong extra
    // row shows up in the comparison.
    QSet<int> selection() const
    {
        QSet<int> s;
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Selected(r))
                s.insert(r);
        return s;
    }

    // Both ends are included: range(2, 5) is 2, 3, 4, 5. With b below a the set is empty.
    static QSet<int> range(int a, int b)
    {
        QSet<int> s;
        for (int r = a; r <= b; ++r)
            s.insert(r);
        return s;
    }

    // A press on the list canvas on a row (list mode, rows 20 high, no scroll).
    ListPointer onRow(int row, qint64 ticks = 100000) const
    {
        ListPointer p;
        p.x = 100;
        // Five pixels into the row, so row 3 gives y 65. Moves of up to 6 pixels down stay inside
        // the same row, which the double click cases need.
        p.y = row * 20 + 5;
        p.ticks = ticks;
        return p;
    }

    // Calls the paint handler directly on an image of the canvas's size, so a test knows exactly
    // when a paint has happened. The painter is declared after the image and is therefore
    // destroyed first, as Qt requires of a painter on a paint device.
    void paintList()
    {
        QImage img(list->CanvasList->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter g(&img);
        list->CanvasList_Paint(g, img.width(), img.height());
    }

    std::unique_ptr<KtListBox> list;
    QStringList log;
    // What the owner answers to a key the list did not use. Set it to true only around the call
    // under test, or later keys will look consumed.
    bool ownerAnswer = false;
};

} // namespace

// ---------------------------------------------------------------- state

TEST_F(ListFixture, OpenStepAndDefaultAnswers)
{
    EXPECT_EQ(list->RowHeight, 20);
    EXPECT_EQ(list->DisplayMode, KtListBox::ViewModeList);
    EXPECT_EQ(list->SortedColumn, -1);
    EXPECT_EQ(list->ScrollAlpha, 255);
    EXPECT_FALSE(list->Scroll.Visible);
    EXPECT_EQ(list->Scroll.Width, 8);
    EXPECT_EQ(list->Scroll.Down, -1);
    // -1 means that the kind of wheel is not known yet; the wheel tests show it turning to 0 for
    // notches and 1 for pixel deltas.
    EXPECT_EQ(list->UsesPixelDeltas, -1);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->CanvasList->geometry(), QRect(0, 22, 400, 400));
    EXPECT_FALSE(list->CanvasHeader->isHidden());
    EXPECT_EQ(list->ListHeight, 400);
    EXPECT_EQ(list->IcShadTop.size(), QSize(16, 8));
    EXPECT_EQ(list->IcShadBot.size(), QSize(16, 8));
    // The two shadows fade in opposite directions: the top one is denser at its first line than
    // further down, and the bottom one starts fully transparent.
    EXPECT_GT(qAlpha(list->IcShadTop.pixel(0, 0)), qAlpha(list->IcShadTop.pixel(0, 6)));
    EXPECT_EQ(qAlpha(list->IcShadBot.pixel(0, 0)), 0);

    // No callbacks are attached here, so each raise function must supply its own default: no
    // document value, a null picture, an empty detail, an unused key, the accent colour it was
    // given, and black.
    KtListBox bare;
    EXPECT_EQ(bare.raiseGetRowDoc("1"), 0);
    EXPECT_TRUE(bare.raiseGetRowPicture("1").isNull());
    EXPECT_EQ(bare.raiseGetRowDetail("1"), QString());
    EXPECT_FALSE(bare.raiseKeyDown("x"));
    EXPECT_EQ(bare.raiseAccentColor(QColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(bare.raiseTypeColor("B"), QColor(Qt::black));
    // Keys that reach no owner are not consumed.
    EXPECT_FALSE(bare.CanvasList_KeyDown(QStringLiteral("q"), false, false));
}

TEST_F(ListFixture, RowStoreMembers)
{
    fill(10);
    list->ListIndex(3);
    // Setting the current row to the value it already has raises Change again, so three calls give
    // three events. Owners cannot take Change as proof of a difference.
    list->ListIndex(3);
    list->ListIndex(-1);
    EXPECT_EQ(log, QStringList({"Change", "Change", "Change"}));
    EXPECT_EQ(list->SelCount(), 0);
    log.clear();
    list->Selected(6, true);
    list->Selected(2, true);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(list->ListIndex(), 2);

    list->SetHeading(9, QStringLiteral("nine"));
    list->SetHeading(8, QStringLiteral("eight"));
    EXPECT_EQ(list->Heading[9], QString());
    EXPECT_EQ(list->Heading[8], QStringLiteral("eight"));

    QList<int> lengths;
    for (int i = 0; i < 20; ++i)
        lengths << i + 1;
    // The list holds 1 to 20, so entry 12 is 13. The shorter list that follows must also overwrite
    // what this one left behind, otherwise entry 2 would still read 3.
    list->SetLength(lengths);
    EXPECT_EQ(list->TextLen[12], 13);
    list->SetLength({7, 8}); // too short: the rest counts as 0
    EXPECT_EQ(list->TextLen[1], 8);
    EXPECT_EQ(list->TextLen[2], 0);

    list->RowPicture.insert(QStringLiteral("1003"), QImage());
    list->RowDoc.insert(QStringLiteral("1003"), 4);
    list->SetLength(lengths);
    list->ScrollValue = list->DeltaValue = 50;
    // Emptying the rows also resets the text lengths and both scroll positions, but leaves the
    // picture cache alone: a refill with the same documents can then reuse its pictures.
    list->DeleteAllRows();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->TextLen[3], 0);
    EXPECT_EQ(list->ScrollValue, 0);
    EXPECT_EQ(list->DeltaValue, 0);
    EXPECT_TRUE(list->RowPicture.contains(QStringLiteral("1003")));

    list->removePicID(QStringLiteral("9999"));
    EXPECT_EQ(list->RowPicture.size(), 1);
    // Removes the picture alone. The document value under the same key stays until Reset, and an
    // unknown key such as 9999 is ignored.
    list->removePicID(QStringLiteral("1003"));
    EXPECT_TRUE(list->RowPicture.isEmpty());
    EXPECT_EQ(list->RowDoc.value(QStringLiteral("1003")), 4);

    fill(5);
    list->dicIcon.insert(QStringLiteral("B"), QImage(4, 4, QImage::Format_ARGB32));
    list->RowDetail.insert(QStringLiteral("1001"), QStringLiteral("d"));
    list->SortedColumn = 3;
    // Goes further than DeleteAllRows by emptying the icons and the row caches too, yet the sorted
    // column and the headings are kept.
    list->Reset();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_TRUE(list->dicIcon.isEmpty());
    EXPECT_TRUE(list->RowDetail.isEmpty());
    EXPECT_TRUE(list->RowDoc.isEmpty());
    EXPECT_EQ(list->SortedColumn, 3);
    EXPECT_EQ(list->Heading[8], QStringLiteral("eight"));

    // Out-of-range cells and rows read as empty and change nothing.
    EXPECT_EQ(list->Cell(3, 1), QString());
    // Index 3 does not exist after Reset. The write must neither create a row nor fail, since
    // callers may hold an index from before a refill.
    list->Cell(3, 1, QStringLiteral("x"));
    EXPECT_FALSE(list->Selected(3));
    EXPECT_EQ(list->ColumnSortDirection(-1), 0);
}

// ---------------------------------------------------------------- mouse

TEST_F(ListFixture, PressSelectsAndRaisesEventsInOrder)
{
    // Each case gives the selection before a press, the press itself, and the expected events,
    // selection and return value. The order of events matters: Change comes before CellClick, so
    // the owner sees the new selection when it handles the click.
    struct Case
    {
        const char *name;
        QSet<int> before;
        int row; // -1: empty space below the rows
        bool shift, command, contextual;
        QStringList events;
        QSet<int> after;
        bool answer;
    };
    // A plain press on a selected row keeps {1, 3}, because a drag of the whole selection may
    // follow. Shift extends from the first selected row when the press is below it, so {2, 8} with
    // row 5 gives 2 to 5 and drops 8; above the selection it reaches to the last one, so {4, 6}
    // with row 1 gives 1 to 6. Shift with Command gives 2 to 4: the range 2 to 5 with the pressed
    // row toggled off.
    const std::vector<Case> cases = {
        {"plain, unselected", {}, 2, false, false, false,
         {"Change", "Change", "CellClick 2"}, {2}, true},
        {"plain, selected", {1, 3}, 3, false, false, false, {"Change", "CellClick 3"}, {1, 3}, true},
        {"shift below", {2}, 5, true, false, false, {"Change", "CellClick 5"}, range(2, 5), true},
        {"shift, nothing selected", {}, 4, true, false, false, {"Change", "CellClick 4"}, {4}, true},
        {"shift inside", {2, 8}, 5, true, false, false, {"Change", "CellClick 5"}, range(2, 5), true},
        {"shift above", {4, 6}, 1, true, false, false, {"Change", "CellClick 1"}, range(1, 6), true},
        {"shift and command", {2}, 5, true, true, false, {"Change", "CellClick 5"}, range(2, 4), true},
        {"command adds", {2}, 5, false, true, false, {"Change", "CellClick 5"}, {2, 5}, true},
        {"command on the only one", {2}, 2, false, true, false, {"Change", "CellClick 2"}, {}, true},
        {"empty space", {2, 3}, -1, false, false, false, {"Change", "Change"}, {}, true},
        {"shift on empty space", {2}, -1, true, false, false, {"Change", "Change"}, {}, true},
        {"contextual, unselected", {2}, 4, false, false, true,
         {"Change", "Change", "CellClick 4"}, {4}, false},
        {"contextual, selected", {2, 3}, 2, false, false, true, {"Change", "CellClick 2"}, {2, 3}, false},
        {"contextual, empty space", {2, 3}, -1, false, false, true, {"Change"}, {2, 3}, false},
    };
    fill(10);
    for (const Case &c : cases) {
        select(c.before);
        // The cases all press at tick 100000. Without this reset two neighbouring cases on nearby
        // points would count as a double click and raise other events.
        list->lastClickTicks = -1000;
        // Ten rows end at y 200, and row 15 gives y 305, which is still on the canvas but below
        // the rows.
        ListPointer p = onRow(c.row < 0 ? 15 : c.row);
        p.shift = c.shift;
        p.command = c.command;
        p.contextual = c.contextual;
        EXPECT_EQ(list->CanvasList_MouseDown(p), c.answer) << c.name;
        EXPECT_EQ(log, c.events) << c.name;
        EXPECT_EQ(selection(), c.after) << c.name;
        // No release is sent, as it could collapse the selection just checked. The state a press
        // may leave behind is therefore put back by hand.
        list->Scroll.Down = -1;
        list->ListDraged = false;
    }
}

TEST_F(ListFixture, ReleaseCollapsesAMultipleSelectionAndTellsTheOwner)
{
    fill(10);
    select({2, 3, 4});
    list->CanvasList_MouseDown(onRow(3));
    EXPECT_EQ(selection(), QSet<int>({2, 3, 4}));
    // The press kept all three rows, since it could have begun a drag. Only the release shows that
    // it was a click, and then the selection shrinks to the row under the pointer with one more
    // Change.
    list->CanvasList_MouseUp(onRow(3));
    EXPECT_EQ(selection(), QSet<int>({3}));
    EXPECT_EQ(log, QStringList({"Change", "CellClick 3", "Change"}));

    // A release that changes nothing raises nothing.
    log.clear();
    list->CanvasList_MouseUp(onRow(3));
    EXPECT_TRUE(log.isEmpty());

    // Landing on an unselected row leaves nothing selected.
    select({2, 3, 4});
    list->lastClickTicks = -1000;
    list->CanvasList_MouseDown(onRow(3));
    list->CanvasList_MouseUp(onRow(7));
    EXPECT_TRUE(selection().isEmpty());

    // After a drag-out the selection stays whole.
    select({2, 3, 4});
    list->lastClickTicks = -1000;
    list->CanvasList_MouseDown(onRow(3));
    // The press was at y 65 and this is y 71, one pixel beyond the limit of 5, so the drag starts.
    // ListDraged is what makes the next release leave the selection alone, and that release must
    // clear it again.
    list->CanvasList_MouseDrag(100, 3 * 20 + 5 + 6);
    EXPECT_TRUE(list->ListDraged);
    list->CanvasList_MouseUp(onRow(3));
    EXPECT_EQ(selection(), QSet<int>({2, 3, 4}));
    EXPECT_FALSE(list->ListDraged);

    // With Shift or Command held at the release nothing collapses.
    select({2, 3, 4});
    ListPointer up = onRow(3);
    up.command = true;
    // No press precedes this release, so it tests the modifier on its own: without Command the
    // same release would leave row 3 alone.
    list->CanvasList_MouseUp(up);
    EXPECT_EQ(selection(), QSet<int>({2, 3, 4}));
}

TEST_F(ListFixture, DoubleClickTiming)
{
    // Time and distance limits are both inclusive. With the first press at tick 5000 and (100,
    // 45), a second at tick 5020 or at (105, 50) opens the row, while tick 5021, x 106 or y 51
    // does not.
    struct Case { qint64 dt; int dx, dy; bool doubleClick; };
    const std::vector<Case> cases = {
        {20, 0, 0, true}, {21, 0, 0, false}, {0, 5, 5, true}, {0, 6, 0, false},
        {0, 0, 6, false}, {0, -5, 0, true},
    };
    fill(10);
    for (const Case &c : cases) {
        select({});
        list->lastClickTicks = -1000;
        ListPointer first = onRow(2, 5000);
        list->CanvasList_MouseDown(first);
        list->CanvasList_MouseUp(first);
        // The first click has logged its own Change and CellClick by now. Clearing here lets the
        // comparison show that a double click gives Change and DoubleClick without another
        // CellClick.
        log.clear();
        ListPointer second = first;
        second.ticks += c.dt;
        second.x += c.dx;
        second.y += c.dy;
        list->CanvasList_MouseDown(second);
        // Taken from the moved point rather than assumed: y runs from 45 to 51 in these cases, so
        // it stays row 2.
        const int row = second.y / 20;
        if (c.doubleClick)
            EXPECT_EQ(log, QStringList({"Change", QStringLiteral("DoubleClick %1").arg(row)}))
                << c.dt << " " << c.dx << " " << c.dy;
        else
            EXPECT_FALSE(log.contains(QStringLiteral("DoubleClick %1").arg(row)))
                << c.dt << " " << c.dx << " " << c.dy;
        list->CanvasList_MouseUp(second);
    }

    // A third press within 20 ticks of the first raises DoubleClick again.
    select({});
    list->lastClickTicks = -1000;
    list->CanvasList_MouseDown(onRow(2, 9000));
    list->CanvasList_MouseDown(onRow(2, 9010));
    log.clear();
    // Tick 9019 is 19 after the first press and 9 after the second. Having raised DoubleClick once
    // does not end the pairing.
    list->CanvasList_MouseDown(onRow(2, 9019));
    EXPECT_TRUE(log.contains("DoubleClick 2"));

    // The drag limit after a double click counts from the first click.
    list->CanvasList_MouseDrag(100, 2 * 20 + 5 + 5);
    EXPECT_FALSE(log.contains("Drag 100,50"));

    // Through real mouse events on the canvas.
    log.clear();
    QTest::mouseClick(list->CanvasList, Qt::LeftButton, {}, QPoint(50, 25));
    QTest::mouseClick(list->CanvasList, Qt::LeftButton, {}, QPoint(51, 26));
    EXPECT_TRUE(log.contains("DoubleClick 1"));
}

// On a busy machine the first click's work holds the second press back:
// handled 2 s later, a press that the window system reports as the second
// of a double click still opens the row; a plain press that late does not.
TEST_F(ListFixture, ADoubleClickOfTheWindowSystemCountsHoweverLateItIsHandled)
{
    fill(10);
    qint64 now = 5000;
    // The list reads the time through this callback, so adding to the variable moves its clock
    // without any waiting. At 120 ticks for 2 s, the double click limit of 20 ticks is a third of
    // a second.
    list->TickSource = [&now] { return now; };
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "reported as a double click" : "a plain second press");
        select({});
        list->lastClickTicks = -1000;
        QTest::mouseClick(list->CanvasList, Qt::LeftButton, {}, QPoint(50, 25));
        log.clear();
        now += 120;
        if (reported) {
            // The click on the other branch differs only in the event type Qt delivers. That type
            // overrides the tick limit, which 120 ticks would otherwise have exceeded.
            QTest::mouseDClick(list->CanvasList, Qt::LeftButton, {}, QPoint(50, 25));
            EXPECT_TRUE(log.contains(QStringLiteral("DoubleClick 1"))) << log.join(QLatin1Char(' ')).toStdString();
        } else {
            QTest::mouseClick(list->CanvasList, Qt::LeftButton, {}, QPoint(50, 25));
            EXPECT_FALSE(log.contains(QStringLiteral("DoubleClick 1"))) << log.join(QLatin1Char(' ')).toStdString();
        }
        // The button is up before the next pass, whichever branch ran; a press left open could
        // turn later events into a drag.
        QTest::mouseRelease(list->CanvasList, Qt::LeftButton, {}, QPoint(50, 25));
        now += 120;
    }
}

TEST_F(ListFixture, DragOutThreshold)
{
    fill(10);
    list->CanvasList_MouseDown(onRow(2));
    log.clear();
    // The press was at (100, 45). Five pixels in both directions together still do not count,
    // because x and y are measured separately; 6 to the right or 6 up does.
    list->CanvasList_MouseDrag(105, 50);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(list->ListDraged);
    list->CanvasList_MouseDrag(106, 45);
    list->CanvasList_MouseDrag(100, 39);
    // Each move past the limit reports again with its own position, so the owner must expect
    // several Drag events from one press. Nothing scrolls meanwhile.
    EXPECT_EQ(log, QStringList({"Drag 106,45", "Drag 100,39"}));
    EXPECT_TRUE(list->ListDraged);
    EXPECT_EQ(list->ScrollValue, 0);
}

TEST_F(ListFixture, ScrollBarZonePressAndThumbDrag)
{
    fill(1000);
    list->ShowScroll = true;
    // 1000 rows are 20,000 pixels, so the largest offset is 19,600. The thumb is 32 high and its
    // top runs from 26 to 386, a travel of 360 for those 19,600 pixels.
    list->ScrollResfresh();
    ASSERT_EQ(list->Scroll.Height, 32);
    ASSERT_EQ(list->Scroll.Top, 26);
    select({5});

    // The upper part of the drawn thumb (drawn 23 pixels higher) is the thumb.
    ListPointer p;
    p.x = 400 - 16;
    p.y = 3;
    EXPECT_TRUE(list->CanvasList_MouseDown(p));
    EXPECT_EQ(list->ScrollValue, 0);
    // Scroll.Down keeps where the press took hold, and -1 means that the thumb is not held. Later
    // drags are measured from it, so the thumb does not jump when it is grabbed.
    EXPECT_EQ(list->Scroll.Down, 3);
    // Dragging moves the thumb by the pointer's move.
    list->CanvasList_MouseDrag(390, 103);
    EXPECT_EQ(list->Scroll.Top, 126);
    EXPECT_EQ(list->ScrollValue, 5444);
    EXPECT_EQ(list->DeltaValue, 5444);
    // Past the bottom the thumb stops at the end of the track.
    list->CanvasList_MouseDrag(390, 2000);
    EXPECT_EQ(list->Scroll.Top, 22 + 400 - 32 - 4);
    EXPECT_EQ(list->ScrollValue, 19600);
    ListPointer up = p;
    up.y = 2000;
    list->CanvasList_MouseUp(up);
    EXPECT_EQ(list->Scroll.Down, -1);

    // A press on the track makes the thumb jump under the pointer.
    list->ScrollValue = list->DeltaValue = 0;
    list->ScrollResfresh();
    p.y = 200;
    EXPECT_TRUE(list->CanvasList_MouseDown(p));
    // The thumb is centred on the pointer: 200 + 23 - 16 gives a top of 207, which is 181 into the
    // travel, and 181 * 19600 / 360 = 9854.
    EXPECT_EQ(list->ScrollValue, 9854);
    list->CanvasList_MouseUp(p);
    // The bar lies over the rows, so a press in its zone must not reach them: the selection stays
    // and no event is raised.
    EXPECT_EQ(selection(), QSet<int>({5}));
    EXPECT_TRUE(log.isEmpty());

    // Content exactly as tall as the list: the thumb cannot scroll.
    fill(20);
    list->ScrollResfresh();
    p.y = 300;
    EXPECT_TRUE(list->CanvasList_MouseDown(p));
    EXPECT_EQ(list->ScrollValue, 0);
    list->CanvasList_MouseDrag(390, 100);
    EXPECT_EQ(list->ScrollValue, 0);
}

TEST_F(ListFixture, GridThumbJumpStopsAtTheLastLine)
{
    make(1030, 600);
    list->ViewMode(KtListBox::ViewModeGrid);
    list->DefaultRowHeight(256);
    ASSERT_EQ(list->GridDivision, 4);
    fill(10);
    list->ShowScroll = true;
    ListPointer p;
    p.x = 1025;
    p.y = 590;
    list->CanvasList_MouseDown(p);
    // Ten tiles in four columns make three lines, 768 pixels in all, so a view of 600 leaves 168
    // as the largest offset. The count of lines matters here, not the count of tiles.
    EXPECT_EQ(list->ScrollValue, 168);
}

TEST_F(ListFixture, HoverOverTheScrollBarZone)
{
    fill(1000);
    list->ShowScroll = true;
    // Timers are stopped first so that the checks for an active timer below can only be met by the
    // call under test.
    list->TimerON->stop();
    list->TimerHide->stop();
    list->CanvasList_MouseMove(384, 50); // exactly width - 16: neither in nor out
    EXPECT_FALSE(list->MouseOverScroll);
    list->CanvasList_MouseMove(390, 50);
    EXPECT_TRUE(list->MouseOverScroll);
    EXPECT_TRUE(list->DisplayScrollBack);
    EXPECT_EQ(list->Scroll.Width, 10);
    EXPECT_EQ(list->Scroll.Left, 400 - 13);
    // Entering the zone widens the thumb from 8 to 10 and starts the fade-in. It is stopped again
    // at once, which leaves the bar hidden for the next step.
    EXPECT_TRUE(list->TimerON->isActive());
    list->TimerON->stop();
    list->CanvasList_MouseMove(100, 50);
    EXPECT_FALSE(list->MouseOverScroll);
    EXPECT_FALSE(list->TimerHide->isActive()); // the bar is hidden

    // The wait before the fade-out does nothing while the pointer is in the
    // zone, and starts the fade-out once it has left.
    list->CanvasList_MouseMove(390, 50);
    list->TimerHide->start();
    // Called by hand in place of the timer running out. With the pointer still in the zone the
    // wait simply goes on, so the bar cannot vanish under the pointer.
    list->TimerHide_Action();
    EXPECT_FALSE(list->TimerOFF->isActive());
    EXPECT_TRUE(list->TimerHide->isActive());
    list->MouseOverScroll = false;
    list->TimerHide_Action();
    EXPECT_TRUE(list->TimerOFF->isActive());
    EXPECT_FALSE(list->TimerHide->isActive());

    // The control's own hover (over the header strip) widens the thumb too.
    list->TimerOFF->stop();
    list->Scroll.Width = 8;
    list->Event_MouseMove(395, 5);
    EXPECT_TRUE(list->MouseOverScroll);
    EXPECT_EQ(list->Scroll.Width, 10);
    list->Event_MouseMove(10, 5);
    EXPECT_FALSE(list->MouseOverScroll);
    EXPECT_TRUE(list->TimerHide->isActive());
}

TEST_F(ListFixture, FadeInAndOut)
{
    list->TimerON->stop();
    list->TimerHide->stop();
    std::vector<double> levels;
    for (int i = 0; i < 5; ++i) {
        list->TimerON_Action();
        levels.push_back(list->ScrollAlpha);
    }
    // The values fall as the bar appears: 255 is fully faded, each step takes off 32, and the
    // fifth stops at 112 where a full step would give 95.
    EXPECT_EQ(levels, std::vector<double>({223, 191, 159, 127, 112}));
    EXPECT_TRUE(list->Scroll.Visible);
    EXPECT_EQ(list->Scroll.Alpha, 112);
    EXPECT_FALSE(list->TimerON->isActive());
    // The end of the fade-in starts the wait that leads to the fade-out, so the three timers hand
    // over to each other: TimerON, TimerHide, TimerOFF.
    EXPECT_TRUE(list->TimerHide->isActive());
    list->TimerHide->stop();

    list->Scroll.Width = 10;
    list->DisplayScrollBack = true;
    list->TimerOFF_Action();
    list->TimerOFF_Action();
    EXPECT_EQ(list->ScrollAlpha, 176);
    // The wheel interrupts: the fade-in goes on from 176.
    list->TimerON_Action();
    EXPECT_EQ(list->ScrollAlpha, 144);
    list->TimerON_Action();
    EXPECT_EQ(list->ScrollAlpha, 112);
    list->TimerHide->stop();
    for (int i = 0; i < 3; ++i)
        list->TimerOFF_Action();
    // Three steps of 32 from 112 would give 208, but the last one goes straight to 255. Only then
    // is the bar hidden, narrowed to 8 and its background switched off for the next showing.
    EXPECT_EQ(list->ScrollAlpha, 255);
    EXPECT_FALSE(list->Scroll.Visible);
    EXPECT_EQ(list->Scroll.Width, 8);
    EXPECT_FALSE(list->DisplayScrollBack);
    EXPECT_FALSE(list->TimerOFF->isActive());
}

// ---------------------------------------------------------------- wheel

TEST_F(ListFixture, WheelScrollsWithinTheContent)
{
    fill(5); // shorter than the list
    // Fixes the wheel kind to notches, where one unit is a row of 20 pixels. The content of 100
    // pixels fits, so the position has to stay at 0.
    list->UsesPixelDeltas = 0;
    list->CanvasList_MouseWheel(0, 0, 0, 3);
    EXPECT_EQ(list->ScrollValue, 0);

    fill(100); // largest offset 1,600
    list->CanvasList_MouseWheel(0, 0, 0, 2);
    EXPECT_EQ(list->ScrollValue, 40);
    list->CanvasList_MouseWheel(0, 0, 0, 1);
    EXPECT_EQ(list->ScrollValue, 60);
    EXPECT_EQ(list->LastScrollValue, 60);
    // With the last argument set, one notch moves four rows: 60 + 80 = 140.
    list->CanvasList_MouseWheel(0, 0, 0, 1, true);
    EXPECT_EQ(list->ScrollValue, 140);
    list->CanvasList_MouseWheel(0, 0, 0, 500);
    EXPECT_EQ(list->ScrollValue, 1600);
    list->CanvasList_MouseWheel(0, 0, 0, 5);
    EXPECT_EQ(list->ScrollValue, 1600);
    EXPECT_EQ(list->DeltaValue, 1600);
    list->CanvasList_MouseWheel(0, 0, 0, -500);
    EXPECT_EQ(list->ScrollValue, 0);

    // Precise deltas use the factor table.
    list->UsesPixelDeltas = 1;
    list->CanvasList_MouseWheel(0, 0, 0, 7);
    EXPECT_EQ(list->ScrollValue, 17);

    // Above the top, an upward delta is consumed and changes nothing.
    list->ScrollValue = -5;
    list->DeltaValue = 30;
    EXPECT_TRUE(list->CanvasList_MouseWheel(0, 0, 0, -3));
    EXPECT_EQ(list->ScrollValue, -5);
    // The two positions were set apart above so that the result tells them apart: 34 lies just
    // above DeltaValue at 30, far from ScrollValue at -5.
    EXPECT_FALSE(list->CanvasList_MouseWheel(0, 0, 0, 3));
    EXPECT_EQ(list->ScrollValue, 34);

    // A horizontal event leaves the position alone.
    EXPECT_FALSE(list->CanvasList_MouseWheel(0, 0, 5, 0));
    EXPECT_EQ(list->ScrollValue, 34);
}

TEST_F(ListFixture, GridWheelStopsAtTheLastLine)
{
    make(1030, 600);
    list->ViewMode(KtListBox::ViewModeGrid);
    list->DefaultRowHeight(256);
    fill(10);
    list->UsesPixelDeltas = 0;
    list->CanvasList_MouseWheel(0, 0, 0, 100);
    EXPECT_EQ(list->ScrollValue, 3 * 256 - 600);
}

TEST_F(ListFixture, WheelEventsFromThePlatform)
{
    fill(100);
    auto send = [&](QPoint pixel, QPoint angle) {
        // Sent straight to the canvas and handled before the call returns. An empty pixel delta
        // stands for an ordinary wheel, for which Qt reports 120 angle units per notch, negative
        // when scrolling down.
        QWheelEvent e(QPointF(50, 50), list->CanvasList->mapToGlobal(QPointF(50, 50)), pixel,
                      angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->CanvasList, &e);
    };
    send({}, {0, -120}); // one line down
    EXPECT_EQ(list->UsesPixelDeltas, 0);
    EXPECT_EQ(list->ScrollValue, 20);
    // The rest is kept between events; if each were rounded alone, two halves would be lost and a
    // fine-stepped wheel would never scroll.
    send({}, {0, -60}); // half a line waits for the other half
    EXPECT_EQ(list->ScrollValue, 20);
    send({}, {0, -60});
    EXPECT_EQ(list->ScrollValue, 40);
    send({0, -7}, {0, -56}); // a trackpad's pixels
    EXPECT_EQ(list->UsesPixelDeltas, 1);
    EXPECT_EQ(list->ScrollValue, 57);
    // The pointer may come back with another device, so the wheel kind is forgotten on entering
    // and decided anew by the next wheel event.
    list->Event_MouseEnter();
    EXPECT_EQ(list->UsesPixelDeltas, -1);
    EXPECT_TRUE(list->TimerON->isActive() || list->ScrollAlpha < 255);
}

// ---------------------------------------------------------------- keyboard

TEST_F(ListFixture, KeysInListMode)
{
    fill(100);
    list->ListIndex(19);
    log.clear();
    EXPECT_TRUE(list->CanvasList_KeyDown(Down, false, false));
    EXPECT_EQ(list->ListIndex(), 20);
    // Row 19 ends at y 400, the bottom edge of the view. Row 20 ends at 420, so the list scrolls
    // by just the 20 pixels needed to show it.
    EXPECT_EQ(list->ScrollValue, 20);
    EXPECT_EQ(list->DeltaValue, 20);
    EXPECT_EQ(log, QStringList({"Change", "Change"}));

    // Edges and sideways arrows go to the owner.
    list->ListIndex(0);
    log.clear();
    // At row 0 Up has nowhere to go, so the return value is the owner's answer. Setting it to true
    // proves that the answer is passed through and not replaced by false.
    ownerAnswer = true;
    EXPECT_TRUE(list->CanvasList_KeyDown(Up, false, false));
    ownerAnswer = false;
    EXPECT_FALSE(list->CanvasList_KeyDown(Left, false, false));
    EXPECT_FALSE(list->CanvasList_KeyDown(Right, false, false));
    list->ListIndex(99);
    log.clear();
    EXPECT_FALSE(list->CanvasList_KeyDown(Down, false, false));
    EXPECT_EQ(log, QStringList({"KeyDown 31"}));

    // Three selected, Down without Shift: the last one, then the next.
    select({4, 7, 9});
    EXPECT_TRUE(list->CanvasList_KeyDown(Down, false, false));
    EXPECT_EQ(selection(), QSet<int>({10}));
    EXPECT_EQ(log, QStringList({"Change", "Change", "Change"}));
    select({4, 7, 9});
    // Up works from the other end: the selection shrinks to its first row, 4, and then moves to 3.
    list->CanvasList_KeyDown(Up, false, false);
    EXPECT_EQ(selection(), QSet<int>({3}));

    // Shift extends by one row.
    select({5, 6, 7});
    list->CanvasList_KeyDown(Down, true, false);
    EXPECT_EQ(selection(), range(5, 8));
    // Shift-Up extends the block at its upper end; it does not take back the row that Shift-Down
    // just added, so 5 to 8 becomes 4 to 8.
    list->CanvasList_KeyDown(Up, true, false);
    EXPECT_EQ(selection(), range(4, 8));
    EXPECT_EQ(list->ScrollValue, 20);

    // Return opens the current row; without one it goes to the owner.
    select({12});
    EXPECT_TRUE(list->CanvasList_KeyDown(Return, false, false));
    EXPECT_TRUE(list->CanvasList_KeyDown(Enter, false, false));
    EXPECT_EQ(log, QStringList({"DoubleClick 12", "DoubleClick 12"}));
    select({});
    EXPECT_FALSE(list->CanvasList_KeyDown(Return, false, false));
    EXPECT_EQ(log, QStringList({"KeyDown 13"}));

    // Tab passes the focus on; Shift-Tab goes to the owner.
    log.clear();
    EXPECT_TRUE(list->CanvasList_KeyDown(Tab, false, false));
    EXPECT_FALSE(list->CanvasList_KeyDown(Tab, true, false));
    EXPECT_EQ(log, QStringList({"NextFocus", "KeyDown 9"}));

    // Command-A and Command-D.
    log.clear();
    // The letter is given once as a capital and once in lower case, so both spellings have to work
    // with Command.
    EXPECT_TRUE(list->CanvasList_KeyDown(QStringLiteral("A"), false, true));
    EXPECT_EQ(list->SelCount(), 100);
    EXPECT_TRUE(list->CanvasList_KeyDown(QStringLiteral("d"), false, true));
    EXPECT_EQ(list->SelCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(log, QStringList({"Change", "Change", "Change"}));

    // Down with no current row starts at row 0.
    list->CanvasList_KeyDown(Down, false, false);
    EXPECT_EQ(list->ListIndex(), 0);

    // Scrolling keys keep the selection and stay within 0..1,600.
    struct Case { QString key; int from, to; };
    // A page is the view less one row, 400 - 20 = 380, so one row stays in sight: 0 goes to 380
    // and 500 to 120. From 100 the result would be -280 and stops at 0.
    const std::vector<Case> scrolls = {
        {End, 0, 1600},     {PageDown, 1600, 1600}, {Home, 900, 0},
        {PageUp, 0, 0},     {PageDown, 0, 380},     {PageUp, 500, 120},
        {PageUp, 100, 0},
    };
    for (const Case &c : scrolls) {
        // Both positions are set together, because the keys must leave them equal; a difference
        // would make the next wheel event start from an old place.
        list->ScrollValue = list->DeltaValue = c.from;
        log.clear();
        EXPECT_TRUE(list->CanvasList_KeyDown(c.key, false, false));
        EXPECT_EQ(list->ScrollValue, c.to) << int(c.key.at(0).unicode()) << " from " << c.from;
        EXPECT_EQ(list->DeltaValue, c.to);
        EXPECT_TRUE(log.isEmpty());
    }
    EXPECT_EQ(list->ListIndex(), 0);
}

// Vertical arrows move by a line of four tiles and sideways arrows by one. At an edge the grid
// keeps the tile and consumes the key, unlike list mode, which asks the owner.
TEST_F(ListFixture, KeysInGridAndTableMode)
{
    make(1030, 400);
    list->ViewMode(KtListBox::ViewModeGrid);
    list->DefaultRowHeight(256);
    ASSERT_EQ(list->GridDivision, 4);
    fill(10);

    select({9});
    EXPECT_TRUE(list->CanvasList_KeyDown(Up, false, false));
    // 9 - 4 = 5. From tile 2 the same step would give -2, so the current tile stays and a single
    // Change is raised.
    EXPECT_EQ(list->ListIndex(), 5);
    select({2});
    EXPECT_TRUE(list->CanvasList_KeyDown(Up, false, false));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(log, QStringList({"Change"}));
    select({5});
    list->CanvasList_KeyDown(Left, false, false);
    EXPECT_EQ(list->ListIndex(), 4);
    list->CanvasList_KeyDown(Right, false, false);
    list->CanvasList_KeyDown(Right, false, false);
    EXPECT_EQ(list->ListIndex(), 6);
    // Down to the last line shows it whole, never more.
    list->CanvasList_KeyDown(Down, false, false);
    // 6 + 4 would be tile 10, but the tiles end at 9. The selection stays instead of moving to the
    // nearest tile of the short last line.
    EXPECT_EQ(list->ListIndex(), 6);
    select({5});
    list->CanvasList_KeyDown(Down, false, false);
    EXPECT_EQ(list->ListIndex(), 9);
    // Tile 9 is on the third line, which ends at 768, so a view of 400 starts at 368. Going back
    // to tile 5 needs the second line, which starts at 256, above the view.
    EXPECT_EQ(list->ScrollValue, 368);
    list->CanvasList_KeyDown(Up, false, false);
    EXPECT_EQ(list->ListIndex(), 5);
    EXPECT_EQ(list->ScrollValue, 256);
    list->CanvasList_KeyDown(Home, false, false);
    list->CanvasList_KeyDown(End, false, false);
    EXPECT_EQ(list->ScrollValue, 368);
    // Down with no current row starts at the last tile of the first line.
    select({});
    list->CanvasList_KeyDown(Down, false, false);
    // No current row counts as -1, and one line further is -1 + 4 = 3.
    EXPECT_EQ(list->ListIndex(), 3);
    // Shift-Up extends by one tile, not one line.
    select({5});
    list->CanvasList_KeyDown(Up, true, false);
    EXPECT_EQ(selection(), QSet<int>({4, 5}));

    list->DefaultRowHeight(128);
    // The table has one row per line, so Down moves by one again and Right goes to the owner, as
    // in list mode.
    list->ViewMode(KtListBox::ViewModeTable);
    select({3});
    EXPECT_TRUE(list->CanvasList_KeyDown(Down, false, false));
    EXPECT_EQ(list->ListIndex(), 4);
    EXPECT_FALSE(list->CanvasList_KeyDown(Right, false, false));
}

TEST_F(ListFixture, PlatformKeysReachTheHandler)
{
    fill(30);
    list->ListIndex(2);
    log.clear();
    QTest::keyClick(list->CanvasList, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 3);
    // Qt's Control modifier is what the canvas turns into the Command flag of the handler.
    QTest::keyClick(list->CanvasList, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->SelCount(), 30);
    log.clear();
    QTest::keyClick(list->CanvasList, Qt::Key_Tab);
    QTest::keyClick(list->CanvasList, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(list->CanvasList, Qt::Key_Delete);
    QTest::keyClick(list->CanvasList, Qt::Key_Escape);
    QTest::keyClick(list->CanvasList, Qt::Key_Space);
    QTest::keyClick(list->CanvasList, Qt::Key_X);
    // The owner gets character codes, not Qt key values: Shift-Tab arrives as 9 like Tab, Delete
    // as 127, and X without Shift as 120, a small x.
    EXPECT_EQ(log, QStringList({"NextFocus", "KeyDown 9", "KeyDown 127", "KeyDown 27",
                                "KeyDown 32", "KeyDown 120"}));
    list->ScrollValue = 200;
    QTest::keyClick(list->CanvasList, Qt::Key_Home);
    EXPECT_EQ(list->ScrollValue, 0);
}

// ---------------------------------------------------------------- header

TEST_F(ListFixture, HeaderClicksCycleTheSort)
{
    list->NewWidth = false;
    // These widths put the column edges at 32, 232, 382, 482 and 582. So x 100 is column 1, 300
    // column 2, 400 column 3 and 500 column 4, while 800 lies right of them all.
    list->ColWidth = {32, 200, 150, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0};
    // A click is a press at y 10 and a release that may be elsewhere; without xUp it lands on the
    // same x. The press is consumed in each case, even where the release will be ignored.
    auto click = [&](int x, int xUp = -1, int yUp = 10) {
        ListPointer p;
        p.x = x;
        p.y = 10;
        EXPECT_TRUE(list->CanvasHeader_MouseDown(p));
        p.x = xUp < 0 ? x : xUp;
        p.y = yUp;
        list->CanvasHeader_MouseUp(p);
    };
    const int col1 = 100, col3 = 400, col4 = 500, col2 = 300;
    click(col4);
    click(col4);
    click(col4);
    // The flag is 1 for descending. The first click on a column sorts ascending and each further
    // one turns it round.
    EXPECT_EQ(log, QStringList({"HeaderPressed 4 0", "HeaderPressed 4 1", "HeaderPressed 4 0"}));
    EXPECT_EQ(list->SortedColumn, 4);

    log.clear();
    click(col4); // descending
    click(col1);
    // Each column remembers its direction. Coming back to column 4 restores descending without
    // turning it, because only a click on the column already sorted by turns it round.
    click(col4); // back in its own direction
    EXPECT_EQ(log, QStringList({"HeaderPressed 4 1", "HeaderPressed 1 0", "HeaderPressed 4 1"}));

    log.clear();
    // Column 0 does not sort: the click takes the sort away, and the owner still hears of it in
    // order to restore the unsorted order.
    click(10);
    EXPECT_EQ(list->SortedColumn, -1);
    EXPECT_EQ(log, QStringList({"HeaderPressed 0 0"}));

    // Ignored releases: another column, on the header's edges, right of all.
    log.clear();
    click(col2, col3);
    click(col2, col2, 0);
    click(col2, col2, 23);
    click(800);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(list->SortedColumn, -1);

    // Contextual clicks ask for the menu at the column's middle.
    ListPointer ctx;
    ctx.x = col1;
    ctx.y = 10;
    ctx.contextual = true;
    list->CanvasHeader_MouseDown(ctx);
    // Column 1 starts at 32 and is 200 wide, so its middle is 132. The menu is placed there
    // although the press was at x 100.
    EXPECT_EQ(log, QStringList({"HeaderMenu 1 132 15"}));
    EXPECT_EQ(list->HeaderClickDown, -1);
    list->CanvasHeader_MouseUp(ctx);
    ListPointer plain = ctx;
    plain.contextual = false;
    // The contextual press left -1 as the pressed column, so a plain release afterwards finds no
    // press to match and must not sort.
    list->CanvasHeader_MouseUp(plain); // the press set -1: no match
    ctx.x = 800;
    list->CanvasHeader_MouseDown(ctx); // right of every column: no menu
    EXPECT_EQ(log, QStringList({"HeaderMenu 1 132 15"}));

    list->SortedColumn = 3;
    list->SortReset();
    EXPECT_EQ(list->SortedColumn, -1);
}

TEST_F(ListFixture, HeaderClickThroughMouseEvents)
{
    list->NewWidth = false;
    list->ColWidth = {32, 200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::mouseClick(list->CanvasHeader, Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(log, QStringList({"HeaderPressed 2 0"}));
    // x 40 also lies in column 1, and the menu is asked for at 132 again, so its place does not
    // depend on where in the column the click fell.
    QTest::mouseClick(list->CanvasHeader, Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_EQ(log, QStringList({"HeaderPressed 2 0", "HeaderMenu 1 132 15"}));
}

// ---------------------------------------------------------------- view modes

TEST_F(ListFixture, ViewModesRecentreTheSelection)
{
    fill(1000);
    list->ListIndex(50);
    log.clear();
    list->ViewMode(KtListBox::ViewModeList);
    // Row 50 starts at 1000. Its middle on the middle of the view gives 1000 - 200 + 10 = 810. Row
    // 3 would give -130 and stops at 0.
    EXPECT_EQ(list->ScrollValue, 810);
    EXPECT_EQ(list->DeltaValue, 810);
    list->ListIndex(3);
    list->ViewMode(KtListBox::ViewModeList);
    EXPECT_EQ(list->ScrollValue, 0);

    log.clear();
    // Sets the height for the picture modes. List mode comes back to 20 below, so this value must
    // not leak into it.
    list->DefaultRowHeight(128);
    list->ViewMode(KtListBox::ViewModeTable);
    EXPECT_EQ(list->RowHeight, 128);
    EXPECT_TRUE(list->CanvasHeader->isHidden());
    // The header belongs to list mode alone. Hiding it gives its 22 pixels to the canvas, so rows
    // start at y 0 and the view is 422 high.
    EXPECT_EQ(list->CanvasList->geometry(), QRect(0, 0, 400, 422));
    EXPECT_EQ(list->ListHeight, 422);
    list->ViewMode(KtListBox::ViewModeList);
    EXPECT_EQ(list->RowHeight, 20);
    EXPECT_FALSE(list->CanvasHeader->isHidden());
    EXPECT_EQ(log.count("ModeChanged"), 2);

    list->ListIndex(-1);
    list->ScrollValue = 500;
    list->ViewMode(KtListBox::ViewModeList);
    EXPECT_EQ(list->ScrollValue, 0);
    EXPECT_EQ(list->DeltaValue, 0);

    // Heights below 10 are raised to 10, which keeps later divisions by the row height sound.
    list->DefaultRowHeight(5);
    EXPECT_EQ(list->RowHeight, 10);
}

TEST_F(ListFixture, GridGeometryAndRecentring)
{
    make(1003, 826);
    list->ViewMode(KtListBox::ViewModeGrid);
    EXPECT_EQ(list->ListHeight, 826);
    list->DefaultRowHeight(256);
    // 1003 / 256 gives 3 whole columns, and 1003 / 3 gives tiles 334 wide. At height 2000 the
    // quotient is 0, so one column is the least.
    EXPECT_EQ(list->GridDivision, 3);
    EXPECT_EQ(list->GridWidth, 334);
    fill(11);
    list->ListIndex(10);
    list->ViewMode(KtListBox::ViewModeGrid);
    // Tile 10 is on the fourth line. Centring it would give 768 - 413 + 128 = 483, but four lines
    // of 256 less a view of 826 allow no more than 198.
    EXPECT_EQ(list->ScrollValue, 198);
    list->DefaultRowHeight(256);
    EXPECT_EQ(list->ScrollValue, 112);
    list->DefaultRowHeight(2000);
    EXPECT_EQ(list->GridDivision, 1);
    EXPECT_EQ(list->GridWidth, 1003);
}

// ---------------------------------------------------------------- end of a fill

TEST_F(ListFixture, EndOfFillRecentresOnceAfterTheLastRow)
{
    fill(5000);
    list->ListIndex(2500);
    // The recentring waits for the event loop, so a long fill does not move the list while rows
    // are still being added. Right after the fill the position is still 0; qWaitFor then lets the
    // timer run.
    EXPECT_EQ(list->ScrollValue, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->ScrollValue != 0; }, 2000));
    // Row 2500 starts at 50,000, and 50000 - 200 + 10 = 49810 puts it in the middle of the view.
    EXPECT_EQ(list->ScrollValue, 49810);
    // The thumb follows the new position at once.
    EXPECT_EQ(list->Scroll.Top, 22 + 4 + int(49810 * list->ScrollFactor));
    // It fired once: nothing moves the list again.
    list->ScrollValue = list->DeltaValue = 7;
    QTest::qWait(60);
    EXPECT_EQ(list->ScrollValue, 7);

    // With no current row the fill ends at the top.
    fill(5000);
    list->ScrollValue = list->DeltaValue = 300;
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->ScrollValue == 0; }, 2000));
}

// ---------------------------------------------------------------- row caches

namespace {

// Records each request in order as "doc", "pic" or "det" with the row's key. The callbacks point
// back to this object, so it must stay in place while the list can still paint or run its timer.
struct FakeOwner
{
    QStringList calls;
    QSet<QString> withoutPicture;
    void attach(KtListBox &list)
    {
        list.GetRowDoc = [this](const QString &k) {
            calls << "doc " + k;
            return k.toInt() % 7;
        };
        list.GetRowPicture = [this](const QString &k) {
            calls << "pic " + k;
            // A null image is the answer for a document without a picture. It is a valid answer
            // and is cached like any other, which the grid test checks.
            if (withoutPicture.contains(k))
                return QImage();
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            return img;
        };
        list.GetRowDetail = [this](const QString &k) {
            calls << "det " + k;
            return "detail " + k;
        };
    }
    QStringList pictures() const { return calls.filter("pic "); }
};

} // namespace

TEST_F(ListFixture, RowCacheTickFetchesVisibleTilesFirst)
{
    FakeOwner owner;
    owner.attach(*list);
    fill(40);
    // Builds the queue by hand: a key ending in X marks a tile in view, a plain key one in the
    // margin around it. The owner is asked with the key without the X.
    for (int r = 0; r < 8; ++r)
        list->PictID.insert(QString::number(1000 + r) + "X", r);
    list->PictID.insert(QStringLiteral("1030"), 30);
    list->TimerRowPic_Action();
    // One tick takes four of the eight visible tiles, every other one, and leaves the margin tile.
    // Of nine entries five remain, and further ticks are needed for them.
    EXPECT_EQ(owner.pictures(),
              QStringList({"pic 1000", "pic 1002", "pic 1004", "pic 1006"}));
    EXPECT_EQ(owner.calls.mid(0, 3), QStringList({"doc 1000", "pic 1000", "det 1000"}));
    EXPECT_EQ(list->PictID.count(), 5);
    EXPECT_EQ(list->RowDoc.value("1006"), 1006 % 7);
    EXPECT_EQ(list->RowDetail.value("1004"), QStringLiteral("detail 1004"));

    // Only margin tiles left: one a tick.
    list->PictID.clear();
    list->PictID.insert(QStringLiteral("1031"), 31);
    list->PictID.insert(QStringLiteral("1032"), 32);
    owner.calls.clear();
    list->TimerRowPic_Action();
    EXPECT_EQ(owner.pictures(), QStringList({"pic 1031"}));
    EXPECT_EQ(list->PictID.count(), 1);
}

TEST_F(ListFixture, GridPaintQueuesMissingPicturesAndTheTimerLoadsThem)
{
    make(1030, 600);
    list->ViewMode(KtListBox::ViewModeGrid);
    list->DefaultRowHeight(256);
    FakeOwner owner;
    owner.attach(*list);
    owner.withoutPicture.insert(QStringLiteral("1001"));
    fill(30);
    paintList();
    EXPECT_TRUE(owner.calls.isEmpty()); // the paint never asks
    EXPECT_EQ(list->startPos, 0);
    // Tiles are 256 high, so a view of 600 touches three lines, tiles 0 to 11. These are queued
    // with an X, and tile 12 is the first of the margin.
    EXPECT_EQ(list->endPos, 20);
    // The painted range runs through the whole tile line that starts at endPos.
    EXPECT_EQ(list->PictID.count(), 24);
    EXPECT_EQ(list->PictID.key(0), QStringLiteral("1000X"));
    EXPECT_EQ(list->PictID.key(12), QStringLiteral("1012"));
    EXPECT_TRUE(list->TimerRowPic->isActive());

    list->TimerRowPic_Action();
    EXPECT_EQ(owner.pictures(),
              QStringList({"pic 1000", "pic 1002", "pic 1004", "pic 1006"}));
    // Repaints rebuild the list until every tile is loaded; the timer stops.
    for (int i = 0; i < 100 && list->TimerRowPic->isActive(); ++i) {
        paintList();
        list->TimerRowPic_Action();
    }
    EXPECT_FALSE(list->TimerRowPic->isActive());
    EXPECT_EQ(owner.pictures().size(), 24);
    EXPECT_TRUE(list->RowPicture.value("1001").isNull());
    // A document without a picture is not asked for again.
    owner.calls.clear();
    // The null picture of 1001 counts as loaded because its key is in the cache. If the paint
    // tested for a null image instead, it would queue this document at every repaint.
    paintList();
    EXPECT_TRUE(list->PictID.isEmpty());
    EXPECT_TRUE(owner.calls.isEmpty());

    // removePicID makes the next paint queue the document again.
    list->removePicID(QStringLiteral("1001"));
    paintList();
    EXPECT_EQ(list->PictID.count(), 1);
    list->TimerRowPic_Action();
    EXPECT_EQ(owner.calls, QStringList({"doc 1001", "pic 1001", "det 1001"}));

    // Leaving grid mode: the next paint queues nothing and the timer stops.
    list->RowPicture.remove(QStringLiteral("1002"));
    paintList();
    list->ViewMode(KtListBox::ViewModeList);
    paintList();
    list->TimerRowPic_Action();
    EXPECT_FALSE(list->TimerRowPic->isActive());
}

TEST_F(ListFixture, TrimmingDropsPicturesAwayFromTheScrollDirection)
{
    fill(200);
    // Null images are enough here, since the trimming is judged by which keys remain.
    auto cache = [&](int first, int last) {
        for (int r = first; r <= last; ++r)
            list->RowPicture.insert(QString::number(1000 + r), QImage());
    };
    auto cached = [&](int r) { return list->RowPicture.contains(QString::number(1000 + r)); };

    // Scrolled down to rows 100 to 130 (limit 90) with 95 pictures above.
    cache(5, 99);
    list->startPos = 100;
    list->endPos = 130;
    // The direction comes from comparing startPos with the start at the last tick: 100 is above 0,
    // so the list was scrolled down and the rows above the range go first.
    list->lastStart = 0;
    list->TimerRowPic_Action();
    // The cache is cut to just under 90: 95 less the six pictures of rows 5 to 10 is 89. The rows
    // nearest to the view are kept longest.
    EXPECT_EQ(list->RowPicture.size(), 89);
    EXPECT_FALSE(cached(10));
    EXPECT_TRUE(cached(11));
    EXPECT_TRUE(cached(99));
    EXPECT_TRUE(list->scrollDonw);
    EXPECT_EQ(list->lastStart, 100);

    // Scrolled up: the rows below the range go first, the range stays.
    list->RowPicture.clear();
    cache(100, 199);
    list->startPos = 100;
    list->endPos = 130;
    list->lastStart = 150;
    list->TimerRowPic_Action();
    EXPECT_FALSE(list->scrollDonw);
    // Now the cut starts at the far end of the list: 12 pictures, rows 188 to 199, leave 88 of
    // 100.
    EXPECT_EQ(list->RowPicture.size(), 88);
    EXPECT_FALSE(cached(188));
    EXPECT_TRUE(cached(187));
    for (int r = 100; r <= 130; ++r)
        EXPECT_TRUE(cached(r));

    // After a refill no cached key belongs to a row: old keys go one by one.
    list->RowPicture.clear();
    cache(0, 99);
    // Deleting the rows keeps the 100 pictures under the keys 1000 to 1099, while the new rows use
    // 5000 to 5199. A search by row finds none of them, so the cache could grow without end if
    // trimming stopped there.
    list->DeleteAllRows();
    for (int i = 0; i < 200; ++i) {
        list->AddRow("B");
        list->Cell(i, 20, QString::number(5000 + i));
    }
    list->startPos = 0;
    list->endPos = 10;
    list->lastStart = 0;
    list->TimerRowPic_Action();
    EXPECT_EQ(list->RowPicture.size(), 63);
}

TEST_F(ListFixture, TablePaintAsksForDrawnRowsAndTrimsFarOnes)
{
    list->DefaultRowHeight(128);
    list->ViewMode(KtListBox::ViewModeTable);
    FakeOwner owner;
    owner.attach(*list);
    fill(100);
    // Row 90 is far from the top of the list, so its picture has to go during the first paint even
    // though the cache is nearly empty.
    list->RowPicture.insert(QStringLiteral("1090"), QImage());
    paintList();
    EXPECT_EQ(list->startPos, 0);
    EXPECT_EQ(list->endPos, 5);
    // Unlike the grid, the table asks the owner during the paint itself and leaves the queue
    // unused. The rows from 0 to 5 are fetched, six in all, and a second paint finds them cached.
    EXPECT_EQ(owner.pictures().size(), 6);
    EXPECT_EQ(owner.calls.mid(0, 3), QStringList({"doc 1000", "pic 1000", "det 1000"}));
    EXPECT_FALSE(list->RowPicture.contains(QStringLiteral("1090")));
    EXPECT_TRUE(list->PictID.isEmpty());
    owner.calls.clear();
    paintList();
    EXPECT_TRUE(owner.calls.isEmpty());
}
