#pragma once
// KtListBox: the document list of the main window. It keeps its rows in a
// row store, draws them itself in one of three view modes on two canvases
// (the column header, list mode only, and the list canvas below it) and
// reports to its owner only through its events: notifications are signals,
// questions (pictures, detail texts, page counts, keys, colours) are hooks
// that answer a default when the owner left them unset.
//
// This file and KtListBox.cpp hold the model and the input handling; the
// paint routines of the two canvases live in their own files
// (KtListBoxPaint.cpp), using the state set here and the bookkeeping helpers
// below (PaintSetUp, FillRowCache, QueueGridTile, TrimPicturesOutside).

#include "doclist/ListGeometry.h"
#include "doclist/ListRowStore.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QPainter;
class QTimer;
class KtListBox;

// The overlay scroll bar's thumb.
struct ScrollClass
{
    int Top = 0;      // top edge, in the control's coordinates
    int Left = 0;     // left edge, in the list canvas: its width - Width - 3
    int Width = 0;    // 8 at rest, 10 while the pointer is over the zone
    int Height = 0;   // length, at least 32
    int Alpha = 0;    // transparency: 0 opaque, 255 invisible (the fade level)
    bool Visible = false;
    int Down = 0;     // y of the press on the zone, -1 while there is none
};

// A pointer event as the list's handlers see it: position in the receiving
// canvas, the modifier keys of the event, whether it is a contextual click,
// and its time in ticks (sixtieths of a second).
struct ListPointer
{
    int x = 0;
    int y = 0;
    bool shift = false;
    bool command = false;
    bool contextual = false;
    qint64 ticks = 0;
};

// The list canvas and the header canvas: plain widgets that hand their
// events to the KtListBox handlers.
class KtListCanvas : public QWidget
{
    Q_OBJECT
public:
    enum Role { List, Header };
    KtListCanvas(KtListBox *owner, Role role);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    ListPointer pointer(const QMouseEvent *e) const;
    KtListBox *m_owner;
    Role m_role;
    bool m_pressAccepted = false;
    bool m_pressContextual = false;
    double m_lineRest = 0; // wheel notches not yet worth a whole line
};

class KtListBox : public QWidget
{
    Q_OBJECT
public:
    explicit KtListBox(QWidget *parent = nullptr);
    ~KtListBox() override;

    // ---- shared state (public as the owner and the painter read it)

    static constexpr int ViewModeList = ListGeometry::ViewModeList;
    static constexpr int ViewModeTable = ListGeometry::ViewModeTable;
    static constexpr int ViewModeGrid = ListGeometry::ViewModeGrid;
    static constexpr int ColumnEntries = 13;
    static constexpr int HeadingEntries = 33;

    double ScrollAlpha = 0;
    int ScrollValue = 0;
    int RowHeight = 18;
    double ScrollFactor = 0;
    bool MouseOverScroll = false;
    int ListHeight = 0;
    qint64 lastClickTicks = 0;
    int lastClickX = 0;
    int lastClickY = 0;
    int DeltaValue = 0;
    int LastDeltaY = 0;
    int LastScrollValue = -10;
    bool NewWidth = false;
    bool Resizing = false;
    std::array<int, ColumnEntries> ColWidth{};
    int DisplayMode = 0;
    bool ListDraged = false;
    std::array<int, ColumnEntries> TextLen{};
    bool DisplayScrollBack = false;
    int HeaderClickDown = 0;
    std::array<QString, HeadingEntries> Heading;
    int SortedColumn = 0;
    QImage SepHeader;
    int GridWidth = 0;
    int GridDivision = 0;
    int startPos = 0;
    int endPos = 0;
    int lastStart = 0;
    bool scrollDonw = false;
    std::array<bool, ColumnEntries> HideColumn{};
    bool ShowScroll = false;
    // Whether the last mouse-down on the rows was a contextual click (the
    // owner's CellClick handler asks).
    bool ContextualPress = false;
    QImage IcShadTop;
    QImage IcShadBot;
    int UsesPixelDeltas = -1;

