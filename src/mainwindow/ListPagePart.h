#pragma once
// The list page: the document list with its query, slices, order and
// totals, the search field, the status line with the currency icon and
// its bubble, the preview's page arrows and counter, the separator between
// the left column and the pages with its grip, and the two size sliders.
// The window makes it before its controls, places the controls in design
// order and links it to what it reads and drives of the other parts (Links).

#include "controls/ControlDesigner.h"
#include "controls/SourceRow.h"
#include "doclist/ListTypes.h"
#include "platform/NoCaseMap.h"
#include "store/WriteAside.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPersistentModelIndex>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CommandsPart;
class ControlCanvas;
class Database;
class KtInfoList;
class KtListBox;
class KtSearchField;
class KtSlider;
class MenuButton;
class ModeTimer;
class QAction;
class QColor;
class QImage;
class QLabel;
class QMenu;
class QPainter;
class QPoint;
class QSize;
class QWidget;
class Splitter;
class VSplit;
struct ListRow;
struct SqlFilter;
struct WindowState;

class ListPagePart : public QObject
{
    Q_OBJECT
public:
    // What the part asks of the rest of the window.
    struct Links
    {
        // The window: the parent of the search field's menu.
        QWidget *window = nullptr;
        // The page shown (the list 0, the document 1, the entry 2), and the
        // page panel's place in the window, under which the totals centre.
        std::function<int()> page;
        std::function<QRect()> pagePanel;
        // The window's controls placed again for its size.
        std::function<void()> resizeWindow;
        // Shows a pop-up menu at a screen position; the entry chosen or none.
        std::function<QAction *(QMenu &menu, const QPoint &at)> popUp;
        // The accent colour of the window.
        std::function<QColor()> accentColor;
        // Start-up is pending: the totals wait for it.
        std::function<bool()> startingUp;
        // The source list: its rows in the order shown (what the list
        // selects), its books by code, true for those counted in the
        // currency totals, its rows'
        // places (each stays valid while its row stays), a row at its
        // place, a row's document count shown, and the list repainted.
        std::function<QList<SourceRow>()> sourceRows;
        std::function<NoCaseMap<bool>()> booksCounted;
        std::function<QList<QPersistentModelIndex>()> sourceRowPlaces;
        std::function<SourceRow(const QModelIndex &place)> sourceRow;
        std::function<void(const QModelIndex &place, const QString &count)> showSourceCount;
        std::function<void()> repaintSourceList;
        // The preview pane of the current document read again.
        std::function<void()> readPreview;
        // The page position ("Page 0/0") shown on the document view page.
        std::function<void(const QString &position)> showViewPagePosition;
        // The tag window shows the tags of the list's documents again.
        std::function<void()> refreshTagWindow;
        // The archives: the database folder, whether another archive file
        // of it holds a document that the search field's whole text finds,
        // and one of them opened.
        std::function<QString()> storeFolder;
        std::function<bool(const QString &fileName)> otherArchiveFinds;
        std::function<void(const QString &fileName)> openArchive;
        // The document list just made bound to the handlers of its events
        // (the commands' and the output's).
        std::function<void(KtListBox *list)> bindListEvents;
        // The preview pane's previous and next page (its arrows).
        std::function<void()> previousPreviewPage;
        std::function<void()> nextPreviewPage;
    };

    ListPagePart(WindowState &state, Links links, QObject *parent = nullptr);
    ~ListPagePart() override;
    const Links &links() const { return m_links; }

    // The makers of the list page's controls by their designed names
    // (ListPagePartDesign.cpp): each makes its control, places it through
    // the designer and binds it to its handlers.
    ControlDesigner::Makers makers(ControlDesigner &design);

    // The window's shared state; the open archive is its db.
    WindowState &state;
    Database &db;

