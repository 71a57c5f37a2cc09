/*
 * Runs a scrolling list of rows, shown as lines under a header or as a grid of tiles, and turns
 * mouse, wheel, key and timer events into changes of selection, offset and picture cache. Two
 * child canvases receive the Qt events and hand them to the list box, whose handlers update the
 * row store in Items and emit signals. The offset is held twice: ResizeScroll copies DeltaValue
 * over ScrollValue, so code that moves the view sets both. Layout runs from the canvas height
 * through ResizeScroll to ScrollResfresh, since the thumb's place depends on its length and the
 * clamped offset. Grid pictures come later: PaintSetUp empties a queue, QueueGridTile fills it and
 * TimerRowPic_Action works it off between events.
 */
#include "doclist/KtListBox.h"

#include "controls/KeyCodes.h"
#include "doclist/DocListTexts.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

using namespace ListGeometry;

namespace {

// Edge shadow along the top of the rows, 16 by 8 pixels: a dark grey line,
// then black fading out downwards (one colour a row). The bottom shadow is
// the same upside down. Made from its values rather than decoded from a
// picture: the list is made while the window is, before its first paint,
// and the first picture decoded in the program looks through every image
// plug-in installed (1 ms).
constexpr QRgb shadowTopRows[] = {0x3b303030, 0x26000000, 0x1b000000, 0x12000000,
                                  0x0b000000, 0x06000000, 0x02000000, 0x00000000};

QImage shadowTop()
{
    constexpr int rows = int(std::size(shadowTopRows));
    // In this format a pixel is one QRgb with its alpha in the top byte, which is why a row can be
    // filled through a QRgb pointer and the table can hold the fade as alpha values.
    QImage image(16, rows, QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line, line + image.width(), shadowTopRows[y]);
    }
    return image;
}

// Timers follow three run modes: off, once and repeating. Putting a timer in
// repeating mode leaves a repeating countdown that is under way alone, so a
// fade that is running is not held back by being asked for again.
void startRepeating(QTimer *t)
{
    // A single-shot countdown under way does not count as running here: it is turned into a
    // repeating one and starts from the beginning.
    if (t->isActive() && !t->isSingleShot())
        return;
    t->setSingleShot(false);
    t->start();
}

void startOnce(QTimer *t)
{
    // Unlike startRepeating this restarts a countdown that is under way, so the action comes a
    // full interval after the latest call.
    t->setSingleShot(true);
    t->start();
}

// Restarts the countdown of a running timer; an idle timer stays off.
void resetTimer(QTimer *t)
{
    if (t->isActive())
        t->start();
}

} // namespace

// ---------------------------------------------------------------- WorkList

bool KtListBox::WorkList::contains(const QString &key) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [&](const QPair<QString, int> &e) { return e.first == key; });
}

void KtListBox::WorkList::insert(const QString &key, int value)
{
    // A key already queued keeps its place and only gets the new value. Order matters because
    // TimerRowPic_Action works from the front, so what was queued first is fetched first.
    for (auto &e : m_items) {
        if (e.first == key) {
            e.second = value;
            return;
        }
    }
    m_items.append({key, value});
}

// ---------------------------------------------------------------- creation

KtListBox::KtListBox(QWidget *parent)
    : QWidget(parent)
{
    m_clock.start();
    // The control itself takes no focus; the list canvas does, with StrongFocus, so key presses
    // arrive there first and reach the control only when the canvas ignores them.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(400, 200);

    CanvasHeader = new KtListCanvas(this, KtListCanvas::Header);
    CanvasHeader->setGeometry(0, 0, 400, 23);
    CanvasHeader->setFocusPolicy(Qt::NoFocus);
    CanvasList = new KtListCanvas(this, KtListCanvas::List);
    CanvasList->setGeometry(0, 23, 400, 179);
    CanvasList->setFocusPolicy(Qt::StrongFocus);

    // The timers are children of the control, which deletes them, and they are only prepared here.
    // They have to exist before Open, which already starts some of them through DefaultRowHeight
    // and Reset.
    auto timer = [this](int period, void (KtListBox::*action)()) {
        auto *t = new QTimer(this);
        t->setInterval(period);
        connect(t, &QTimer::timeout, this, action);
        return t;
    };
    TimerON = timer(10, &KtListBox::TimerON_Action);
    TimerOFF = timer(20, &KtListBox::TimerOFF_Action);
    TimerHide = timer(600, &KtListBox::TimerHide_Action);
    TimerResizing = timer(200, &KtListBox::TimerResizing_Action);
    TimerEndAddRow = timer(20, &KtListBox::endAddRowTimeout);
    // One shot at a time: endAddRowTimeout starts it again itself when rows came in the meantime.
    TimerEndAddRow->setSingleShot(true);
    // An interval of 0 fires whenever the event loop has no events waiting, so pictures are
    // fetched in the gaps between input and painting.
    TimerRowPic = timer(0, &KtListBox::TimerRowPic_Action);
    Scroll.Alpha = 0;
    Scroll.Down = 0;

    CanvasHeader_Open();
    Open();
}

KtListBox::~KtListBox() = default;

void KtListBox::Open()
{
    SortedColumn = -1;
    DefaultRowHeight(20);
    ViewMode(ViewModeList);
    // The alpha counts as transparency: 255 is a hidden bar and 112 the most solid it gets.
    ScrollAlpha = 255;
    SubScrollAlpha(255);
    Scroll.Width = 8;
    Scroll.Left = CanvasList->width() - 8 - 3;
    // -1 means that no thumb is held; a press on the bar stores its y here.
    Scroll.Down = -1;
    IcShadTop = shadowTop();
    IcShadBot = IcShadTop.mirrored(false, true);
    Reset();
}

// ---------------------------------------------------------------- answers

QImage KtListBox::raiseGetRowPicture(const QString &key) const
{
    return GetRowPicture ? GetRowPicture(key) : QImage();
}

QString KtListBox::raiseGetRowDetail(const QString &key) const
{
    return GetRowDetail ? GetRowDetail(key) : QString();
}