    // Caches keyed by the row key. A key present in RowPicture counts as
    // loaded, whatever its value (a null image: the owner had no picture).
    QHash<QString, QImage> RowPicture;
    QHash<QString, QString> RowDetail;
    QHash<QString, int> RowDoc;
    // The keys of the documents whose text is not read yet (a page filed
    // while it could not be read): their rows carry a mark, with its tip, in
    // every view mode. Kept beside the rows, not in their cells; the owner
    // replaces it whole (setTextNotRead).
    QSet<QString> TextNotRead;
    // Book code to the book's icon, light and dark appearance.
    QHash<QString, QImage> dicIcon;
    QHash<QString, QImage> dicIconDark;

    // Work list of the row-cache loader, rebuilt by every paint: key (row key,
    // followed by "X" for a tile on screen) and row index, in the order added.
    class WorkList
    {
    public:
        void clear() { m_items.clear(); }
        int count() const { return int(m_items.size()); }
        bool isEmpty() const { return m_items.isEmpty(); }
        const QString &key(int i) const { return m_items[i].first; }
        int value(int i) const { return m_items[i].second; }
        void removeAt(int i) { m_items.removeAt(i); }
        bool contains(const QString &key) const;
        // Adds a key, or gives an existing key its new value in place.
        void insert(const QString &key, int value);

    private:
        QList<QPair<QString, int>> m_items;
    };
    WorkList PictID;

    ScrollClass Scroll;

    // ---- children

    KtListCanvas *CanvasList = nullptr;
    KtListCanvas *CanvasHeader = nullptr;
    ListRowStore Items;
    QTimer *TimerON = nullptr;
    QTimer *TimerOFF = nullptr;
    QTimer *TimerHide = nullptr;
    QTimer *TimerResizing = nullptr;
    QTimer *TimerEndAddRow = nullptr;
    QTimer *TimerRowPic = nullptr;

    // ---- events that answer (unset: the default answer)

    std::function<QImage(const QString &key)> GetRowPicture;  // default: no picture
    std::function<QString(const QString &key)> GetRowDetail;  // default: ""
    std::function<int(const QString &key)> GetRowDoc;         // default: 0
    std::function<bool(const QString &key)> KeyDown;          // default: false
    std::function<void(QColor &colour)> AccentColor;          // default: unchanged
    std::function<QColor(const QString &bookCode)> TypeColor; // default: black

    // The modifiers held with the key the list is handling, none between
    // keys: KeyDown's answer may tell typing from a command key by them.
    Qt::KeyboardModifiers KeyModifiers = Qt::NoModifier;

    QImage raiseGetRowPicture(const QString &key) const;
    QString raiseGetRowDetail(const QString &key) const;
    int raiseGetRowDoc(const QString &key) const;
    bool raiseKeyDown(const QString &key) const;
    QColor raiseAccentColor(QColor colour) const;
    QColor raiseTypeColor(const QString &bookCode) const;

    // Source of the tick count (sixtieths of a second); tests may replace it.
    std::function<qint64()> TickSource;
    qint64 ticks() const;

    // ---- rows and cells

    void AddRow(const QString &text);
    // Adds a row whose cells were packed already (ListRowStore::pack).
    void AddPacked(ListRowStore::Packed &&row);
    int LastIndex() const { return Items.LastIndex(); }
    int ListCount() const { return Items.ListCount(); }
    QString Cell(int row, int column) const { return Items.Cell(row, column); }
    void Cell(int row, int column, const QString &text) { Items.Cell(row, column, text); }
    void DeleteAllRows();
    // Copies entries 0 to 12 into TextLen; missing entries count as 0.
    void SetLength(const QList<int> &lengths);

    // ---- selection

    int ListIndex() const { return Items.ListIndex(); }
    void ListIndex(int n);
    bool Selected(int row) const { return Items.Selected(row); }
    void Selected(int row, bool flag) { Items.Selected(row, flag); }
    int SelCount() const { return Items.SelCount(); }
    QList<int> SelectedRows() const { return Items.SelectedRows(); }

    // ---- columns, headings, sort marks