    // ---- the controls, made by makers() in design order: the
    // document list (the source list's ListDB is its part's), the separator
    // and its grip, the page arrows and counter of the preview, the status
    // text with the currency icon and its bubble, and the two size sliders
    // (the preview pane is the viewer's).
    KtListBox *KtListItems = nullptr;
    QLabel *LabelSearch = nullptr;
    QLabel *TextPage = nullptr;
    QLabel *LabelInfo = nullptr;
    Splitter *Splitter1 = nullptr;
    ModeTimer *TimerUpdateSearch = nullptr;     // 5 ms: the next slice of the list
    MenuButton *BouttonPrevious = nullptr;
    MenuButton *BouttonNext = nullptr;
    VSplit *SepListV = nullptr;
    KtSearchField *KtSearchField1 = nullptr;
    ControlCanvas *PopupCurrencyInfo = nullptr;
    KtSlider *SliderSizeM2 = nullptr;           // tile size of the grid view
    KtSlider *SliderSizeM1 = nullptr;           // row height of the table view
    KtInfoList *KtInfoList1 = nullptr;          // the currency totals bubble

    // The border between the left column and the pages, dragged on the
    // separator or on its grip in the bottom bar.
    void Splitter1_Open(Splitter *grip);
    void Splitter1_Moved(Splitter *grip);
    void Splitter1_Finisch(Splitter *grip);
    void SepListV_Moved(VSplit *separator);
    void SepListV_Open(VSplit *separator);
    void SepListV_Finisch(VSplit *separator);
    // Puts the separator at a stored position (held where it leaves both
    // the left column and the page area) and its grip 6 to its left.
    void SubSetSeparator(int left);
    // Where the separator stands (its left edge).
    int separatorLeft() const;
    // The size of a list view's rows, from its slider (1 the table's row
    // height, 2 the grid's tile size); the sliders set to stored sizes (a
    // size outside a slider's range at its nearer end); and only the slider
    // of the view shown (1 or 2; none for the others).
    int viewSize(int view) const;
    void setViewSizes(int rowHeight, int tileSize);
    void showSizeSlider(int view);
    // The preview pane's page arrows enabled for a previous and a next page,
    // and shown with the page position or hidden; the page position
    // ("Page 2/5") shown.
    void enablePageArrows(bool previous, bool next);
    void showPageArrows(bool shown);
    void showPagePosition(const QString &position);
    // The search caption shown with the toolbar's captions, or hidden.
    void showSearchCaption(bool show);
    // The search field searches the documents' texts too (its menu's mark).
    void setSearchAll(bool all);
    void SliderSizeM2_ValueChanged(KtSlider *slider, qint64 value);
    void SliderSizeM2_Open(KtSlider *slider);
    void SliderSizeM2_ActiveColor(KtSlider *slider, QColor &colour);
    void SliderSizeM1_ValueChanged(KtSlider *slider, qint64 value);
    void SliderSizeM1_ActiveColor(KtSlider *slider, QColor &colour);

    // ---- the window's layout pass (mainwindow/MainLayout.cpp) reads these
    // controls and has the part place them; lefts are in the coordinates
    // of the window's content (content), whatever their parent.
    // Whether the controls the pass reads are made (it waits for them).
    bool layoutReady() const;
    // The separator's width (3 before it is made), the grip's left and the
    // page position's left (0), the search field's left (anchored 260 from
    // the right edge of content this wide before it is made), and the width
    // the status text takes.
    int separatorWidth() const;
    int gripLeft() const;
    int pagePositionLeft() const;
    int searchFieldLeft(int contentWidth) const;
    double statusTextWidth() const;
    // The document list filling its page (page, size) when it lies on it,
    // the page position's width, and the status text and its currency icon
    // placed.
    void fillListPage(const QWidget *page, const QSize &size);
    void setPagePositionWidth(int width);
    void placeStatus(const QWidget *content, int left, int width, int iconLeft);
    // ---- the page panel shows another page (mainwindow/MainPageSwitch.cpp):
    // the document list enabled or not, the status line (text and currency
    // icon) shown or hidden.
    void enableList(bool on);
    void showStatus(bool shown);