int KtListBox::raiseGetRowDoc(const QString &key) const
{
    return GetRowDoc ? GetRowDoc(key) : 0;
}

bool KtListBox::raiseKeyDown(const QString &key) const
{
    return KeyDown ? KeyDown(key) : false;
}

QColor KtListBox::raiseAccentColor(QColor colour) const
{
    // The colour was passed by value, so the caller's own stays as it was, and without a callback
    // it comes back unchanged.
    if (AccentColor)
        AccentColor(colour);
    return colour;
}

QColor KtListBox::raiseTypeColor(const QString &bookCode) const
{
    return TypeColor ? TypeColor(bookCode) : QColor(Qt::black);
}

qint64 KtListBox::ticks() const
{
    // A tick is a sixtieth of a second: 1000 ms give 60 ticks, and the double-click limit of 20
    // ticks is a third of a second. A TickSource, when set, replaces the clock and has to count in
    // the same unit.
    if (TickSource)
        return TickSource();
    // Counted from the system's monotonic reference, like a tick count since
    // start-up, so the first click is never taken for a second one.
    return (m_clock.msecsSinceReference() + m_clock.elapsed()) * 60 / 1000;
}

// ---------------------------------------------------------------- rows

void KtListBox::AddRow(const QString &text)
{
    // Nothing is repainted per row. The end-of-fill countdown does that once, after the last row
    // of a batch.
    Items.AddRow(text);
    restartEndAddRow();
}

void KtListBox::AddPacked(ListRowStore::Packed &&row)
{
    Items.AddPacked(std::move(row));
    restartEndAddRow();
}

void KtListBox::DeleteAllRows()
{
    Items.DeleteAllRows();
    TextLen.fill(0);
    ScrollValue = 0;
    DeltaValue = 0;
    // The countdown also runs when no rows follow, so an emptied list is repainted too.
    restartEndAddRow();
}

// The end-of-fill countdown restarts at every added row. Restarting a timer
// per row would cost a timer start for each of 100,000 rows: the time of the
// last row is noted instead, the timer is started once per batch, and when it
// fires early (rows came after it was started) it waits the rest.
void KtListBox::restartEndAddRow()
{
    m_lastAdd.start();
    if (!TimerEndAddRow->isActive())
        TimerEndAddRow->start(20);
}

void KtListBox::endAddRowTimeout()
{
    // With the timer started at 0 ms and the last row added at 15 ms, it fires at 20 ms, finds 5
    // ms elapsed and waits another 15. The fill counts as ended once 20 ms pass without a new row.
    const qint64 rest = 20 - m_lastAdd.elapsed();
    if (rest > 0) {
        TimerEndAddRow->start(int(rest));
        return;
    }
    TimerEndAddRow_Action();
}

void KtListBox::SetLength(const QList<int> &lengths)
{
    // Entries past the end of the given list become 0, so no length of an earlier fill stays
    // behind.
    for (int i = 0; i < ColumnEntries; ++i)
        TextLen[size_t(i)] = i < lengths.size() ? lengths[i] : 0;
}

// ---------------------------------------------------------------- selection

void KtListBox::ListIndex(int n)
{
    // Change is emitted even if n is already the current row. Callers that emit Change themselves
    // afterwards, such as the mouse press, therefore notify more than once for one action.
    Items.ListIndex(n);
    emit Change();
}

// ---------------------------------------------------------------- columns

void KtListBox::SetHeading(int column, const QString &text)
{
    // The column has to lie within both the shown columns and the fixed array; a heading for
    // another one is dropped.
    if (column >= 0 && column < ColumnCount() && column < HeadingEntries)
        Heading[size_t(column)] = text;
    CanvasHeader->update();
}

void KtListBox::SortReset()
{
    SortedColumn = -1;
    CanvasHeader->update();
}

void KtListBox::SetFocus()
{
    CanvasList->setFocus();
}

void KtListBox::removePicID(const QString &key)
{
    // With its picture gone the key is no longer taken as cached, so QueueGridTile accepts the
    // tile again and it is fetched anew.
    RowPicture.remove(key);
}

// ---------------------------------------------------------------- view modes

int64_t KtListBox::contentHeight() const
{
    return ListGeometry::contentHeight(DisplayMode, ListCount(), RowHeight, GridDivision);
}

int64_t KtListBox::maxOffset() const
{
    // Negative when the content is shorter than the view. Callers clamp to this value first and to
    // 0 last; the other way round would leave a negative offset.
    return contentHeight() - ListHeight;
}

void KtListBox::ViewMode(int m)
{
    DisplayMode = m;
    const int hh = CanvasHeader->height();
    if (m == ViewModeList) {
        // Lines go back to rows of 20 pixels, while the grid keeps the height that is set.
        DefaultRowHeight(20);
        CanvasHeader->show();
        // The canvas starts one pixel up, over the header's last line: with a header of 23 in a
        // control 200 high it begins at 22 and is 178 high. layoutCanvases has to use the same
        // sums.
        CanvasList->setGeometry(0, hh - 1, width(), height() - hh + 1);
    } else {
        CanvasHeader->hide();
        CanvasList->setGeometry(0, 0, width(), height());
    }
    ScrollValue = recentre(DisplayMode, ListIndex(), ListCount(), RowHeight, ListHeight,
                           GridDivision, false);
    // Needed before SubResize, whose call of ResizeScroll would otherwise put the old DeltaValue
    // back over the new offset.
    DeltaValue = ScrollValue;
    SubResize();
    emit ModeChanged();
}

void KtListBox::DefaultRowHeight(int v)
{
    // Heights below 10 are raised to 10, so a v of 4 gives 10. The grid's division and width
    // follow from the height and are worked out again right after it.
    RowHeight = std::max(10, v);
    GridDivision = gridDivision(CanvasList->width(), RowHeight);
    GridWidth = gridWidth(CanvasList->width(), GridDivision);
    startRepeating(TimerON);
    ResizeScroll();
    ScrollValue = recentre(DisplayMode, ListIndex(), ListCount(), RowHeight, ListHeight,
                           GridDivision, true);
    DeltaValue = ScrollValue;
    update();
}

