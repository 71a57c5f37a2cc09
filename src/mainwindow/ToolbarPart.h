#pragma once
// The main window's toolbar and menu bar. The toolbar: the database button
// with its menu of archive files, the four view switches, the add, edit and
// delete buttons, the print and share buttons (whose handlers are the output
// part's), the two separators and the captions under the groups, in either
// label mode (captions or icons only, chosen from a context menu on the
// band). The menu bar: its named entries, the commands the window answers
// and the entries' enabled states. The window places the controls in design
// order and links the part to the document list, the entry form, the
// viewer, the commands and the archive (Links).

#include "controls/ControlDesigner.h"
#include "doclist/DocumentListRows.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>

#include <functional>
#include <utility>


class MenuButton;
class MenuSplitter;
class QAction;
class QLabel;
class QMenu;
class QPoint;
class QUrl;
class QWidget;
struct WindowState;

class ToolbarPart : public QObject
{
    Q_OBJECT
public:
    // The books of the open archive for the generated book submenu: code and
    // name in the source list's order, and their icons by code.
    struct Books
    {
        QList<std::pair<QString, QString>> names;
        QHash<QString, QImage> icons, iconsDark;
    };

    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it. The controls are null before they
    // are made.
    struct Links
    {
        // The window: parent and place of the pop-up menus.
        QWidget *window = nullptr;
        // The document list: its rows and selection, a row selected alone
        // (-1 none), whether a widget is the list or part of it, and the view
        // it shows (0 list, 1 table, 2 grid) as the switches set it, at the
        // height of the list page's size slider.
        DocumentListRows documents;
        std::function<void(int row)> selectListRow;
        std::function<bool(const QWidget *widget)> isDocumentList;
        std::function<void(int mode)> showListView;
        // Only the list page's size slider of the view shown (none for the
        // others).
        std::function<void(int view)> showSizeSlider;
        // The page shown (0 the list, 1 the document view, 2 the entry page).
        std::function<int()> page;
        // The window's accent colour, for a marked view switch.
        std::function<QColor()> accentColor;
        // Shows a pop-up menu at a screen position; answers the chosen entry.
        std::function<QAction *(QMenu &menu, const QPoint &at)> popUp;
        // The entry form: a new entry started, a stored document loaded for
        // editing, whether a stored document is edited, and leaving the form.
        std::function<void(bool selectFirst)> newEntry;
        std::function<void(const QString &id)> editDocument;
        std::function<bool()> editing;
        std::function<void()> cancelEntry;
        // The viewer: a document shown on the document view page.
        std::function<void(const QString &id)> viewDocument;
        // The commands: the edited document deleted after asking, and the
        // list's current or selected documents removed.
        std::function<void()> deleteEdited;
        std::function<void()> removeCurrent;
        // The archives: the database folder, the window that creates (0) or
        // renames (1) an archive, an archive of the folder opened.
        std::function<QString()> storeFolder;
        std::function<void(int mode)> addArchive;
        std::function<void(const QString &fileName)> openArchive;
        // Shows a folder in the file manager.
        std::function<void(const QString &folder)> showFolder;
        // The content below the band of this height: the source list, the
        // separator and the page panel move to its edge.
        std::function<void(int top)> placeBelowBand;
        // The list page's search caption, shown with the toolbar's captions
        // or hidden.
        std::function<void(bool show)> showSearchCaption;
        // Every control placed again for the window's size, then repainted.
        std::function<void()> relayout;
        // The books of the open archive (the source list's).
        std::function<Books()> books;
        // The commands: the selected documents merged into one, and the
        // Trash emptied after asking.
        std::function<void()> groupDocuments;
        std::function<void()> emptyTrash;
        // The tag window of the selected documents.
        std::function<void()> tagsWindow;
        // The archive backed up, and restored from a backup.
        std::function<void()> backup;
        std::function<void()> restore;
        // The print window of the selected documents, and the list printed.
        std::function<void()> printDocuments;
        std::function<void()> printList;
        // The share menu of the selected documents, popped up at a screen
        // position.
        std::function<void(const QPoint &at)> shareMenu;
        // The menu commands of other parts, answered by them: the export,
        // the preferences, the preferences window in front, the
        // synchronisation.
        std::function<bool()> exportDocuments;
        std::function<bool()> preferences;
        std::function<bool()> preferencesWindow;
        std::function<bool()> synchronise;
    };

    ToolbarPart(WindowState &state, Links links, QObject *parent = nullptr);

    // The makers of the toolbar's controls by their designed names
    // (ToolbarPartDesign.cpp): each makes its control, places it through
    // the designer and binds it to its handlers.
    ControlDesigner::Makers makers(ControlDesigner &design);

    // ---- the controls, made and placed by the window's design
    QLabel *LabelAction = nullptr;
    QLabel *LabelPrint = nullptr;
    QLabel *LabelDBOption = nullptr;
    MenuButton *ButtonAdd = nullptr;
    MenuButton *ButtonDBOption = nullptr;
    MenuButton *ButtonDelete = nullptr;
    MenuButton *ButtonEdit = nullptr;
    MenuButton *ButtonPrint = nullptr;
    MenuButton *ButtonViewDoc = nullptr;
    MenuButton *ButtonViewlist = nullptr;
    MenuButton *ButtonViewTable = nullptr;
    MenuButton *ButtonViewGrid = nullptr;
    MenuSplitter *MenuSplitter2 = nullptr;
    MenuSplitter *MenuSplitter1 = nullptr;
    MenuButton *ButtonShare = nullptr;
    QLabel *LabelShare = nullptr;
    QLabel *LabelList = nullptr;