    void ColumnCount(int n) { Items.ColumnCount(n); }
    int ColumnCount() const { return Items.ColumnCount(); }
    void ColumnWidths(const QString &text) { Items.ColumnWidths = text; }
    void ColumnAlignment(int column, int alignment) { Items.ColumnAlignment(column, alignment); }
    void SetHeading(int column, const QString &text);
    int ColumnSortDirection(int column) const { return Items.ColumnSortDirection(column); }
    void ColumnSortDirection(int column, int d) { Items.ColumnSortDirection(column, d); }
    void SortReset();

    // ---- texts not read yet

    // Replaces the keys of the documents whose text is not read yet and
    // repaints the rows when they changed.
    void setTextNotRead(QSet<QString> keys);
    bool textNotRead(const QString &key) const { return TextNotRead.contains(key); }
    // The tip shown over the list canvas at p: the mark's text over a row
    // whose text is not read yet, else empty.
    QString tipAt(const QPoint &p) const;

    // ---- focus and caches

    void SetFocus();
    void removePicID(const QString &key);

    // ---- view modes, row height, layout

    void ViewMode(int m);
    void DefaultRowHeight(int v);
    void SubResize();
    void Reset();

    // ---- overlay scroll bar

    void ResizeScroll();
    void ScrollResfresh();
    void SubScrollAlpha(double alpha);
    void TimerON_Action();
    void TimerOFF_Action();
    void TimerHide_Action();
    void TimerEndAddRow_Action();
    void TimerResizing_Action();

    // ---- input handlers (x, y in the receiving canvas)

    bool CanvasList_MouseDown(const ListPointer &p);
    void CanvasList_MouseUp(const ListPointer &p);
    void CanvasList_MouseDrag(int x, int y);
    void CanvasList_MouseMove(int x, int y);
    void CanvasList_MouseExit();
    bool CanvasList_MouseWheel(int x, int y, int deltaX, int deltaY, bool control = false);
    bool CanvasList_KeyDown(const QString &key, bool shift, bool command);
    bool CanvasHeader_MouseDown(const ListPointer &p);
    void CanvasHeader_MouseUp(const ListPointer &p);
    void Event_MouseEnter();
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();
    bool Event_KeyDown(const QString &key);

    int SubRealScroll(int delta, bool control = false);
    int SubHeaderClick(int x) const;
    int rowAt(int x, int y) const;

    // ---- row caches

    void TimerRowPic_Action();
    bool removeLowRow();
    bool removeHighRow();
    bool removeOutermostPictures(bool beforeRange);
    void removeOtherRow();

    // ---- bookkeeping for the paint routines

    // Start of every list-canvas paint: new work list, thumb left edge, grid
    // geometry from the drawing width and the painted range.
    void PaintSetUp(int width, int height);
    // Asks the owner for a row key's page count, picture and detail text, in
    // this order, and caches the answers.
    void FillRowCache(const QString &key);
    // Grid paint: queues a tile whose picture is not cached (with "X" when it
    // shows: -RowHeight < y < canvas height) and starts the loader.
    void QueueGridTile(int row, int tileTop, int canvasHeight);
    // Drops cached pictures of rows before `first` or after `last`; walks the
    // cache, not the rows. Keys that belong to no row are kept.
    void TrimPicturesOutside(int first, int last);

    // Paint routines of the two canvases (KtListBoxPaint.cpp).
    void CanvasList_Paint(QPainter &g, int width, int height);
    void CanvasHeader_Paint(QPainter &g, int width, int height);
    void CanvasHeader_Open();

    // Key text of a key event: the one-character codes the key handlers
    // compare (the program's shared key mapping).
    static QString keyText(const QKeyEvent *e);

signals:
    void HeaderPressed(int column, bool descending);
    void DoubleClick(int row);
    void NextFocus();
    void Change();
    void CellClick(int row);
    void DragDocument(int x, int y);
    void ModeChanged();
    void HeaderMenu(int column, int x, int y);
    // Raised by the owner's menu update while the list has the focus.
    void EnableMenuItems();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Open();
    void layoutCanvases();
    int64_t contentHeight() const;
    int64_t maxOffset() const;
    void restartEndAddRow();
    void endAddRowTimeout();
    void repaintAll();
    void moveByThumb(int top);
    void fetchRowCaches(const QString &id);

    QElapsedTimer m_clock;
    QElapsedTimer m_lastAdd;
    bool m_addPending = false;
};
