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

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class CompanySuggester;
class KtCalender;
class KtExtractOCR;
class KtRename;
class KtSearchResult;
class KtSpinner;
class QThread;
class QTimer;
class StoreUi;
class SuggestionForm;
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

    // Shown when a configured database folder is missing at start-up (the
    // database-folder dialog); gets the missing path and may change the
    // database folder. Unset: start-up goes on with the default folder.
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

    // ---- sourcelist/ (source list, books)
    QMap<QString, QString> Var_Book;   // book names by code
    QMap<QString, int> Var_Option;     // grouping option by code
    QMap<QString, bool> Var_Total;     // counted in totals, by code
    void SubDBCreateBook();
    QString SubFolderText(const QString &code);
    bool SubFolderOption(const QString &code) const;
    int SubFolderValue(const QString &code) const;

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

    // ---- textindex/ (text extraction, suggestions; made and defined in
    // src/textindex/MainTextIndex.cpp and MainSuggestions.cpp)
    // The text extractor; its results land in DicScanPath.
    KtExtractOCR *KtExtractOCR1 = makeKtExtractOCR1();
    KtExtractOCR *makeKtExtractOCR1();
    // Page file path -> its normalised extracted text ("" while pending).
    // A file enters it through SubRegisterScanText; Finish updates only the
    // paths found here.
    QHash<QString, QString> DicScanPath;
    // Registers a page file and queues it for extraction; a file already
    // registered keeps its entry and is not read again.
    void SubRegisterScanText(const QString &path);
    void KtExtractOCR1_Finish(const QString &path, const QString &text);
    void KtExtractOCR1_StatusChanged(bool busy);
    // Busy wheel of the entry page, hidden at start; the entry form places it.
    KtSpinner *ProgressOCR = makeProgressOCR();
    KtSpinner *makeProgressOCR();
    // One-shot 750 ms, armed at the end of start-up: queues the import
    // folder's PDF files (SubReadScanList).
    QTimer *TimerStartIndex = makeTimerStartIndex();
    QTimer *makeTimerStartIndex();
    void TimerStartIndex_Action();

    // Company suggestion for the selected page (one-shot 20 ms, armed by a
    // page selection and by the arrival of that page's text).
    QTimer *TimerAutoComplete = makeTimerAutoComplete();
    QTimer *makeTimerAutoComplete();
    void TimerAutoComplete_Action();
    // True when it wrote the form (emptied, restored or filled it).
    bool SubAutoCompleteSupplier();
    // Fills reference, book, tags, category and warranty from a document
    // (its ID as text) or from the company's documents ("").
    void SubAutoCompleteCategory(const QString &id);
    // Rebuilds the suggestion popup for the field FieldType names.
    void SubSearchField(bool show);
    // The suggestion popup (366 by 168, hidden at start).
    KtSearchResult *KtSearchResult1 = makeKtSearchResult1();
    KtSearchResult *makeKtSearchResult1();
    QString LastSelectedScan;    // page last analysed by the company suggestion
    QString FieldType;           // "Company", "Reference", "Category" or "Tags"
    bool AutoCompleteInUse = false; // true only while SubAutoCompleteCategory writes
    // State of the entry form that the suggestions read.
    bool DataManuelChanged = false; // the user changed a field a suggestion fills
    bool RecordEdit = false;        // the form edits a stored document
    bool FileNameEdit = false;      // a page's file name is being edited
    // The entry form as the suggestions see it (default: none, see
    // SuggestionForm); the entry form puts its own in place.
    SuggestionForm *suggestionForm();
    void setSuggestionForm(std::shared_ptr<SuggestionForm> form);
    // The suggestion's in-memory indexes of the open archive.
    CompanySuggester *companySuggester();

    // Rebuild of the text index on a thread of its own, with its own
    // connection to the open archive. ThreadIndexValue is its progress: 10
    // at the start, exactly 100 once it has ended; ThreadDocIndexCancel
    // stops it (the old index stays).
    QThread *ThreadDocIndex = makeThreadDocIndex();
    QThread *makeThreadDocIndex();
    std::atomic<int> ThreadIndexValue{0};
    std::atomic<bool> ThreadDocIndexCancel{false};
    // Starts the rebuild of the open archive; false when it runs already,
    // or when no archive is open (the progress is then 100).
    bool ThreadDocIndex_Start();
    void ThreadDocIndex_Run();
    // One-shot 50 ms after the rebuild: empties the caches, reloads the list.
    QTimer *TimerThreadEnd = makeTimerThreadEnd();
    QTimer *makeTimerThreadEnd();
    void TimerThreadEnd_Action();
    // Stops the extractor and the rebuild and waits for them (window closing).
    void SubStopTextWorkers();

    // ---- filing/ (entry form, filing, pages and files)
    QByteArray SubOpenScanPreview(const QString &path, bool warn);
    QByteArray SubOpenScan(const QString &path);
    // Registers and queues the import folder's PDF files for extraction.
    void SubReadScanList();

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
    // Empties the caches folder (the text index rebuild calls it at its end
    // and leaves no files there itself).
    void SubDelCaches();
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
    // textindex/
    std::shared_ptr<SuggestionForm> m_suggestionForm;
    std::shared_ptr<CompanySuggester> m_companySuggester;
    QString m_docIndexFile; // the archive the rebuild works on
};