    // ---- the window's layout pass (mainwindow/MainLayout.cpp): the share
    // button's width (41 before it is made), and the groups' controls placed
    // at the lefts (and widths, when not negative) given by their designed
    // names, in the coordinates of the window's content (content).
    int shareButtonWidth() const;
    void placeGroups(const QWidget *content, const QList<QPair<QString, QRect>> &lefts);

    // ---- the handlers of the controls (the control first)
    void ButtonAdd_Action(MenuButton *button);
    void ButtonDBOption_Action(MenuButton *button);
    void ButtonDelete_Action(MenuButton *button);
    void ButtonEdit_Action(MenuButton *button);
    void ButtonViewDoc_Action(MenuButton *button);
    void ButtonViewDoc_ButtonColor(MenuButton *button, QColor &colour);
    void ButtonViewlist_Action(MenuButton *button);
    void ButtonViewlist_ButtonColor(MenuButton *button, QColor &colour);
    void ButtonViewTable_Action(MenuButton *button);
    void ButtonViewTable_ButtonColor(MenuButton *button, QColor &colour);
    void ButtonViewGrid_Action(MenuButton *button);
    void ButtonViewGrid_ButtonColor(MenuButton *button, QColor &colour);
    // The command buttons (add, view, edit, delete, print, share and the
    // database button) enabled as CommandButtons computes them from the page,
    // the document list's selection, the open archive and a running command.
    // The window calls it whenever one of these changes; nothing else sets
    // these buttons' enabled state.
    void SubCommandButtons();
    // A command on the archive runs (true) or has ended (false): the command
    // buttons are off meanwhile.
    void setCommandRunning(bool running);
    // Marks the switch of a view (0 list, 1 table, 2 grid, 3 document view)
    // and unmarks the others; -1 unmarks all four; other values change nothing.
    void SubSelectView(int view);
    // ---- asked by the window at the end of start-up: the archive button and
    // the three view switches repainted, their pictures and marks following
    // the archive opened and the list's view.
    void repaintArchiveAndViewButtons();

    // ---- the label mode
    // The toolbar in the mode of IconAndText (icons only, or with captions):
    // the band's height, the captions, then the layout pass.
    void SubIconAndText();
    // A press on the window's background: a context click in the toolbar band
    // (y below 52) offers the two label modes. Always false.
    bool Event_MouseDown(int x, int y, bool contextual, const QPoint &globalPos);
    // Shows the label-mode menu and answers the chosen entry (null: none);
    // unset, the menu pops up at the pointer. Tests set it.
    std::function<QAction *(QMenu *menu)> chooseToolbarMode;

    // ---- the menu bar
    // The named entries of the window's menu bar, one accessor each: the four
    // menus (their title entries, whose menu() is the menu), the items and
    // the separators; the about, preferences and quit items and the two
    // application-menu entries carry their menu roles.
    QAction *HelpMenu() const;
    QAction *HelpUserGuide() const;
    QAction *HelpOnWeb() const;
    QAction *HelpSep() const;
    QAction *HelpResetMSG() const;
    QAction *HelpAbout() const;
    QAction *WindowMenu() const;
    QAction *WindowMain() const;
    QAction *UntitledSeparator3() const;
    QAction *WindowFullScreen() const;
    QAction *UntitledSeparator2() const;
    QAction *WindowZoom() const;
    QAction *WindowDock() const;
    QAction *EditMenu() const;
    QAction *EditPrefs() const;
    QAction *EditSelectAll() const;
    QAction *UntitledMenu0() const;
    QAction *EditClear() const;
    QAction *EditPaste() const;
    QAction *EditCopy() const;
    QAction *EditCut() const;
    QAction *FileMenu() const;
    QAction *FileQuit() const;
    QAction *WindowClose() const;
    QAction *FichierPrintList() const;
    QAction *FichierPrint() const;
    QAction *UntitledSeparator1() const;
    QAction *FichierEmptyTrash() const;
    QAction *FichierExport() const;
    QAction *FichierSync() const;
    QAction *FichierRestore() const;
    QAction *FichierBackup() const;
    QAction *UntitledSeparator0() const;
    QAction *FichierGroup() const;
    QAction *FichierTags() const;
    QAction *FichierCategory() const;
    QAction *FichierTypeDoc() const;
    QAction *FichierRemove() const;
    QAction *FichierEdit() const;
    QAction *FichierDisplay() const;
    QAction *UntitledSeparator() const;
    QAction *FichierAdd() const;

    // The menu commands the main window answers, bound by entry name once
    // when the window is built (AddMenuHandlers). Each returns true
    // (handled); those that act on the document list's current row do
    // nothing without one. Window commands act on the window.
    void AddMenuHandlers();
    bool _FichierAdd_Action();
    bool _FichierDisplay_Action();
    bool _FichierEdit_Action();
    bool _FichierPrint_Action();
    bool _FichierRemove_Action();
    bool _FileQuit_Action();
    bool _HelpAbout_Action();
    bool _FichierBackup_Action();
    bool _FichierRestore_Action();
    bool _HelpOnWeb_Action();
    bool _HelpUserGuide_Action();
    bool _FichierEmptyTrash_Action();
    bool _WindowZoom_Action();
    bool _WindowMain_Action();
    bool _WindowDock_Action();
    bool _WindowFullScreen_Action();
    bool _HelpResetMSG_Action();
    bool _FichierGroup_Action();
    bool _FichierTags_Action();
    bool _WindowClose_Action();
    bool _FichierPrintList_Action();
    // Opens a web address (the maker's site); unset: the desktop's browser.
    // Tests set it.
    std::function<void(const QUrl &address)> openUrl;

    // The menu update (enabled entries and the generated submenus), made the
    // window's update step by SubMenuEnablingOpen.
    void Event_EnableMenuItems();
    void SubMenuEnablingOpen();

private:
    WindowState &m_state;
    Links m_links;
    bool m_commandRunning = false;
};