    // ---- the list's query, search and totals
    ListSort UserItemsSort;                     // a column header's order; empty: the default order
    CurrencyTotals CurrencyTotal;               // totals of the listed documents of counting books
    CurrencyTotals CurrencySel;                 // totals of the selected documents
    QString myItemIndex;                        // ID of the current row before a reload
    QSet<QString> myItemSelected;               // IDs of the selected rows, when several were
    int SearchOffset = 0;                       // position of the next slice; 0 once loaded
    bool duplicateData = false;                 // the list shows possible duplicates

    // Reloads the list from the source list, the search words and the sort;
    // with a condition, lists the first 100 documents it selects instead.
    void SubReadItem();
    void SubReadItem(const SqlFilter &condition);
    void TimerUpdateSearch_Action();
    // A tick of the load has put rows into the list (or found none): its
    // current row may have gone without a change of the selection.
    Q_SIGNAL void rowsRead();
    QString SubDefaultSort() const;
    void SubCurrencyTotal();
    void SubListTotalItems();
    // Reads which documents have a text not read yet (a page filed while it
    // could not be read) and marks their rows: after every load, and once
    // the archive's maintenance has read such texts again. Behind the
    // window on a large archive; a look-up of an index of those rows alone
    // otherwise. An archive without that index marks none.
    void SubReadTextNotRead();
    void KtSearchField1_Search();
    void KtSearchField1_Delete();
    void KtSearchField1_Menu();
    void PopupCurrencyInfo_MouseEnter();
    void PopupCurrencyInfo_MouseExit();
    void PopupCurrencyInfo_Paint(QPainter &g);
    // The archive behind the list was opened (the counts kept are for one
    // connection only) or closed (nothing of it stays listed).
    void archiveOpened();
    void archiveClosed();
    // Sees the statements of the list and of the counts (text and values)
    // before they run.
    void setListTrace(std::function<void(const QString &sql, const QVariantList &values)> trace);
    // From how many documents (the highest ID) the IDs of a whole list and
    // the source list's counts are read by the list's reader.
    void setListBackgroundFrom(qint64 documents);
    // The reader counts the source list: its counts come by a queued call.
    bool listCountsWaiting() const;
    // The reader reads the list's first rows (a search of the extracted
    // texts of a large archive): they come by a queued call.
    bool listFirstRowsWaiting() const;
    // About how long (ms) a tick of the slice timer reads rows; 0: every
    // tick reads 1,500 rows, however long that takes.
    void setListSliceTime(int ms);
    // The first rows of a load are listed: their lengths, the slices
    // started, the rows shown.
    void listFirstShown(bool restored);
    // On a large archive (see setListBackgroundFrom) runs work on the list's
    // reader, on the channel (ListReader::Channel) with a read-only
    // connection of its own, then done(ok) here unless replaced or
    // cancelled meanwhile; false (nothing run) on a small archive.
    bool listReadBehind(int channel, std::function<bool(Database &reader)> work, std::function<void(bool ok)> done);
    void listReadCancel(int channel);
    // Keeps what the list's reader answers until let go, as a write aside
    // does; what came meanwhile is then taken in order.
    void holdListAnswers(bool hold);
    // Work given on the channel whose done call has not come yet.
    bool listReadWaiting(int channel) const;
    // Runs a write on the archive, then done(codes) with the error codes of
    // the connection it ran on, read after the work. On a large archive (as
    // the list reads behind) the work runs behind the window through a
    // connection of its own and done comes on the window's thread once it
    // has ended; meanwhile the window goes on painting under the list's busy
    // sign, the keys typed are kept until done has run (InputHold: they
    // then reach the focus in order), pointer input is not taken and the
    // list reads nothing (its slices pause, its reader's answers wait).
    // Otherwise, and while the window's connection holds a transaction, it
    // runs here on the window's connection and done is called before this
    // returns. A write asked for while another runs follows it.
    void writeAside(WriteAside::Work work, WriteAside::Done done);
    // A write runs aside (writeAside) and has not ended.
    bool writingAside() const { return m_writingAside; }
    // Calls then once no write runs aside or waits for its turn: at once
    // when none does, else after the last one's done.
    void afterWrites(std::function<void()> then);
    // The list still reads: the rest of its rows still comes, or work given
    // to its reader has not come back.
    bool listReading() const;
    // The archive is large enough for the list to read it behind the window.
    bool listLarge();
    // Reads the rest of the list now, in place (a listing of every row).
    void SubListWhole();
    // The totals of the selected rows, by currency, into CurrencySel.
    void SubCurrencySel();