void KtListBox::layoutCanvases()
{
    const int hh = CanvasHeader->height();
    CanvasHeader->setGeometry(0, 0, width(), hh);
    if (DisplayMode == ViewModeList && !CanvasHeader->isHidden())
        CanvasList->setGeometry(0, hh - 1, width(), height() - hh + 1);
    else
        CanvasList->setGeometry(0, 0, width(), height());
}

void KtListBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutCanvases();
    SubResize();
}

void KtListBox::SubResize()
{
    // Comes first, because the thumb length, the scroll factor and the clamping below all work
    // with this stored height.
    ListHeight = CanvasList->height();
    Resizing = true;
    CanvasList->update();
    ResizeScroll();
    ScrollResfresh();
    startRepeating(TimerON);
}

void KtListBox::TimerResizing_Action()
{
    Resizing = false;
    CanvasList->update();
}

void KtListBox::Reset()
{
    // The caches are filed under row keys, so they go together with the rows; a later row with the
    // same key would otherwise show the old picture and detail.
    RowDoc.clear();
    RowDetail.clear();
    RowPicture.clear();
    PictID.clear();
    dicIcon.clear();
    dicIconDark.clear();
    DeleteAllRows();
}

void KtListBox::repaintAll()
{
    update();
    CanvasList->update();
    CanvasHeader->update();
}

void KtListBox::paintEvent(QPaintEvent *)
{
    // Nothing of its own: the two canvases paint the header and the rows.
}

// ---------------------------------------------------------------- scroll bar

void KtListBox::ResizeScroll()
{
    // Fits thumb and offset to the present content. It repaints nothing and leaves Scroll.Top
    // alone, so callers follow it with ScrollResfresh where the thumb has to move.
    const int64_t h = contentHeight();
    const int l = thumbLength(ListHeight, h);
    if (Scroll.Height != l)
        Scroll.Height = l;
    ScrollFactor = scrollFactor(ListHeight, Scroll.Height, h);
    NewWidth = true;
    // With 1000 pixels of content in a view of 178, m is 822 and an offset of 900 becomes 822.
    // With 100 pixels of content m is -78, and the second clamp brings the result up to 0.
    const int64_t m = h - ListHeight;
    int64_t d = std::min<int64_t>(DeltaValue, m);
    d = std::max<int64_t>(d, 0);
    DeltaValue = int(d);
    ScrollValue = DeltaValue;
    if (LastScrollValue != ScrollValue)
        LastScrollValue = ScrollValue;
}

void KtListBox::ScrollResfresh()
{
    // The thumb's top is measured in the control's coordinates, not the canvas's, which is why the
    // mouse code adds the header's height to the pointer before comparing the two.
    const int p = thumbTop(CanvasList->y(), ListHeight, Scroll.Height, ScrollValue,
                           ScrollFactor);
    if (Scroll.Top != p)
        Scroll.Top = p;
}

void KtListBox::SubScrollAlpha(double alpha)
{
    Scroll.Alpha = truncInt(alpha);
    // At 255 the bar is fully transparent and counts as not visible, which CanvasList_MouseMove
    // tests to know whether it has to fade in again.
    if (alpha == 255)
        Scroll.Visible = false;
    else if (!Scroll.Visible)
        Scroll.Visible = true;
    CanvasList->update();
}

void KtListBox::TimerON_Action()
{
    // Both fades change ScrollAlpha, so fading in ends a fade-out that is under way; otherwise the
    // two would pull against each other.
    TimerOFF->stop();
    // From hidden the steps are 223, 191, 159, 127 and then 95, which is held at 112: five ticks
    // of 10 ms. The hide countdown starts at that point unless the pointer rests on the bar.
    ScrollAlpha -= 32;
    if (ScrollAlpha <= 112) {
        ScrollAlpha = 112;
        if (!MouseOverScroll)
            startOnce(TimerHide);
        TimerON->stop();
    }
    SubScrollAlpha(ScrollAlpha);
}

void KtListBox::TimerOFF_Action()
{
    // From 112 the steps are 144, 176 and then 208, which passes 192 and jumps to 255. The bar
    // gets its narrow width back only now, so it does not shrink while it can still be seen.
    ScrollAlpha += 32;
    if (ScrollAlpha >= 192) {
        ScrollAlpha = 255;
        TimerOFF->stop();
        Scroll.Width = 8;
        Scroll.Left = CanvasList->width() - Scroll.Width - 3;
        DisplayScrollBack = false;
    }
    SubScrollAlpha(ScrollAlpha);
}

void KtListBox::TimerHide_Action()
{
    // With the pointer on the bar nothing happens. A countdown started as repeating then tries
    // again after the next interval, while a single shot is over.
    if (!MouseOverScroll) {
        startRepeating(TimerOFF);
        TimerHide->stop();
    }
}

void KtListBox::TimerEndAddRow_Action()
{
    // Without a current row the view goes back to the top after a fill; otherwise it moves to the
    // current row. Both values are set because ResizeScroll starts from DeltaValue.
    if (ListIndex() == -1) {
        ScrollValue = 0;
        DeltaValue = 0;
    } else {
        ScrollValue = recentreAfterFill(DisplayMode, ListIndex(), ListCount(), RowHeight,
                                        ListHeight, GridDivision);
        DeltaValue = ScrollValue;
    }
    ResizeScroll();
    // The thumb follows the new position at once, not at the next scroll.
    ScrollResfresh();
    NewWidth = true;
    CanvasList->update();
    CanvasHeader->update();
}

// ---------------------------------------------------------------- texts not read yet

void KtListBox::setTextNotRead(QSet<QString> keys)
{
    // An unchanged set causes no repaint, so the owner may hand it over as often as it likes.
    if (keys == TextNotRead)
        return;
    TextNotRead = std::move(keys);
    CanvasList->update();
}

