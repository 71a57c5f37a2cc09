#pragma once
// The main window: owner of the open database and of the shared state that
// every other window and module reads and writes. Its methods live in the
// folder of the part of the program they belong to; each section below is
// kept by that folder.
//
// Many files include this header, so it stays light: controls, threads and
// helpers are held by pointer to a class declared here only by name, each
// made in design order by Main::CreateControls (a control whose class lives
// in a folder above this one by a make… method that its folder defines);
// the folders' headers are included by the files that use them, never here.
// Folders include this header; it includes none of theirs (the shared
// window state, the database layer, the pop-up row and the ordered map are
// small, lower-level types held by value). The window's parts are objects
// of their folders, made by makeParts and reached through their accessors.

#include "app/WindowState.h"
#include "controls/PopupRow.h"
#include "mainwindow/ListTypes.h"
#include "platform/Database.h"
#include "platform/OrderedMap.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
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
#include <optional>

class AnchorKeeper;
class QUrl;
class ComboBox;
class ControlCanvas;
class KtButton;
class KtEditLabel;
class KtSearchResult;
class KtCheckBox;
class KtSpinner;
class KtSwitch;
class ListBox;
class MenuButton;
class KtSlider;
class OutputPart;
class EntryFormPart;
class PopupMenu;
class PushButton;
class QAction;
class QMenu;
class QMimeData;
class QCheckBox;
class QCloseEvent;
class QKeyEvent;
class QResizeEvent;
class QMouseEvent;
class QLabel;
class QScrollBar;
class TextArea;
class TextField;
class Splitter;
class VSplit;
class WebView;
class CommandsPart;
class CompanySuggester;
class DatabasesPart;
class KtCalender;
class KtExtractOCR;
class KtListBox;
class KtRename;
class QUrl;
namespace EntryForm {
enum class Field;
}
class MenuButton;
class ModeTimer;
class QDrag;
class QPainter;
class QRect;
class QStackedWidget;
class WorkerThread;
class QTimer;
class SuggestionForm;
struct KtFieldMemo;
// document list query, search and totals
class KtInfoList;
class KtSearchField;
class SourceListPart;
class SettingsPart;
class PrefsPart;
class ViewerPart;
class TagsPart;
class PageListPart;
class TextIndexPart;
class DocViewPart;
class ToolbarPart;
class ListPagePart;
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

    // What the window's parts share (the open archive, its captions, the
    // settings values they read); each part gets it by reference. Members
    // below of the same names refer into it.
    WindowState state;
    // The window's parts, made before the controls.
    OutputPart *output() const { return m_output; }
    SourceListPart *sourceList() const { return m_sourceList; }
    SettingsPart *settings() const { return m_settings; }
    PrefsPart *prefs() const { return m_prefs; }
    ViewerPart *viewer() const { return m_viewer; }
    DatabasesPart *databases() const { return m_databases; }
    CommandsPart *commands() const { return m_commands; }
    TagsPart *tags() const { return m_tags; }
    PageListPart *pageList() const { return m_pageList; }
    TextIndexPart *textIndex() const { return m_textIndex; }
    DocViewPart *docView() const { return m_docView; }
    ToolbarPart *toolbar() const { return m_toolbar; }
    ListPagePart *listPage() const { return m_listPage; }
    // The page list's rows and no-file switch, and its calls that the
    // window's folders below the page list's make (answered by its part,
    // src/mainwindow/WirePageList.cpp).
    ListBox *pageRows() const;
    bool pageNoFile() const;
    void SubReadScanList();
    QByteArray SubScanThumbnail(int row);
    void SubAddScanFile(const QStringList &files);
    EntryFormPart *entryForm() const { return m_entryForm; }

    // ---- mainwindow/ (window design, pages, life cycle)
    // Construction, run once by the constructor: the menu bar and the frame
    // as designed (Layout), then the window's 125 controls in design order
    // (CreateControls): each is made, registered under its name, given its
    // texts and picture, its design values, then bound to its handlers. An
    // error while building stops the building and reaches the caller.
    void Layout();
    void CreateControls();

    // The control registry, filled once in design order and never changed:
    // every control under its name. The typed accessors are the pointers
    // below, each named like its control.
    QObject *control(const QString &name) const;
    template <class T>
    T *control(const QString &name) const
    {
        return qobject_cast<T *>(control(name));
    }
    const QStringList &controlNames() const { return m_controlNames; }

    // The page panel: 0 the list page, 1 the document view page, 2 the entry
    // page (the page number of a control is the panel value + 1).
    QStackedWidget *MainPage = nullptr;
    void MainPage_Change(QStackedWidget *panel);

    // Finishes start-up 200 ms after the window opens, or at the turn of
    // the event loop after the window's first paint when that comes sooner:
    // the maintenance pass when none was ever recorded, then the last
    // database. While it is armed (its mode is not 0) start-up is
    // pending. Timer handlers are reached with no argument: the timer is
    // its accessor.
    ModeTimer *TimerOpen = nullptr;
    void TimerOpen_Action();

    // Life cycle. Event_Open: title, empty dictionaries, drops, settings,
    // then TimerOpen armed. Event_CancelClose: true (stay open) while the
    // index rebuild runs, also when quitting. Closing with typing on the
    // entry page asks first (SubMayLeaveEntry), unless nobody can answer (a
    // quit by signal): then the typing is dropped. Event_Close: the preferences
    // and tag windows, settings, the archive, then every other window.
    // Closed: the close step has run. Event_KeyDown takes every key that
    // reaches the window. Activation takes the cover away; deactivation on
    // the entry page closes its suggestions and leaves tag editing.
    void Event_Open();
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();
    bool Closed = false;
    bool Event_KeyDown(const QString &key);
    void Event_Activate();
    void Event_Deactivate();
    // Places every control for the window size, the toolbar mode and the page.
    void SubResize();



    // Timers, the index rebuild thread and the cover (the floating controls
    // are made by their folders). Every timer is off when the window is
    // built, but TimerSpace, which ticks once 200 ms later.
    ModeTimer *TimerSpace = nullptr;            // 200 ms, once: Escape and Space act again
    ModeTimer *TimerHide = nullptr;             // 20 ms: darkens the cover step by step
    ControlCanvas *CanvasHide = nullptr;        // the cover over the whole window
    void TimerSpace_Action();
    void TimerHide_Action();
    void CanvasHide_Paint(ControlCanvas *canvas, QPainter &g);
    bool CanvasHide_MouseDown(ControlCanvas *canvas, int x, int y);
    bool CanvasHide_KeyDown(ControlCanvas *canvas, const QString &key);

    // Window state.
    bool SpaceKeyUsed = false;      // Escape and Space do not leave the document view yet
    QColor myAccentColor;           // the accent colour, or the inactive one in the background
    int hideValue = 0;              // transparency of the cover (0 opaque … 255 clear)
    bool MovableBackground = true;  // the window moves by dragging its background
    // Keeps the flag: does nothing when it equals b, else stores b.
    void MoveByBackground(bool b);
    // The window's own surface (mainwindow/MainBackground.cpp): the toolbar
    // band and the two frame lines painted behind the controls, the pointer
    // over the band making the window movable by it (a press there then
    // moves the window), and the accent colour the controls ask for, taken
    // again when the application comes to the front or goes behind and when
    // the palette changes (never while painting). SubBackgroundOpen wires
    // them to the window's content once.
    void Event_Paint(QPainter &g, int width);
    void Event_MouseMove(int x, int y);
    void SubAccentColor();
    void SubBackgroundOpen();
    // Drops on the window (mainwindow/MainDrops.cpp). Files of the document
    // types become pages of the entry page's document (a new one when
    // another page is shown); nothing while the document list's own drag
    // runs. While text is dragged over the entry page the focus follows the
    // pointer to the field under it (the page list elsewhere); always false.
    void Event_DropObject(const QMimeData *data);
    bool Event_DragOver(int x, int y, const QMimeData *data);
    void SubDropsOpen();
    // Covers the window (dimming it while a dialog shows) or uncovers it.
    void SubHideMe(bool show);
    // Shows the archive's field captions on the controls that carry them:
    // the document list's nine headings, the entry form's renamable
    // captions and the save-check lines (after every reading of them).
    void SubShowCaptions();

    // ---- settings/: the settings values live in the window's state and
    // its settings part reads and writes them. The memo of the
    // window's frame from the window's frame, and the window's frame from the
    // memo (mainwindow/MainSplitters.cpp).
    void SubWinReadFrame();
    void SubResizeToMemo();

    // ---- document database (the databases part's; src/databases/DatabasesPart.h)
    Database &db = state.db;        // the open archive; closed while none is open
    QString &LastOpenDB = state.LastOpenDB; // file name of the open archive, "" after a failed open
    QString &Var_Company = state.Var_Company, &Var_Reference = state.Var_Reference,
            &Var_Category = state.Var_Category, &Var_Date = state.Var_Date,
            &Var_Date2 = state.Var_Date2; // field captions
    std::array<bool, 13> &ListHideColumn = state.ListHideColumn; // hidden document-list columns
    // Passed on from the databases part (see there).
    Q_SIGNAL void databaseOpened(bool ok);
    Q_SIGNAL void databaseClosed();
    Q_SIGNAL void captionsChanged();
    Q_SIGNAL void hiddenColumnsChanged();
    Q_SIGNAL void documentsReloadRequested();

    // Shows a pop-up menu at a screen position and returns the chosen entry
    // (none when dismissed). Unset: QMenu::exec. Tests choose by script.
    std::function<QAction *(QMenu &menu, const QPoint &at)> popUpMenu;

    bool &QuitAtStartUp = state.QuitAtStartUp; // Quit chosen in the missing-folder dialog

    // ---- prefs/ (the preferences part; src/mainwindow/WirePrefs.cpp)
    // The preferences window on a page (1 currencies, 2 scanner, 3
    // database), made when none is open.
    void WinPrefsMenuAction(int page);

    // ---- app/ (application object, shared services)
    // The rename bubble of the document list's header menu: hidden at 144, 71
    // until its PopUp places it (made in src/mainwindow/MainApp.cpp).
    KtRename *KtRename1 = nullptr;
    KtRename *makeKtRename1();

    // ---- viewer/ (the preview pane and the web view are the viewer part's)
    // The check whether the web view can show PDF files, once the window is
    // at rest after start-up (the list loaded and counted): the check starts
    // the web engine, which holds the window for a while, so the first rows
    // never wait for it.
    void SubCheckAcrobatReaderAtRest();

    // ---- date picker (a datepicker/ control the window places)
    // The entry form's date picker: hidden at 144, 492 until its PopUp
    // places it (made in src/mainwindow/MainDatePicker.cpp).
    KtCalender *KtCalender1 = nullptr;
    KtCalender *makeKtCalender1();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static Main *s_instance;
    OutputPart *m_output = nullptr;
    SourceListPart *m_sourceList = nullptr;
    SettingsPart *m_settings = nullptr;
    PrefsPart *m_prefs = nullptr;
    ViewerPart *m_viewer = nullptr;
    DatabasesPart *m_databases = nullptr;
    CommandsPart *m_commands = nullptr;
    TagsPart *m_tags = nullptr;
    PageListPart *m_pageList = nullptr;
    TextIndexPart *m_textIndex = nullptr;
    EntryFormPart *m_entryForm = nullptr;
    DocViewPart *m_docView = nullptr;
    ToolbarPart *m_toolbar = nullptr;
    ListPagePart *m_listPage = nullptr;
    // Shown while start-up is pending: its tick follows the first paint.
    bool m_tickAfterPaint = false;
    // mainwindow/: the registry, the control being built, and the keepers of
    // the containers' anchored children.
    using Makers = QHash<QString, std::function<void()>>;
    QHash<QString, QObject *> m_controls;
    QStringList m_controlNames;
    const void *m_building = nullptr;
    QHash<QWidget *, AnchorKeeper *> m_anchors;
    // Makes the window's parts and links each to the others.
    void makeParts();
    void makeSettingsPart();
    void makePrefsPart();
    void makeViewerPart();
    void makeDatabasesPart();
    void makeCommandsPart();
    void makeTagsPart();
    void makePageListPart();
    void makeEntryFormPart();
    void makeTextIndexPart();
    void makeDocViewPart();
    void makeToolbarPart();
    void makeListPagePart();
    // The makers of the controls by name, one group per part of the design.
    Makers windowMakers();
    Makers frameMakers();
    Makers entryFormMakers();
    Makers entryPagesMakers();
    Makers toolbarMakers();
    Makers viewPageMakers();
    Makers listPageMakers();
    Makers floatingMakers();
    void designControl(QObject *control);
    template <class T>
    T *designed(T *made)
    {
        designControl(made);
        return made;
    }
    QWidget *designParent(const QString &parentName, int page) const;
    void designTabOrder();
    void designOpen();
};
