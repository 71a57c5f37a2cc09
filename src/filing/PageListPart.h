#pragma once
// The entry page's page list and import area: the list of pages (ListScan)
// with its ticks, renames, reordering, context menu, hover thumbnails and
// painting; the import folder listed into it (at a new document and every
// 5 s on the entry page) and its PDF files queued at start-up; files added
// from outside the folder (chosen, dropped, handed over); the import
// picture with its count badge, the data-analysis explanation and filing
// without a file. The window places its controls in design order and
// links it to the entry form, the preview and the suggestions (Links).

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class ControlCanvas;
class KtCheckBox;
class ListBox;
class MenuButton;
class ModeTimer;
class PushButton;
class QAction;
class QMenu;
class QPainter;
class QWidget;
struct WindowState;

class PageListPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // The window: parent of the add-file dialog.
        QWidget *window = nullptr;
        // Registers a page file's text and queues it for extraction.
        std::function<void(const QString &path)> registerPageText;
        // The preview pane: the selected row's thumbnail (cleared without
        // one), and a thumbnail handed over (empty: kept; clear: emptied).
        std::function<void()> setPreview;
        std::function<void(const QByteArray &picture, bool clear)> previewPicture;
        // The entry page's viewer: emptied, or showing the selected page;
        // and the page it shows now.
        std::function<void()> clearPageView;
        std::function<void()> readPageView;
        std::function<QString()> shownPage;
        // The entry form: whether a stored document is edited, its pages
        // changed (rewritten at Save, asked about on leaving), the save
        // button's state checked again, and its book's colour.
        std::function<bool()> editing;
        std::function<void()> pagesChanged;
        std::function<void()> saveCheckEnable;
        std::function<QColor()> bookColour;
        // The form's typed values: whether worth keeping, kept as the memo
        // of a page (empty: the selected one, or no file), a page's memo
        // forgotten, and the no-file memo moved to the only page.
        std::function<bool()> memoWanted;
        std::function<void(const QString &path)> keepMemo;
        std::function<void(const QString &path)> forgetMemo;
        std::function<void()> moveNoFileMemo;
        // The company suggestion: run once the selection settled, its
        // list hidden, and its last page forgotten (the page analysed anew).
        std::function<void()> startSuggestion;
        std::function<void()> hideSuggestions;
        std::function<void()> forgetSuggestion;
        // The form's hand changes of category, book and tags are forgotten:
        // the suggestion for the page shown may fill them again.
        std::function<void()> forgetHandChanges;
        // The window's accent colour, for the selection bar.
        std::function<QColor()> accentColor;
    };

    PageListPart(WindowState &state, Links links, QObject *parent = nullptr);

    // ---- the controls, made and placed by the window's design
    ListBox *ListScan = nullptr;            // the pages
    PushButton *ButtonAddScan = nullptr;    // adds chosen files
    ControlCanvas *CanvasPicImport = nullptr; // the import picture and count
    MenuButton *ButtonDataInfo = nullptr;   // explains the data analysis
    MenuButton *ButtonScanFolder = nullptr; // shown while the import folder is found
    KtCheckBox *KtCheckNoFile = nullptr;    // filing without a file
    ModeTimer *TimerScan = nullptr;         // 5 s: the import folder listed again

    // ---- asked by the entry form and the viewer: whether the document is
    // filed without a file, and that choice set; the import picture repainted.
    bool noFileChosen() const;
    void chooseNoFile(bool chosen);
    void repaintImportPicture();

    // ---- the state
    int TotalSelectedScan = 0;              // ticked rows
    bool ListScanManualSort = false;
    bool ListScanManualSelect = false;
    int MouseOverListScan = -1;             // row whose page the preview shows, -1 none
    QString FileNameValue;                  // the name before a rename in place
    // Tests choose the files of the add-file dialog here (null: the dialog).
    std::function<QStringList()> AddScanChooser;

    // ---- the rows (the cells of a page row are named in filing/PageList.h)
    // Appends a page row (cells 0 to 4, the tick box set as given) and
    // answers its row number; no event is raised.
    int SubAppendScanRow(const QString &name, const QString &path, const QString &source, const QString &date,
                         const QString &typeName, bool ticked);
    // Appends the import folder's pages not yet in the list, registers and
    // queues them, shows the import-folder button while the folder is found.
    void SubAddScanToList();
    // Sorts the rows by name or date as the settings say (not after a hand
    // reorder, nor while a name is edited); the selection stays.
    void SubSortListScan();
    // Counts the ticked rows into TotalSelectedScan, redraws the import picture.
    void SubCountSelectedScan();
    // Counts the ticks again at every change of the rows or of their ticks,
    // whatever made it (a menu command, a key, a click, the refresh, a drop,
    // the entry form): the import picture's count follows at once. Set up
    // once the page list is made.
    void SubFollowTicks();
    // The import-folder refresh: new files, sort, automatic selection, count.
    void SubUpdateScanList();
    // Registers and queues the import folder's PDF files for extraction.
    void SubReadScanList();
    // Leaving the form without filing forgets the texts and memos of added
    // files and of paths that have no row any more.
    void SubRemoveDrag();
    // A row's thumbnail (cell 8), made from its file at the first call. A
    // PDF's is drawn by the PDF worker meanwhile: the empty picture now,
    // and the preview shows the thumbnail when it comes, if its row is
    // still the one shown (the placeholder for a file the worker could not
    // read within its deadline).
    QByteArray SubScanThumbnail(int row);
    // Removes a page row; an import-folder file is deleted with it when
    // filed files leave the folder, or moved into the Trash (toTrash).
    void SubDelScan(int row, bool toTrash);
    // Adds chosen, dropped and handed-over files to the entry as pages.
    void SubAddScanFile(const QStringList &files);
    // The page shown was taken out of the list from the menu while the form
    // held unsaved typing for it: no memo keeps that typing any more, so it
    // stays in the form until it is saved or dropped (the form no longer
    // unsaved), and no suggestion for another page empties it meanwhile.
    bool typingWithoutPage() const { return m_typingWithoutPage; }
    // The pages changed: the edited document's pages are rewritten at Save,
    // and leaving the form asks first.
    void SubScanPagesChanged();
    // Opens the row's name for editing in place.
    void SubScanRename(int row);
    // After a tick changed by the user: count, the no-file switch, flags.
    void SubScanTickChanged(int row);
    // Before the page list shows another page: the form's values, when
    // worth keeping, become the memo of the page shown until now (a new
    // document only; the page must still be listed).
    void SubKeepMemoOfShownPage(ListBox *list);

    // ---- what the rest of the window asks of the page list. A page is
    // known by its file; a row number holds only until the rows change.
    struct Page
    {
        int row = -1;
        QString name;      // the name shown
        QString path;      // the page's file, the row's key
        QString source;    // where it came from: the import folder, added, stored
        QString typeName;  // the file's type name
        QString storeName; // the name it is stored under after a rename ("" none)
        bool ticked = false;
        // A page of the edited document, kept in the caches folder while it is edited.
        bool stored() const;
    };
    // The pages top to bottom; those ticked; their files.
    int pageCount() const;
    QList<Page> pages() const;
    QList<Page> tickedPages() const;
    QStringList pageFiles() const;
    // The ticks counted from the rows now (also in the middle of a change).
    int tickedCount() const;
    // The page chosen (row -1 and the rest empty when none), and choosing a
    // row (-1: none).
    Page chosenPage() const;
    void choosePage(int row);
    // Ticks or unticks a row, or every row.
    void setTicked(int row, bool ticked);
    void untickAll();
    // The first page chosen and ticked (nothing in an empty list).
    void chooseFirstPage();
    // Whether the user's own action left no page chosen: the automatic
    // choice of a page waits until the user chooses again.
    bool choiceByHand() const { return ListScanManualSelect; }
    void setChoiceByHand(bool byHand) { ListScanManualSelect = byHand; }
    // Every row removed; startOver also forgets the user's own order and
    // choice, for a new document.
    void removeAllPages();
    void startOver();
    // Appends a ticked page of the edited document, kept in the caches
    // folder under another name than the one it is stored under.
    void appendStoredPage(const QString &name, const QString &path, const QString &typeName,
                          const QString &storeName);
    // The filed files leave the list, bottom up, and no page stays chosen.
    void removeFiledPages(const QStringList &paths);
    // Sorts the pages as the settings say (SubSortListScan).
    void sortPages() { SubSortListScan(); }
    // The row whose picture the preview shows (-1 none), and that row set,
    // the list repainted.
    int pointedPage() const { return MouseOverListScan; }
    void pointPage(int row);
    // The keyboard focus to the list.
    void focusPages();

    // ---- the handlers of the controls (the control first, then the
    // event's arguments; a Boolean result true takes the event)
    bool ListScan_CellBackgroundPaint(ListBox *list, QPainter &g, int row, int column);
    void ListScan_Change(ListBox *list);
    void ListScan_CellAction(ListBox *list, int row, int column);
    bool ListScan_KeyDown(ListBox *list, const QString &key);
    bool ListScan_CellTextPaint(ListBox *list, QPainter &g, int row, int column, int x, int y);
    void ListScan_GotFocus(ListBox *list);
    bool ListScan_ConstructContextualMenu(ListBox *list, QMenu *base, int x, int y);
    bool ListScan_ContextualMenuAction(ListBox *list, QAction *hit);
    bool ListScan_DragReorderRows(ListBox *list, int newPosition, int oldPosition);
    void ListScan_MouseMove(ListBox *list, int x, int y);
    void ListScan_MouseExit(ListBox *list);
    bool ListScan_CellClick(ListBox *list, int row, int column, int x, int y);
    void ListScan_CellLostFocus(ListBox *list, int row, int column);
    void ListScan_DoubleClick(ListBox *list);
    void ButtonAddScan_Action(PushButton *button);
    void CanvasPicImport_Paint(ControlCanvas *canvas, QPainter &g);
    void ButtonDataInfo_Action(MenuButton *button);
    void KtCheckNoFile_Action(KtCheckBox *box);
    void TimerScan_Action();

private:
    Page pageAt(int row) const;
    // Chooses the row and ticks it, wherever its choice moves it.
    void chooseAndTick(int row);
    // The thumbnail drawn by the PDF worker for that file has come.
    void thumbnailCame(const QString &path, const QByteArray &thumbnail);

    WindowState &m_state;
    Links m_links;
    QSet<QString> m_thumbnailsAsked; // files whose thumbnail the PDF worker draws
    bool m_typingWithoutPage = false;
};