QString KtListBox::tipAt(const QPoint &p) const
{
    if (TextNotRead.isEmpty())
        return QString();
    const int row = rowAt(p.x(), p.y());
    if (row < 0 || !TextNotRead.contains(Items.Cell(row, ListRow::KeyColumn)))
        return QString();
    return Languages::Cons_TextNotRead();
}

// ---------------------------------------------------------------- mouse

int KtListBox::rowAt(int x, int y) const
{
    return ListGeometry::rowAt(DisplayMode, x, y, ScrollValue, RowHeight, GridDivision,
                               GridWidth, ListCount());
}

void KtListBox::moveByThumb(int top)
{
    // Turns a thumb position, in the control's coordinates, into an offset. Callers run it through
    // clampThumbTop first, and a repaint follows only if the offset differs from the last one
    // noted.
    const int64_t c = contentHeight();
    const double r = thumbRatio(CanvasList->height(), Scroll.Height, c);
    ScrollValue = scrollForThumb(top, CanvasList->y(), r, c, CanvasList->height());
    if (ScrollValue != LastScrollValue) {
        update();
        CanvasList->update();
        LastScrollValue = ScrollValue;
        DeltaValue = ScrollValue;
    }
}

// Handles a press in order: scroll bar, selection, double click, notification. The result becomes
// the canvas's m_pressAccepted, so the false returned for a contextual press also switches off the
// drag and release that would follow it.
bool KtListBox::CanvasList_MouseDown(const ListPointer &p)
{
    ContextualPress = p.contextual;
    CanvasList->setFocus(Qt::MouseFocusReason);
    const int headerShift = CanvasHeader->isHidden() ? 0 : CanvasHeader->height();

    // The strip that reacts is 16 pixels wide, more than the thumb's 8 or 10, so the bar is easier
    // to hit. A press there never touches the selection.
    if (ShowScroll && p.x >= CanvasList->width() - 16) {
        Scroll.Down = p.y;
        const int yThumb = p.y + headerShift;
        if (Scroll.Top <= yThumb && yThumb <= Scroll.Top + Scroll.Height)
            return true;
        // A press beside the thumb centres it on the pointer: with a thumb of 40, a press at 100
        // and a header of 23, the top becomes 100 - 20 + 23 = 103. Scroll.Down is already set, so
        // the same press can go on as a drag.
        int top = truncInt(p.y - Scroll.Height / 2.0) + headerShift;
        top = clampThumbTop(top, CanvasList->y(), CanvasList->height(), Scroll.Height);
        Scroll.Top = top;
        moveByThumb(top);
        ScrollResfresh();
        return true;
    }

    const int n = rowAt(p.x, p.y);
    // A press on a row already selected leaves the selection alone, so several rows can be dragged
    // together; CanvasList_MouseUp narrows it if no drag came.
    if (n >= 0 && !p.shift && !p.command && !Selected(n))
        ListIndex(n);

    if (p.contextual) {
        repaintAll();
        emit Change();
        if (n >= 0)
            emit CellClick(n);
        return false;
    }

    // The range runs from the current row f to the last selected row l. With f = 3 and l = 8, a
    // press on 5 selects 3 to 5 and clears 6 to 8, a press on 10 selects 3 to 10, and a press on 1
    // selects 1 to 8. Both ends are read before the loops change the selection.
    if (p.shift && n >= 0 && SelCount() > 0) {
        const int f = ListIndex();
        int l = ListCount() - 1;
        while (l > f && !Selected(l))
            --l;
        if (n <= f) {
            for (int r = n; r <= l; ++r)
                Selected(r, true);
        } else if (n < l) {
            for (int r = f; r <= n; ++r)
                Selected(r, true);
            for (int r = n + 1; r <= l; ++r)
                Selected(r, false);
        } else {
            for (int r = f; r <= n; ++r)
                Selected(r, true);
        }
    }

    // The command key toggles the row, other presses select it, and a press on empty space leaves
    // no current row.
    if (n >= 0)
        Selected(n, p.command ? !Selected(n) : true);
    else
        ListIndex(-1);
    repaintAll();

    // A double click needs exactly one selected row and a second press within 20 ticks and 5
    // pixels each way. It returns early, so Change and CellClick at the end are not emitted for
    // it.
    if (SelCount() == 1) {
        if (p.ticks - lastClickTicks <= 20 && std::abs(p.x - lastClickX) <= 5
            && std::abs(p.y - lastClickY) <= 5) {
            ListIndex(n);
            emit DoubleClick(n);
            return true;
        }
        lastClickTicks = p.ticks;
    }
    // The place is noted even when several rows are selected, because CanvasList_MouseDrag
    // measures from it how far the pointer has gone.
    lastClickX = p.x;
    lastClickY = p.y;

    emit Change();
    // The count is tested again because a handler of Change may have altered the rows, and n may
    // no longer exist.
    if (n >= 0 && n < ListCount())
        emit CellClick(n);
    return true;
}

void KtListBox::CanvasList_MouseUp(const ListPointer &p)
{
    const int n = rowAt(p.x, p.y);
    // Narrowing applies only to a plain click: not after a thumb or row drag, and not with Shift
    // or the command key, whose selection has to survive the release.
    if (Scroll.Down == -1 && !ListDraged && !p.shift && !p.command) {
        // Every row but the one under the pointer is deselected. The owner
        // learnt of the wider selection at the press, so it is told of the
        // change here.
        const bool keep = n >= 0 && Selected(n);
        // With three rows selected and the pointer on one of them, 3 > 1 and the other two go.
        // With just that one selected, 1 > 1 fails and no further Change is sent.
        const bool changed = SelCount() > (keep ? 1 : 0);
        if (changed) {
            Items.DeselectAll();
            if (keep)
                Selected(n, true);
        }
        repaintAll();
        if (changed)
            emit Change();
    }
    Scroll.Down = -1;
    ListDraged = false;
}

