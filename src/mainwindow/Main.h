#pragma once
// The main window: owner of the open database and of the shared state that
// every other window and module reads and writes. Its methods live in the
// folder of the part of the program they belong to; each section below is
// kept by that folder.
//
// Many files include this header, so it stays light: controls, threads and
// helpers are held by pointer to a class declared here only by name, each
// made by a make… method that its own folder defines; the folders' headers
// are included by the files that use them, never here. Folders include
// this header; it includes none of theirs (the database layer and the
// pop-up row are small, lower-level types held by value).

#include "controls/PopupRow.h"
#include "mainwindow/ListTypes.h"
#include "platform/Database.h"
#include "platform/NoCaseMap.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class KtCalender;
class KtDragInfo;
class QMimeData;
class QRect;
class KtExtractOCR;
class KtRename;
class QTimer;
class StoreUi;
struct Settings;
// document list query, search and totals
class ControlCanvas;
class KtInfoList;
class KtListBox;
class KtSearchField;
class MenuButton;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QTreeView;
class SourceListModel;
struct SqlFilter;
namespace SourceTargets {
struct EntryFill;
}

class Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Main(QWidget *parent = nullptr);
    ~Main() override;

    // The one main window of the running application (null before it is built).
    static Main *instance();

    // ---- mainwindow/ (window design, pages, life cycle)
    // Finishes start-up 200 ms after the window opens: the maintenance pass
    // when none was ever recorded, then the last database.
    QTimer *TimerOpen = nullptr;
    void TimerOpen_Action();

    // ---- settings/ (settings file)
    // Reads "Configurations.plist" at start-up and applies it; writes it on
    // close. Answers false when the file could not be written (the user has
    // been told through SettingsErrorHook; closing goes on).
    void SubConfigRead();
    bool SubConfigWrite();
    // Boolean <-> text converter of the settings ("true"/"false"; "1" or any
    // case of "true" gives true; any other kind gives an invalid value).
    static QVariant Check(const QVariant &value);
    // Replaces LastOpenDB by another database file of the database folder
    // when the remembered file is missing there.
    void SubCheckLastOpenDB(const QString &name);
    // The settings as one value, from and into the properties below.
    Settings SettingsSnapshot() const;
    void SettingsApply(const Settings &settings);

    // Called in place of the missing-folder dialog (SubDBpathError) when a
    // configured database folder is missing at start-up; gets the missing
    // path and may change the database folder. Tests set it.
    std::function<void(const QString &missingPath)> SettingsDBpathErrorHook;
    // Reports a settings file that could not be written, or read back whole
    // (message, explanation). Unset: the error dialog.
    std::function<void(const QString &message, const QString &explanation)> SettingsErrorHook;

    // Remembered frame of the main window.
    int WinLeftMemo = 0;
    int WinTopMemo = 0;
    int WinWidthMemo = 0;
    int WinHeightMemo = 0;
    bool IconAndText = false;
    bool ShowDBName = false;
    bool DelFilesInScanFolder = false;
    bool InverseSortDirection = false;
    bool InverseSortDirectionScan = false;
    bool SelectFirstFile = false;
    bool KeepEnteredData = false;
    bool Use4Digits = false;
    bool UseSystemShare = false;
    bool DisplaySearchList = false;
    bool UseDefaultDBPath = false;
    bool SearchAll = false;
    bool AutoFitToPrint = false;
    bool DontDisplayMSG = false;
    int RadioTotalItems = 0;
    int DoubleClickOption = 0;
    int DefaultSort = 0;
    int DefaultSortScan = 0;
    int FirstDayOfWeek = 0;
    int MailClient = 0;
    QString ExportSettings;
    QString ExportFormat;
    QString CustomerDBpath;   // settings key DBPath
    QString DBSyncPath;
    QString DefaultCurrency;
    QString ScannerAppPath;   // native path, empty for none
    QString ScanPath;         // native path, empty for none
    std::array<bool, 8> PreviewMode{};
    // Values of controls that later parts of the window own; held here until
    // those controls exist.
    int SepListV_Left = 290;
    int Splitter1_Left = 285;
    int KtListItems_DisplayMode = 0;
    int KtListItems_DefaultRowHeight = 0;
    int SliderSizeM1_Value = 128;
    int SliderSizeM2_Value = 256;
    bool SliderSizeM1_Visible = false;
    bool SliderSizeM2_Visible = false;
    bool SwitchDataAnalysis_Value = false;
    bool KtSearchField1_UseSearchPlus = false;
    bool KtPreview1_isShow = true;
    bool KtPreview1_isAutoResizing = true;
    int KtPreview1_maxPreviewHeight = 0;
    int KtPreview1_Height = 226;
    int KtPreview1_Top = 430;
    int ListDB_Top = 75;
    int ListDB_Height = 357;
    QList<PopupRow> PopupCurrency_Rows;
    int PopupCurrency_ListIndex = -1;

    // ---- store/ (document database; definitions in src/store/MainStore.cpp)
    Database db;                    // the open archive; closed while none is open
    QString LastOpenDB;             // file name of the open archive, "" after a failed open
    QString LastIndexUpdate;        // SQL date of the last maintenance pass
    bool FirstRun = false;          // no settings file at start: file the user guide
    QString Var_Company, Var_Reference, Var_Category, Var_Date, Var_Date2; // field captions
    std::array<bool, 13> ListHideColumn{}; // hidden document-list columns (3, 5, 7, 8 kept per archive)
    QStringList guideFolders;       // where the user guides are looked for; empty: beside the program

    // The database folder: App::DBPath (the default folder or the one the
    // settings chose).
    QString storeFolder() const;
    void setStoreFolder(const QString &folder);
    // What the database asks of the window: dialogs, the wait window, yields.
    // Tests put a recording one in place.
    StoreUi *storeUi();
    void setStoreUi(std::shared_ptr<StoreUi> ui);
    // File choosers of backup and restore (default: file dialogs).
    std::function<QString(const QString &suggested)> chooseBackupFile;
    std::function<QString(const QString &suggested)> chooseRestoreFile;

    bool SubDBCheckVersion(const QString &path);
    void SubDBChanged();
    void SubUpdateDBSearch(Database &connection);
    void SubUpdateKeyWords(Database &connection);
    void SubUpdateOCRdata(Database &connection);
    void SubDBCreateNew(const QString &name);
    void SubAddToFirstDB();
    void SubDBOpen(const QString &name);
    void SubDBReadLabel();
    void SubDBSaveLabel();
    void SubDBReadHideColumn();
    void SubDBSaveHideColumn();
    void SubUpdateDBIndex(bool full);
    void SubBackupDB();
    void SubRestore();
    // After an open: ok tells success; the source list, tags and SubInit
    // follow it once they exist.
    Q_SIGNAL void databaseOpened(bool ok);
    // The open archive was closed by an open: the document list empties itself.
    Q_SIGNAL void databaseClosed();
    // The captions or the hidden columns were read afresh: headings, entry
    // labels, menu item and source-list row show them.
    Q_SIGNAL void captionsChanged();
    Q_SIGNAL void hiddenColumnsChanged();
    // Backup and restore ask for the document list to be reloaded (SubReadItem("")).
    Q_SIGNAL void documentsReloadRequested();

    // ---- databases/ (synchronisation; definitions in src/databases/MainDatabases.cpp)
    // Lets the user choose another archive, has it checked and shows the
    // synchronisation window for it; remembers the chosen file's folder.
    void SubDBSync();
    bool _FichierSync_Action();
    // File chooser of the synchronisation, given the folder to start in
    // (default: a file dialog).
    std::function<QString(const QString &folder)> chooseSyncFile;
    // Whether another archive file of the database folder holds a document
    // that the search field's whole text finds (src/databases/MainOtherArchive.cpp).
    bool SubReadOtherDB(const QString &name);

    // ---- sourcelist/ (source list, books; src/sourcelist/MainSourceList*.cpp)
    // The books of the open archive, keyed by book code without regard to
    // case, in the order they were read (their upper-cased names); a rebuild
    // of the source list replaces them all, the book menu and the rename
    // change them in place until they are written back.
    NoCaseMap<QString> Var_Book;       // names
    NoCaseMap<int> Var_Option;         // grouping: 0 none, 1 company, 2 reference, 3 category
    NoCaseMap<bool> Var_Total;         // counted in the currency totals
    NoCaseMap<QColor> Var_Color;       // colours
    NoCaseMap<QImage> Var_Icon;        // source-list icons, light appearance
    NoCaseMap<QImage> Var_IconDark;    // … and dark appearance
    void SubDBCreateBook();
    QString SubFolderText(const QString &code);
    bool SubFolderOption(const QString &code) const;
    int SubFolderValue(const QString &code) const;
    // The colour of a colour number: below 127 the hue number / 100 at full
    // saturation and value 0.85, from 127 on the grey of value (number - 127) / 100.
    static QColor SubBookColor(int number);
    // Reads the books afresh, rebuilds the whole source list (every folder
    // closed, all dates marked), marks again the row of the filter's kind
    // or book code and reloads the document list.
    void SubDBReadBook();
    // Writes the books' names, options and total flags back; false when the
    // write failed (told, rolled back).
    bool SubDBSaveBook();
    // Writes a book's colour number; false when the write failed (told).
    bool SubUpdateBookColor(const QString &code, int colour);
    // Deletes a book after the question, when no document outside the
    // trash is filed in it; its documents in the trash lose their book.
    void SubDeleteBook(const QString &code);
    // Repaints the source list.
    void SubRefresh();
    // Today, for the date rows (tests give a day).
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // The source list (ListDB, made by makeListDB) and its handlers; rows by
    // their index from the top.
    QTreeView *makeListDB(QWidget *parent);
    int ListDB_ListIndex() const;
    void ListDB_SetListIndex(int row);
    bool ListDB_Expanded(int row) const;
    void ListDB_SetExpanded(int row, bool expanded);
    void ListDB_Open();
    bool ListDB_CellClick(int row, int column, int x, int y, bool contextual = false);
    void ListDB_ExpandRow(int row);
    void ListDB_CollapseRow(int row);
    void ListDB_Change();
    void ListDB_DoubleClick();
    bool ListDB_KeyDown(const QString &key);
    void ListDB_CellAction(int row, int column);
    void ListDB_MouseDrag(int x, int y);
    bool ListDB_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);
    bool ListDB_CellTextPaint(QPainter &g, const QRect &cell, int row, int column, int x, int y);
    bool ListDB_DragEnter(const QMimeData *data, Qt::DropAction action);
    bool ListDB_DragOverRow(int x, int y, const QMimeData *data, Qt::DropAction action, int &row, int &parentRow,
                            int &location);
    void ListDB_DropObjectOnRow(int x, int y, const QMimeData *data, Qt::DropAction action, int row,
                                int parentRow, int location);
    void ListDB_DragExit(const QMimeData *data, Qt::DropAction action);
    // Whether a drag is the document list's own drag of documents (the only
    // one the source list takes).
    bool isDocumentDrag(const QMimeData *data, QObject *source) const;
    int DragedOnFolder = -1;            // the row under dragged documents, -1 none
    bool SelfDraged = false;            // documents are dragged out of the document list
    // The label beside the pointer while documents are dragged over the
    // source list (made in src/sourcelist/MainSourceList.cpp).
    KtDragInfo *KtDragInfo1 = nullptr;
    KtDragInfo *makeKtDragInfo1();

    // Stand-ins until their folders build them (src/sourcelist/SourceListStandIns.cpp).
    void SubUpdateTypeAll(const QString &code);
    void SubUpdateCategory(const QString &category);
    void SubDeleteSelection();
    void SubConfirmEmptyTrash();
    void SubAddTag(const QString &tag);
    bool SubDBTagRename(const QString &newName, const QString &oldName);
    void SubDeleteTAG(const QString &tag);
    void SubPopupType();
    void OpenAddFolder();
    // The entry form takes what a double-clicked source-list row gives it.
    void SubFillEntryForm(const SourceTargets::EntryFill &fill);
    // The tag list of the open archive and its reading, the source list's
    // tag rows rebuilt from it.
    QStringList Var_Tags;
    void SubDBReadTags();
    void SubRefreshTAG(bool selectTagsFolder);

    // ---- mainwindow/MainList*.cpp (document list query, search and totals)
    // The list's controls, made hidden by SubListOpen until the window's
    // design places them.
    KtListBox *KtListItems = nullptr;           // the document list
    QTreeView *ListDB = nullptr;                // the source list, over ListDBRows
    SourceListModel *ListDBRows = nullptr;
    KtSearchField *KtSearchField1 = nullptr;
    QTimer *TimerUpdateSearch = nullptr;        // 5 ms: the next slice of the list
    QLabel *LabelInfo = nullptr;                // the status line under the list
    ControlCanvas *PopupCurrencyInfo = nullptr; // the icon beside it: totals per currency
    KtInfoList *KtInfoList1 = nullptr;          // the bubble of that icon
    MenuButton *ButtonViewDoc = nullptr;
    MenuButton *ButtonEdit = nullptr;
    MenuButton *ButtonDelete = nullptr;
    MenuButton *ButtonPrint = nullptr;
    MenuButton *ButtonShare = nullptr;
    QLabel *TextPage = nullptr;                 // page counter of the preview pane
    QLabel *TextPageView = nullptr;             // page counter of the document view
    void SubListOpen();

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
    QString SubDefaultSort() const;
    void SubCurrencyTotal();
    void SubListTotalItems();
    void KtSearchField1_Search();
    void KtSearchField1_Delete();
    void KtSearchField1_Menu();
    void PopupCurrencyInfo_MouseEnter();
    void PopupCurrencyInfo_MouseExit();
    void PopupCurrencyInfo_Paint(QPainter &g);
    // Shows a pop-up menu at a screen position and returns the chosen entry
    // (none when dismissed). Unset: QMenu::exec. Tests choose by script.
    std::function<QAction *(QMenu &menu, const QPoint &at)> popUpMenu;
    // Sees the statements of the list and of the counts (text and values)
    // before they run.
    void setListTrace(std::function<void(const QString &sql, const QVariantList &values)> trace);
    // Raised after a reload while the tag window is open: it recomputes its
    // check marks from the selected documents.
    Q_SIGNAL void tagWindowRefreshRequested();
    // Stand-ins until their folders build them (mainwindow/MainListStandIns.cpp).
    void SubReadPreview();
    void KtListItems_Change();

    // ---- output/ (export; src/output/MainExport.cpp)
    // Shows the export window over the selected documents of the list; true
    // as every menu command.
    bool _FichierExport_Action();

    // ---- databases/ (database files, copying between databases; src/databases/Main*.cpp)
    // Copies the documents selected in the document list into the archive
    // file of the database folder (its name as listed; a name without
    // ".vellumrydb" gets it), in one transaction of that file. Answers "OK",
    // Languages::Cons_VersError() for a file that is no usable archive, or
    // the database's error text; the open archive is never a target.
    QString SubCopyItemsTo(const QString &fileName);
    // The same, then its outcome shown: the success message, or the error
    // (what the document list's "CopyTo" entries run).
    void SubCopyItemsToAndReport(const QString &fileName);
    // The other archive files of the database folder, in name order: the
    // entries of the document list's "CopyTo" menu.
    QStringList SubOtherDBFiles() const;
    // The missing-folder dialog of start-up, shown by SubConfigRead: returns
    // once App::DBPath names a folder to use, or when the user chose Quit;
    // then QuitAtStartUp is set and start-up ends with exit code 0 before
    // any archive is opened.
    void SubDBpathError();
    bool QuitAtStartUp = false;
    // The windows of database files, for the folders below this one: the
    // name dialog (0 create, 1 rename the open archive), the database folder
    // dialog (App::MsgButton tells how it ended) and the console.
    void OpenWinAddDB(int mode);
    void OpenWinDBPath();
    void OpenWinSQL();

    // ---- textindex/ (text extraction, suggestions)
    // The main window's text extractor (made in src/textindex/MainTextIndex.cpp).
    KtExtractOCR *KtExtractOCR1 = makeKtExtractOCR1();
    KtExtractOCR *makeKtExtractOCR1();

    // ---- filing/ (entry form, filing, pages and files)
    QByteArray SubOpenScanPreview(const QString &path, bool warn);
    QByteArray SubOpenScan(const QString &path);

    // ---- app/ (application object, shared services)
    // Stand-ins for what the application object and the message dialogs need
    // of the main window until its own folders build them (definitions in
    // src/mainwindow/MainAppStandIns.cpp; the folder that builds one moves it
    // into its own section and deletes the stand-in). The main window links
    // them to the shared services through MainWindowLink.
    void SubHideMe(bool show);                  // cover the window while a dialog shows
    int MainPage = 0;                           // 0 list, 1 document view, 2 entry form
    bool DataNotSaved = false;                  // the entry form holds unsaved changes
    void SubAdd(bool selectFirst);              // start a new entry
    void SubAddScanFile(const QStringList &files); // add handed-over files to the entry
    // The rename bubble of the document list's header menu: hidden at 144, 71
    // until its PopUp places it (made in src/mainwindow/MainApp.cpp).
    KtRename *KtRename1 = makeKtRename1();
    KtRename *makeKtRename1();

    // ---- date picker (a datepicker/ control the window places)
    // The entry form's date picker: hidden at 144, 492 until its PopUp
    // places it (made in src/mainwindow/MainDatePicker.cpp).
    KtCalender *KtCalender1 = makeKtCalender1();
    KtCalender *makeKtCalender1();

private:
    static Main *s_instance;
    // store/
    std::shared_ptr<StoreUi> m_storeUi;
    // mainwindow/MainList*.cpp
    struct ListState;
    std::shared_ptr<ListState> m_list;   // made by SubListOpen
    void listReport(const QString &message);
};
