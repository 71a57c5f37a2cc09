#pragma once
// The preferences window: four page buttons in a header band over a page
// panel with the general page (0), the personal currency list (1), the
// scanner application and import folder (2) and the open database with its
// maintenance run (3). Every control writes its setting of the main window
// the moment it changes and starts what depends on it; there is no OK or
// Cancel. The window writes the settings file only when it closes after a
// change of the currency list.
//
// One window at a time: open() makes it and opens it on the general page,
// instance() only finds the open one; closing it destroys it, and the next
// open() opens a fresh one loaded from the main window's current settings.
// While it is open the Window menu ends with the entry "WindowPrefs".

#include "prefs/PrefsLayout.h"
#include "prefs/MaintenanceRun.h"
#include "prefs/PrefsMainLink.h"
#include "prefs/PrefsTexts.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class CurrencyCatalogueList;
class CurrencyPersonalList;
class KtSearchField;
class PrefButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QUrl;
struct WindowState;

class WinPrefs : public QMainWindow, public WinPrefsTexts
{
    Q_OBJECT
public:
    // The open window, or null when none is open; never makes one.
    static WinPrefs *instance();
    // The open window, or a new one made and opened (visible, on the
    // general page) when none is open. Needs the main window's preferences
    // part: null without.
    static WinPrefs *open();
    // Whether a window is open, without making one.
    static bool exists();
    // The window to the front, opened when none is open.
    static void Show();

    // What the window asks of the main window: each new window takes the
    // links of the window's preferences part, through here when it is set.
    // Tests replace calls.
    static inline std::function<PrefsMainLink(PrefsMainLink link)> makeLink;
    // The scanner page's choosers (defaults: the file and folder dialogs);
    // empty text for a cancel.
    static inline std::function<QString(QWidget *parent, const QString &title, const QString &folder)>
        chooseScannerApp;
    static inline std::function<QString(QWidget *parent)> chooseScanFolder;
    // Opens the maker's web site (default: the desktop's handler).
    static inline std::function<void(const QUrl &url)> openUrl;
    // The modifier keys held at a page switch (default: the keyboard's).
    static inline std::function<Qt::KeyboardModifiers()> heldModifiers;

    WinPrefs(WindowState &state, PrefsMainLink link);
    ~WinPrefs() override;

    // ---- state
    bool Active = false;          // the opening has loaded every page
    bool CurrencyChanged = false; // the personal currency list was edited
    qint64 WinHeight = 0;         // target of the height animation
    QColor myAccentColor;         // colour of the selected page button
    bool isMovable() const { return misMovable; }
    void setMovable(bool movable);
    // The step the next maintenance tick performs (MaintenanceRun::Step).
    qint64 myIndexCount() const { return m_run.step(); }
    const MaintenanceRun &run() const { return m_run; }

    // ---- the window's own steps
    void Event_Open();
    void Event_Activate();
    // A key no control took: consumed; Escape closes the window.
    bool Event_KeyDown(int key);
    void Event_Close();
    void Event_EnableMenuItems();
    void Event_Paint(QPainter &g, int width);
    void Event_MouseMove(int x, int y);

    // ---- page switching (0 general, 1 currencies, 2 scanner, 3 database)
    void MenuAction(int page);
    void SubWinSize(int height);
    void TimerWinHeight_Action();
    void ToolbarMenu_Action(PrefButton *button);
    void ToolbarMenu_ButtonColor(PrefButton *button, QColor &colour);
    void ToolbarMenu_Open(PrefButton *button);
    // The height of the content (the window less its menu bar).
    int contentHeight() const;
    void setContentHeight(int height);
    // ---- asked from outside the window (the program's start-up report):
    // the pages are shown, the page shown, and the widget is the pages'
    // panel or lies on it.
    bool pagesShown() const;
    int shownPage() const;
    bool onPages(const QWidget *widget) const;

    // ---- menu commands while the window is in front
    bool _HelpAbout_Action();
    bool _HelpOnWeb_Action();
    bool _HelpUserGuide_Action();
    bool _WindowPrefs_Action();
    bool _WindowMain_Action();
    bool _WindowClose_Action();

    // ---- controls outside the pages
    QStackedWidget *MainPage = nullptr;
    PrefButton *ToolbarMenu(int index) const { return m_toolbar.at(size_t(index)); }
    QTimer *TimerWinHeight = nullptr;
    QTimer *TimerUpdate = nullptr;

    // ---- page 0, general
    QLabel *Label19 = nullptr;
    QLabel *Label17 = nullptr;
    QRadioButton *RadioTotalItems(int index) const { return m_radioTotalItems.at(size_t(index)); }
    QLabel *Label16 = nullptr;
    QComboBox *PopupListSort = nullptr;
    QLabel *Label18 = nullptr;
    QCheckBox *CheckInverseSortDirection = nullptr;
    QLabel *Label24 = nullptr;
    QComboBox *PopupDoubleClick = nullptr;
    QLabel *Label7 = nullptr;
    QCheckBox *CheckShowDBName = nullptr;
    QLabel *Label26 = nullptr;
    QComboBox *PopupKtFormat = nullptr;
    QLabel *Label27 = nullptr;
    QCheckBox *CheckUse4Digits = nullptr;
    QFrame *Separator1 = nullptr;
    QLabel *Label20 = nullptr;
    QLabel *Label6 = nullptr;
    QCheckBox *CheckDisplaySearchList = nullptr;
    QLabel *Label14 = nullptr;
    QComboBox *PopupFirstDay = nullptr;
    QLabel *Label21 = nullptr;
    QComboBox *PopupListSortScan = nullptr;
    QCheckBox *CheckInverseSortDirectionScan = nullptr;
    QCheckBox *CheckSelectFirstFile = nullptr;
    QLabel *Label25 = nullptr;
    QCheckBox *CheckKeepEnteredData = nullptr;
    QFrame *Separator2 = nullptr;
    QLabel *Label22 = nullptr;
    QCheckBox *CheckSystemShare = nullptr;
    QLabel *Label23 = nullptr;
    QComboBox *PopupListMailClient = nullptr;