void KtListBox::CanvasList_MouseDrag(int x, int y)
{
    if (Scroll.Down == -1) {
        // Up to 5 pixels of movement still count as a click. Beyond that ListDraged is set, which
        // stops the release from narrowing the selection.
        if (std::abs(x - lastClickX) > 5 || std::abs(y - lastClickY) > 5) {
            ListDraged = true;
            emit DragDocument(x, y);
        }
        return;
    }
    // Only the distance since the last move counts, so the header's height cancels out: a thumb at
    // 103, held at 100 and moved to 110, goes to 113.
    int top = y + Scroll.Top - Scroll.Down;
    top = clampThumbTop(top, CanvasList->y(), CanvasList->height(), Scroll.Height);
    Scroll.Top = top;
    moveByThumb(top);
    // Noted even when the thumb was stopped at an end, so it follows at once when the pointer
    // turns back.
    Scroll.Down = y;
}

void KtListBox::CanvasList_MouseMove(int x, int y)
{
    Q_UNUSED(y);
    const int w = CanvasList->width();
    // In a width of 400 the pointer enters the bar from 385 and leaves it below 384; at 384 itself
    // the state stays as it is. Entering widens the bar and stops the timers that would hide it.
    if (ShowScroll && !MouseOverScroll && x > w - 16) {
        MouseOverScroll = true;
        DisplayScrollBack = true;
        Scroll.Width = 10;
        Scroll.Left = CanvasList->width() - Scroll.Width - 3;
        CanvasList->update();
        TimerHide->stop();
        TimerOFF->stop();
    }
    if (ShowScroll && x > w - 16 && !Scroll.Visible) {
        TimerHide->stop();
        TimerOFF->stop();
        startRepeating(TimerON);
    }
    if (MouseOverScroll && x < w - 16) {
        MouseOverScroll = false;
        TimerON->stop();
        // A bar that is already hidden needs no countdown.
        if (ScrollAlpha < 255)
            startRepeating(TimerHide);
    }
}

void KtListBox::CanvasList_MouseExit()
{
    CanvasList->update();
}

void KtListBox::Event_MouseEnter()
{
    // -1 means that the kind of wheel is not known yet; the next wheel event sets 1 for pixels or
    // 0 for notches. SubRealScroll treats -1 like 0.
    UsesPixelDeltas = -1;
}

void KtListBox::Event_MouseMove(int x, int y)
{
    // Hover handling for the header area, whose canvas ignores plain moves so that they reach the
    // control. The bar's state is shared with CanvasList_MouseMove.
    Q_UNUSED(y);
    const int w = width();
    if (!MouseOverScroll && x > w - 16) {
        MouseOverScroll = true;
        DisplayScrollBack = true;
        Scroll.Width = 10;
        Scroll.Left = CanvasList->width() - Scroll.Width - 3;
    }
    if (x > w - 16 && !Scroll.Visible)
        startRepeating(TimerON);
    if (MouseOverScroll && x < w - 16) {
        MouseOverScroll = false;
        startRepeating(TimerHide);
    }
}

void KtListBox::Event_MouseExit()
{
    // While a button is down the thumb may be in use, and the bar stays wide even though the
    // pointer has left the control.
    if (MouseOverScroll && QGuiApplication::mouseButtons() == Qt::NoButton) {
        MouseOverScroll = false;
        startRepeating(TimerHide);
    }
}

void KtListBox::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    Event_MouseEnter();
}

void KtListBox::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() == Qt::NoButton) {
        const QPoint p = e->position().toPoint();
        Event_MouseMove(p.x(), p.y());
    }
}

void KtListBox::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    Event_MouseExit();
}

// ---------------------------------------------------------------- wheel

int KtListBox::SubRealScroll(int delta, bool control)
{
    return wheelPixels(delta, UsesPixelDeltas == 1, control);
}

bool KtListBox::CanvasList_MouseWheel(int x, int y, int deltaX, int deltaY, bool control)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    Q_UNUSED(deltaX);
    if (ScrollValue < 0 && deltaY < 0)
        return true;
    if (deltaY != 0) {
        if (DeltaValue == 0)
            DeltaValue = ScrollValue;
        // The sum is made in 64 bits, so a large wheel step cannot overflow before it is clamped
        // to the valid range.
        int64_t d = int64_t(DeltaValue) + SubRealScroll(deltaY, control);
        d = std::min<int64_t>(d, maxOffset());
        d = std::max<int64_t>(d, 0);
        DeltaValue = int(d);
        ScrollValue = DeltaValue;
        LastDeltaY = deltaY;
        if (ScrollValue != LastScrollValue) {
            update();
            CanvasList->update();
            LastScrollValue = ScrollValue;
        }
        if (!TimerON->isActive())
            startRepeating(TimerON);
    }
    ScrollResfresh();
    // Turning the wheel puts off a hide countdown that is running, so the bar stays while the list
    // is being scrolled.
    resetTimer(TimerHide);
    return false;
}

// ---------------------------------------------------------------- keyboard

QString KtListBox::keyText(const QKeyEvent *e)
{
    return Keys::text(e->key(), e->text());
}