    // ---- what the other parts ask of the document list; they never hold
    // the control. Rows count from 0; a row or cell outside the list (or no
    // list made yet) reads as none: -1, 0, an empty text or list.
    // The current row (the first selected one).
    int currentRow() const;
    int selectedCount() const;
    int rowCount() const;
    QString cell(int row, int column) const;
    ListRow row(int row) const;
    // The selected rows, top to bottom, and their document IDs (row keys).
    QList<int> selectedRows() const;
    QStringList selectedIds() const;
    // The view shown: 0 list, 1 table, 2 grid (ListGeometry::ViewModeValue).
    int displayMode() const;
    QString heading(int column) const;
    // The last press on a row was a context click.
    bool contextualPress() const;
    // The widget is the document list or one of its parts (its canvases).
    bool isDocumentList(const QWidget *widget) const;
    // The centre of the list's first row on the screen, near its left end
    // (for the program's start-up report).
    QPoint firstRowCentreOnScreen() const;
    // A point of the list in the window's coordinates.
    QPoint listPointInWindow(const QPoint &point) const;
    // Row alone selected; -1 selects none.
    void selectRow(int row);
    void focusList();
    // Shows the list in a view (0 list, 1 table, 2 grid): the table at the
    // row height of its slider, the grid at the tile height of its.
    void showView(int mode);
    // Hides or shows columns (by the list's column numbers); the list
    // measures its columns again.
    void setColumnsHidden(const QMap<int, bool> &hidden);
    // The sheet pictures of a book's rows, light and dark.
    void setBookIcons(const QString &bookCode, const QImage &light, const QImage &dark);
    // The book names the table view shows for the book codes.
    void setBookNames(std::function<QString(const QString &bookCode)> name);
    // While the list has the focus, the menus' enabled states follow its
    // EnableMenuItems event, after the window's own step.
    void stepMenusOnList();

    // ---- what the window's own steps ask of the list page: the open step
    // of the separator and its grip once the window is built (their drags
    // keep within the frame's limits); the separator's frame in the window,
    // whose top ends the toolbar band and whose bottom starts the bottom
    // bar; the list's headings from the archive's field captions.
    void openSeparator();
    QRect separatorFrame() const;
    void showCaptions(const QString &company, const QString &reference, const QString &category, const QString &date,
                      const QString &date2);
    // The document list's Change: its current row or its selection changed
    // (after the commands' handler of it).
    Q_SIGNAL void listChanged();
    // ---- what the window's steps and the other parts ask of the search
    // field and of the list beyond its rows (nothing before the controls
    // are made): the search text ("" then), emptied, a key typed on at its
    // end, the focus given to the field, and the field's centre on the
    // screen.
    QString searchText() const;
    void clearSearch();
    void typeIntoSearch(const QString &key);
    void focusSearch();
    QPoint searchFieldCentre() const;
    // The list focused as a whole (focusList gives its rows the focus), its
    // rows laid out again in the view it shows, and a document's thumbnail
    // forgotten by the document's ID.
    void focusListWhole();
    void layOutViewAgain();
    void forgetRowPicture(const QString &id);

private:
    Links m_links;
    struct ListState;
    std::unique_ptr<ListState> m_list;
    bool m_writingAside = false;
    std::deque<std::pair<WriteAside::Work, WriteAside::Done>> m_writesWaiting;
    std::vector<std::function<void()>> m_afterWrites;
    void startWrite(WriteAside::Work work, WriteAside::Done done);
    // Starts the writes that wait, in order, then (none running) what waits
    // for their end.
    void writeNext();
    void listReport(const QString &message);
    // False when the archive's disk fails to be read (a failing or removed
    // disk): the list then keeps what it shows, and the user hears it once.
    bool archiveReadable();
};
