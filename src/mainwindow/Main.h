#pragma once
// The main window's wiring: it makes the window's parts, then its controls
// in design order, and links the parts to each other; it keeps the window's
// own life cycle, its surface, the cover and the drops on it. The program,
// the tests and the benchmarks reach the window through MainWindow
// (MainWindow.h); the files of this folder that build and wire it include
// this header.
//
// It stays light: controls, threads and helpers are held by pointer to a
// class declared here only by name, each made in design order by
// Main::CreateControls; the folders' headers are included by the files
// that use them, never here.

#include "mainwindow/MainWindow.h"
#include "controls/ControlDesigner.h"

#include <QHash>
#include <QStringList>

#include <functional>

class AnchorKeeper;
class ControlCanvas;
class KtListBox;
class QCloseEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QPainter;
class QResizeEvent;

class Main : public MainWindow, private ControlDesigner
{
    Q_OBJECT
public:
    explicit Main(QWidget *parent = nullptr, const std::function<void()> &beforeText = {});
    ~Main() override;

    // ---- mainwindow/ (window design, pages, life cycle)
    // Construction, run once by the constructor: the menu bar and the frame
    // as designed (Layout), then the window's 125 controls in design order
    // (CreateControls): each is made, registered under its name, given its
    // texts and picture, its design values, then bound to its handlers. An
    // error while building stops the building and reaches the caller.
    void Layout();
    void CreateControls();

    // The page panel changed page.
    void MainPage_Change(QStackedWidget *panel);

    // Life cycle (the opening and start-up are MainWindow's entries).
    // Event_CancelClose: true (stay open) while the index rebuild runs, also
    // when quitting. Closing with typing on the entry page asks first and
    // files it on "yes" (SubMayQuitEntry), unless nobody can answer (a quit
    // by signal): then the typing is dropped. Event_Close: the preferences and tag windows,
    // settings, the archive, then every other window. Event_KeyDown takes
    // every key that reaches the window. Activation takes the cover away;
    // deactivation on the entry page closes its suggestions and leaves tag
    // editing.
    void Event_Open() override;
    void TimerOpen_Action() override;
    // The rest of start-up, once the last archive's opening has ended.
    void startUpOpened();
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();
    bool Event_KeyDown(const QString &key);
    void Event_Activate();
    void Event_Deactivate();
    void SubResize() override;

    // The window's timers and the cover (the index rebuild and the floating
    // controls are made by their folders). Every timer is off when the
    // window is built, but TimerSpace, which ticks once 200 ms later.
    ModeTimer *TimerSpace = nullptr;            // 200 ms, once: Escape and Space act again
    ModeTimer *TimerHide = nullptr;             // 20 ms: darkens the cover step by step
    void TimerSpace_Action();
    void TimerHide_Action();
    void CanvasHide_Paint(ControlCanvas *canvas, QPainter &g);
    bool CanvasHide_MouseDown(ControlCanvas *canvas, int x, int y);
    bool CanvasHide_KeyDown(ControlCanvas *canvas, const QString &key);

    // Window state.
    bool SpaceKeyUsed = false;      // Escape and Space do not leave the document view yet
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
    void SubHideMe(bool show) override;
    // Shows the archive's field captions on the controls that carry them:
    // the document list's nine headings, the entry form's renamable
    // captions and the save-check lines (after every reading of them).
    void SubShowCaptions();

    // ---- settings/: the settings values live in the window's state and
    // its settings part reads and writes them. The memo of the
    // window's frame from the window's frame, and the window's frame from the
    // memo (mainwindow/MainLayout.cpp).
    void SubWinReadFrame();
    void SubResizeToMemo();

    // The preferences part's window (src/mainwindow/MainWiring.cpp).
    void WinPrefsMenuAction(int page) override;

    // The rename bubble, hidden at 144, 71, and the date picker, hidden at
    // 144, 492 (src/mainwindow/MainDesignTimers.cpp).
    KtRename *makeKtRename1();
    KtCalender *makeKtCalender1();

    // ---- viewer/ (the preview pane and the web view are the viewer part's)
    // The check whether the web view can show PDF files, once the window is
    // at rest after start-up (the list loaded and counted): the check starts
    // the web engine, which holds the window for a while, so the first rows
    // never wait for it.
    void SubCheckAcrobatReaderAtRest();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Shown while start-up is pending: its tick follows the first paint.
    bool m_tickAfterPaint = false;
    // A close waits for the writes that run aside and comes again once
    // they, and what follows them, have ended.
    bool m_closeAfterWrites = false;
    void closeAfterWrites();
    // mainwindow/: the registry, the control being built, and the keepers of
    // the containers' anchored children.
    using Makers = ControlDesigner::Makers;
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
    // The document list's events bound to their handlers (the commands' and
    // the output's), asked by the list page once it has made the list.
    void bindDocumentList(KtListBox *list);
    Makers floatingMakers();
    void designControl(QObject *control) override;
    using ControlDesigner::designed;
    QWidget *designParent(const QString &parentName, int page) const;
    void designTabOrder();
    void designOpen();
};