bool KtListBox::CanvasList_KeyDown(const QString &key, bool shift, bool command)
{
    // Only a text of one character has a code. Longer texts get -1, which matches none of the
    // tests below and ends at the owner's KeyDown.
    const int code = key.size() == 1 ? key.at(0).unicode() : -1;
    const int li = ListIndex();
    const int lc = ListCount();
    const bool grid = DisplayMode == ViewModeGrid;

    KeyMove move{};
    bool arrow = false;
    // An arrow that cannot move, such as Up on the first row, is not taken as an arrow and goes on
    // to the owner. With rows but no current one, li is -1 and Down still counts, leading to row
    // 0.
    if (code == 28 && grid && li >= 1) {
        move = KeyMove::Left;
        arrow = true;
    } else if (code == 29 && grid && li < lc - 1) {
        move = KeyMove::Right;
        arrow = true;
    } else if (code == 30 && li >= 1) {
        move = KeyMove::Up;
        arrow = true;
    } else if (code == 31 && li < lc - 1) {
        move = KeyMove::Down;
        arrow = true;
    }

    if (arrow) {
        const bool back = move == KeyMove::Left || move == KeyMove::Up;
        // Shift adds the nearest unselected row in the arrow's direction and never takes one away:
        // with 4 to 6 selected and 4 current, Down adds 7 and Up adds 3. The view does not scroll.
        if (shift) {
            if (li >= 0) {
                if (back) {
                    for (int r = li; r >= 0; --r)
                        if (!Selected(r)) {
                            Selected(r, true);
                            break;
                        }
                } else {
                    for (int r = li; r < lc; ++r)
                        if (!Selected(r)) {
                            Selected(r, true);
                            break;
                        }
                }
            }
            repaintAll();
            emit Change();
            return true;
        }
        // Several selected rows first shrink to one, from which the step is made. Going forward
        // that is the last selected row, so 3 to 6 and Down lead to 7; going back it is the
        // current row.
        if (SelCount() >= 2) {
            int keep = ListIndex();
            if (!back) {
                keep = lc - 1;
                while (keep > 0 && !Selected(keep))
                    --keep;
            }
            Items.DeselectAll();
            ListIndex(keep);
        }
        const int cur = ListIndex();
        int target;
        const bool lineStep = grid && (move == KeyMove::Up || move == KeyMove::Down);
        // Up and Down in the grid move a whole line of tiles: with five in a line, row 7 goes to
        // 12. At least 1 is taken, so a division of 0 cannot leave the step empty.
        const int step = lineStep ? std::max(1, GridDivision) : 1;
        target = back ? cur - step : cur + step;
        // A target outside the list is dropped and the current row stays, but it is still brought
        // into view below.
        if (target >= 0 && target < lc)
            ListIndex(target);
        const int r = ListIndex();
        if (r >= 0) {
            const int next = keepVisible(move, DisplayMode, r, ScrollValue, RowHeight,
                                         GridDivision, ListHeight, lc);
            if (next != ScrollValue) {
                ScrollValue = next;
                DeltaValue = next;
                ScrollResfresh();
            }
            Selected(r, true);
        }
        repaintAll();
        emit Change();
        return true;
    }

    if ((code == 3 || code == 13) && li != -1) {
        repaintAll();
        emit DoubleClick(li);
        return true;
    }
    // With Shift held this code is not taken here and goes on to the owner through the default
    // case.
    if (code == 9 && !shift) {
        emit NextFocus();
        return true;
    }
    if (command && key.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) {
        Items.SelectAll();
        repaintAll();
        emit Change();
        return true;
    }
    if (command && key.compare(QLatin1String("d"), Qt::CaseInsensitive) == 0) {
        Items.DeselectAll();
        ListIndex(-1);
        repaintAll();
        emit Change();
        return true;
    }

    const int64_t m = maxOffset();
    int64_t offset;
    switch (code) {
    case 1: offset = 0; break;
    case 4: offset = std::max<int64_t>(m, 0); break;
    case 11:
        // A page is one row less than the view, so a row of the old page stays in sight: a view of
        // 178 with rows of 20 moves by 158.
        offset = std::max<int64_t>(0, int64_t(ScrollValue) - ListHeight + RowHeight);
        break;
    case 12:
        offset = std::max<int64_t>(
            0, std::min<int64_t>(m, int64_t(ListHeight) + ScrollValue - RowHeight));
        break;
    // Keys without a meaning here go to the owner's callback. If that declines too, the canvas
    // ignores the event and it passes to the control.
    default: return raiseKeyDown(key);
    }
    ScrollValue = int(offset);
    DeltaValue = ScrollValue;
    ScrollResfresh();
    repaintAll();
    return true;
}

bool KtListBox::Event_KeyDown(const QString &key)
{
    Q_UNUSED(key);
    return false;
}

void KtListBox::keyPressEvent(QKeyEvent *e)
{
    // Event_KeyDown takes no key, so what the list canvas left over goes on to the parent widget.
    if (!Event_KeyDown(keyText(e)))
        e->ignore();
}

// ---------------------------------------------------------------- header

int KtListBox::SubHeaderClick(int x) const
{
    return headerColumnAt(ColWidth, ColumnCount(), x);
}

bool KtListBox::CanvasHeader_MouseDown(const ListPointer &p)
{
    if (p.contextual) {
        const int c = SubHeaderClick(p.x);
        // Forgets an earlier press, so that it cannot pair with a later release and sort a column.
        HeaderClickDown = -1;
        // Right of every column there is no column to offer a menu for.
        if (c >= 0)
            emit HeaderMenu(c, headerColumnMiddle(ColWidth, c), CanvasHeader->height() - 8);
        return true;
    }
    HeaderClickDown = SubHeaderClick(p.x);
    return true;
}

void KtListBox::CanvasHeader_MouseUp(const ListPointer &p)
{
    if (p.contextual)
        return;
    const int c = SubHeaderClick(p.x);
    // Sorting needs the release in the column of the press and within the header's height, so
    // moving away before letting go cancels the click.
    if (!(0 < p.y && p.y < CanvasHeader->height()) || c != HeaderClickDown)
        return;
    // A release right of every column names no column: nothing to sort.
    if (c < 0)
        return;
    const SortState s = headerSortClick(c, SortedColumn, ColumnSortDirection(c));
    SortedColumn = s.sortedColumn;
    // Stored before the signal goes out, so a handler that asks for the sort state gets the new
    // one. The signal's flag is true for a direction of -1.
    ColumnSortDirection(c, s.direction);
    CanvasHeader->update();
    emit HeaderPressed(c, ColumnSortDirection(c) == -1);
}

// ---------------------------------------------------------------- row caches

void KtListBox::FillRowCache(const QString &key)
{
    // The presence of a key in RowPicture marks it as fetched. An empty picture is stored as well,
    // which keeps a row without one from being asked for again and again.
    RowDoc.insert(key, raiseGetRowDoc(key));
    RowPicture.insert(key, raiseGetRowPicture(key));
    RowDetail.insert(key, raiseGetRowDetail(key));
}