    void PopupListSort_Open(QComboBox *popup);
    void PopupDoubleClick_Open(QComboBox *popup);
    void PopupKtFormat_Open(QComboBox *popup);
    void PopupFirstDay_Open(QComboBox *popup);
    void PopupListSortScan_Open(QComboBox *popup);
    void PopupListMailClient_Open(QComboBox *popup);
    void RadioTotalItems_Action(int index);
    void PopupListSort_Change(QComboBox *popup);
    void CheckInverseSortDirection_Action(QCheckBox *box);
    void PopupDoubleClick_Change(QComboBox *popup);
    void CheckShowDBName_Action(QCheckBox *box);
    void PopupKtFormat_Change(QComboBox *popup);
    void CheckUse4Digits_Action(QCheckBox *box);
    void CheckDisplaySearchList_Action(QCheckBox *box);
    void PopupFirstDay_Change(QComboBox *popup);
    void PopupListSortScan_Change(QComboBox *popup);
    void CheckInverseSortDirectionScan_Action(QCheckBox *box);
    void CheckSelectFirstFile_Action(QCheckBox *box);
    void CheckKeepEnteredData_Action(QCheckBox *box);
    void CheckSystemShare_Action(QCheckBox *box);
    void PopupListMailClient_Change(QComboBox *popup);

    // ---- page 1, currencies
    QLabel *Label8 = nullptr;
    QLabel *Label5 = nullptr;
    CurrencyPersonalList *ListCurrency = nullptr;
    KtSearchField *SearchCurrency = nullptr;
    CurrencyCatalogueList *ListCurrencyAll = nullptr;

    void SubCurrencyRead();
    void SearchCurrency_Search();
    bool ListCurrencyAll_DragRow();
    void ListCurrency_DropObject(const QString &text);
    bool ListCurrency_DragReorderRows();
    bool ListCurrency_KeyDown(int key);
    // The currency commit of the closing (only after a change).
    void SubCurrencyCommit();

    // ---- page 2, scanner application and import folder
    QLabel *StaticText61 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *FieldScannerApp = nullptr;
    QPushButton *ButtonScannerApp = nullptr;
    QFrame *Separator4 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *FieldScanPath = nullptr;
    QPushButton *ButtonScanPath = nullptr;
    QCheckBox *CheckDelFilesInScanFolder = nullptr;

    void ButtonScannerApp_Action(QPushButton *button);
    void ButtonScanPath_Action(QPushButton *button);
    void CheckDelFilesInScanFolder_Action(QCheckBox *box);

    // ---- page 3, database
    QLabel *Label11 = nullptr;
    QLabel *LabelDBVersion = nullptr;
    QLabel *LabelDBVersion1 = nullptr;
    QLabel *LabelDBName1 = nullptr;
    QLabel *LabelDBName = nullptr;
    QLabel *LabelDBSize1 = nullptr;
    QLabel *LabelDBSize = nullptr;
    QLabel *LabelTotalItems1 = nullptr;
    QLabel *LabelTotalItems = nullptr;
    QLabel *LabelTotalDoc1 = nullptr;
    QLabel *LabelTotalDoc = nullptr;
    QLabel *LabelDBLocation = nullptr;
    QLabel *LabelTotalItems2 = nullptr;
    QLabel *LabelDBPath = nullptr;
    QPushButton *ButtonDBFolder = nullptr;
    QFrame *Separator5 = nullptr;
    QLabel *Label15 = nullptr;
    QLabel *LabelDBVacuum = nullptr;
    QCheckBox *CheckDocIndex = nullptr;
    QLabel *LabelIndexInfo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *ButtonVacuum = nullptr;

    void SubDBInfo();
    QString SubDBVersion();
    static QString SubFileSize(qint64 bytes);
    QString SubTotalItems();
    QString SubTotalDoc();
    void ButtonDBFolder_Action(QPushButton *button);
    void ButtonVacuum_Action(QPushButton *button);
    void TimerUpdate_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PrefsContent;
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void AddMenuHandlers();
    void openControls();
    void loadGeneralPage();
    void loadScannerPage();
    void showRunState();
    void stopRunAndThread();

    WindowState &m_state;
    PrefsMainLink m_link;
    QPointer<QWidget> m_mainAlive;
    QWidget *m_content = nullptr;
    std::array<PrefButton *, 4> m_toolbar{};
    std::array<QRadioButton *, 2> m_radioTotalItems{};
    QButtonGroup *m_radioGroup = nullptr;
    bool misMovable = true;
    HeightAnimation m_height;
    MaintenanceRun m_run;
    bool m_closed = false;
    // Handlers that wait in a dialog or a drag keep the window alive until
    // they return, also when it is closed meanwhile.
    int m_nested = 0;
    struct Nested
    {
        explicit Nested(WinPrefs *window);
        ~Nested();
        WinPrefs *w;
    };
};