void KtListBox::TimerRowPic_Action()
{
    // Visible tiles first, up to four a tick.
    int n = 0;
    bool fetched = false;
    for (int i = 0; i <= PictID.count() - 1; ++i) {
        const QString k = PictID.key(i);
        // QueueGridTile puts an X after the keys of visible tiles. Entries without it belong to
        // the margin and are passed over in this loop.
        const qsizetype x = k.indexOf(u'X');
        if (x < 0)
            continue;
        const QString id = k.left(x);
        if (RowPicture.contains(id))
            continue;
        FillRowCache(id);
        PictID.removeAt(i);
        fetched = true;
        // Stopping here gives the event loop a turn, so slow picture callbacks hold up input for a
        // few tiles at most; the timer stays on for the rest.
        if (++n == 4) {
            CanvasList->update();
            break;
        }
    }

    if (PictID.isEmpty()) {
        TimerRowPic->stop();
        CanvasList->update();
    } else if (!fetched) {
        // One tile of the margin lines ahead.
        const QString k = PictID.key(0);
        const qsizetype x = k.indexOf(u'X');
        const QString id = x < 0 ? k : k.left(x);
        if (!RowPicture.contains(id)) {
            FillRowCache(id);
            PictID.removeAt(0);
        }
    }

    // Trimming of the picture cache around the painted range.
    if (lastStart < startPos)
        scrollDonw = true;
    else if (startPos < lastStart)
        scrollDonw = false;
    // At least 64 pictures may stay, or three times the painted range: 10 rows give 64, 40 rows
    // give 120.
    const int limit = std::max(64, (endPos - startPos) * 3);
    bool low = true, high = true;
    while (RowPicture.size() >= limit) {
        // Pictures are dropped first on the side the view is moving away from: the low rows when
        // scrolling down. The other side follows once the first has run out.
        if ((low && scrollDonw) || !high)
            low = removeLowRow();
        if ((high && !scrollDonw) || !low)
            high = removeHighRow();
        // Both sides have run out, so what is left is painted or has no row any more. One picture
        // without a row is dropped and both sides are tried again; if there was none, the loop has
        // to end.
        if (!low && !high) {
            const qsizetype before = RowPicture.size();
            removeOtherRow();
            if (RowPicture.size() == before)
                break; // everything left lies in the painted range
            low = true;
            high = true;
        }
    }
    lastStart = startPos;
}

// The trimming steps walk the cached keys and find each key's row through the
// row store's key map, so their cost follows the cache, not the list: a
// refill of 100,000 rows does not make a trimming pass compare every cached
// key with every row.

bool KtListBox::removeOutermostPictures(bool beforeRange)
{
    // The two cached pictures farthest from the painted range on one side:
    // the lowest rows before it, or the highest rows after it.
    const auto outside = [&](int r) { return beforeRange ? r < startPos : r > endPos; };
    // A negative row stands for no candidate yet, which any row beats.
    const auto fartherThan = [&](int r, int other) { return other < 0 || (beforeRange ? r < other : r > other); };
    int first = -1, second = -1;
    QString firstKey, secondKey;
    for (auto it = RowPicture.cbegin(); it != RowPicture.cend(); ++it) {
        const int r = Items.RowOfKey(it.key());
        // Keys without a row have no side; removeOtherRow deals with them.
        if (r < 0 || !outside(r))
            continue;
        // The old first moves down to second. Before a range starting at 50, the rows 10, 30 and 5
        // end as first = 5 and second = 10, and 30 stays cached.
        if (fartherThan(r, first)) {
            second = first;
            secondKey = firstKey;
            first = r;
            firstKey = it.key();
        } else if (fartherThan(r, second)) {
            second = r;
            secondKey = it.key();
        }
    }
    // Removed only after the walk, by copied keys, because removing inside the loop would
    // invalidate the iterator.
    if (first >= 0)
        RowPicture.remove(firstKey);
    if (second >= 0)
        RowPicture.remove(secondKey);
    // False means that fewer than two were found, even if one was removed, and tells the trimming
    // loop that this side is used up.
    return second >= 0;
}

bool KtListBox::removeLowRow()
{
    return removeOutermostPictures(true);
}

bool KtListBox::removeHighRow()
{
    return removeOutermostPictures(false);
}

void KtListBox::removeOtherRow()
{
    for (auto it = RowPicture.cbegin(); it != RowPicture.cend(); ++it) {
        if (Items.RowOfKey(it.key()) < 0) {
            // Returns straight after the removal, since the iterator must not be used any more.
            // The caller's loop comes back for further ones.
            RowPicture.remove(it.key());
            return;
        }
    }
}

void KtListBox::TrimPicturesOutside(int first, int last)
{
    for (auto it = RowPicture.begin(); it != RowPicture.end();) {
        const int r = Items.RowOfKey(it.key());
        // Both ends belong to the range that is kept, and pictures whose key has no row are left
        // alone.
        if (r >= 0 && (r < first || r > last))
            it = RowPicture.erase(it);
        else
            ++it;
    }
}

// ---------------------------------------------------------------- paint set-up

void KtListBox::PaintSetUp(int width, int height)
{
    // What an earlier paint queued and was not fetched is dropped, so after a quick scroll no time
    // goes to tiles long out of sight. It has to run before QueueGridTile adds this paint's tiles.
    PictID.clear();
    Scroll.Left = CanvasList->width() - Scroll.Width - 3;
    GridDivision = gridDivision(width, RowHeight);
    GridWidth = gridWidth(width, GridDivision);
    const PaintRange r = paintRange(DisplayMode, ScrollValue, RowHeight, GridDivision, height);
    startPos = r.startPos;
    endPos = r.endPos;
}

void KtListBox::QueueGridTile(int row, int tileTop, int canvasHeight)
{
    const QString key = Items.RowKey(row).toString();
    if (RowPicture.contains(key))
        return;
    // With tiles 120 high on a canvas of 600, tops from -119 to 599 count as visible; at -120 the
    // tile lies just above the edge.
    const bool visible = -RowHeight < tileTop && tileTop < canvasHeight;
    PictID.insert(visible ? key + u'X' : key, row);
    if (!TimerRowPic->isActive())
        startRepeating(TimerRowPic);
}

// ---------------------------------------------------------------- canvases

KtListCanvas::KtListCanvas(KtListBox *owner, Role role)
    : QWidget(owner)
    , m_owner(owner)
    , m_role(role)
{
    setMouseTracking(true);
}

bool KtListCanvas::event(QEvent *e)
{
    // Over a row whose text is not read yet: what its mark means.
    if (m_role == List && e->type() == QEvent::ToolTip) {
        auto *h = static_cast<QHelpEvent *>(e);
        const QString tip = m_owner->tipAt(h->pos());
        if (tip.isEmpty()) {
            // Takes away a tip left from another row when the pointer now rests on one without a
            // mark.
            QToolTip::hideText();
            e->ignore();
        } else {
            // As a paragraph, which the tip wraps instead of running off the
            // screen in one line.
            QToolTip::showText(h->globalPos(), QStringLiteral("<p>") + tip.toHtmlEscaped() + QStringLiteral("</p>"), this);
        }
        return true;
    }
    // Tab belongs to the list's own key handling, not to the focus chain.
    if (m_role == List && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void KtListCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (m_role == List)
        m_owner->CanvasList_Paint(g, width(), height());
    else
        m_owner->CanvasHeader_Paint(g, width(), height());
}

ListPointer KtListCanvas::pointer(const QMouseEvent *e) const
{
    ListPointer p;
    const QPoint at = e->position().toPoint();
    p.x = at.x();
    p.y = at.y();
    p.shift = e->modifiers() & Qt::ShiftModifier;
    p.command = Keys::isCommand(e->modifiers());
    p.contextual = Keys::isContextClick(e->button());
    // Read when the event is handled, not when the button went down, so a busy program makes the
    // gap between two presses look longer.
    p.ticks = m_owner->ticks();
    return p;
}

void KtListCanvas::mousePressEvent(QMouseEvent *e)
{
    const ListPointer p = pointer(e);
    m_pressContextual = p.contextual;
    m_pressAccepted = m_role == List ? m_owner->CanvasList_MouseDown(p)
                                     : m_owner->CanvasHeader_MouseDown(p);
}

void KtListCanvas::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The list times double clicks itself: the second press is a press.
    // The window system has timed it already, though, by when the user
    // pressed: on a busy machine the first click's work may hold the second
    // press back past the list's limit, and the double click would open
    // nothing. It counts as coming within the limit.
    ListPointer p = pointer(e);
    // Lowering the time to the limit makes the test in CanvasList_MouseDown pass: with a last
    // click at 1000 and a press at 1045 it becomes 1020, a gap of exactly 20. The distance test
    // still applies.
    if (m_role == List)
        p.ticks = std::min(p.ticks, m_owner->lastClickTicks + 20);
    m_pressContextual = p.contextual;
    m_pressAccepted = m_role == List ? m_owner->CanvasList_MouseDown(p) : m_owner->CanvasHeader_MouseDown(p);
}

void KtListCanvas::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    if (e->buttons() != Qt::NoButton) {
        // After a contextual press m_pressAccepted is false, so moving with that button held drags
        // nothing.
        if (m_pressAccepted && m_role == List)
            m_owner->CanvasList_MouseDrag(at.x(), at.y());
        return;
    }
    if (m_role == List)
        m_owner->CanvasList_MouseMove(at.x(), at.y());
    else
        e->ignore(); // over the header the control's own hover handling runs
}

void KtListCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_pressAccepted)
        return;
    m_pressAccepted = false;
    ListPointer p = pointer(e);
    // The kind is taken from the press, so letting go of a modifier key before the button does not
    // turn a contextual click into a plain one.
    p.contextual = m_pressContextual;
    if (m_role == List)
        m_owner->CanvasList_MouseUp(p);
    else
        m_owner->CanvasHeader_MouseUp(p);
}

void KtListCanvas::wheelEvent(QWheelEvent *e)
{
    if (m_role != List) {
        e->ignore();
        return;
    }
    // Precise deltas come as pixels (trackpads); a wheel gives notches, a
    // line each. Fractions of a notch (fine-stepped wheels) are kept until
    // they make a whole line.
    const Keys::ScrollDelta d = Keys::scrollDelta(e->pixelDelta(), e->angleDelta());
    int dx, dy;
    if (d.precise) {
        m_owner->UsesPixelDeltas = 1;
        dx = int(d.dx);
        dy = int(d.dy);
    } else {
        m_owner->UsesPixelDeltas = 0;
        // Three steps of 0.4 give 0, 0 and then 1 line, with 0.2 left over. The cut goes towards
        // zero, so it works the same in both directions.
        m_lineRest += d.dy;
        dy = int(m_lineRest);
        m_lineRest -= dy;
        dx = int(d.dx);
    }
    const QPoint at = e->position().toPoint();
    const bool control = e->modifiers() & Qt::ControlModifier;
    if (m_owner->CanvasList_MouseWheel(at.x(), at.y(), dx, dy, control))
        e->accept();
    else
        e->ignore();
}

void KtListCanvas::keyPressEvent(QKeyEvent *e)
{
    if (m_role != List) {
        e->ignore();
        return;
    }
    // A modifier key alone carries no character: it is no key for the list.
    const QString key = KtListBox::keyText(e);
    if (key.isEmpty()) {
        e->ignore();
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool command = Keys::isCommand(e->modifiers());
    // Holds the modifiers just for the length of the call, so handlers run from it can read them,
    // and is cleared afterwards so that no later action sees old ones.
    m_owner->KeyModifiers = e->modifiers();
    const bool used = m_owner->CanvasList_KeyDown(key, shift, command);
    m_owner->KeyModifiers = Qt::NoModifier;
    if (!used)
        e->ignore();
}

void KtListCanvas::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    if (m_role == List)
        m_owner->CanvasList_MouseExit();
}
