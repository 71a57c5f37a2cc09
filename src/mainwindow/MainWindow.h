#pragma once
// The main window as the program, its tests and its benchmarks reach it:
// the state its parts share, the parts themselves, the page panel, and the
// few controls and entries that start it, lay it out, cover it and open the
// preferences. `Main` (Main.h) builds it: it makes the parts, then the
// controls in design order, and links the parts to each other; make()
// gives a window made whole.

#include "app/WindowState.h"
#include "platform/Database.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class CommandsPart;
class ControlCanvas;
class DatabasesPart;
class DocViewPart;
class EntryFormPart;
class KtCalender;
class KtRename;
class ListPagePart;
class ModeTimer;
class OutputPart;
class PageListPart;
class PrefsPart;
class QAction;
class QMenu;
class QPoint;
class QStackedWidget;
class SettingsPart;
class SourceListPart;
class TagsPart;
class TextIndexPart;
class ToolbarPart;
class ViewerPart;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    ~MainWindow() override;
    // Makes the program's main window, its parts and its controls;
    // beforeText, when given, runs before the first text is measured (the
    // fonts' loading can end there).
    static std::unique_ptr<MainWindow> make(QWidget *parent = nullptr, const std::function<void()> &beforeText = {});
    // The one main window of the running application (null before it is built).
    static MainWindow *instance();

    // What the window's parts share (the open archive, its captions, the
    // settings values they read); each part gets it by reference. The
    // members below of the same names refer into it.
    WindowState state;
    Database &db = state.db;        // the open archive; closed while none is open
    QString &LastOpenDB = state.LastOpenDB; // file name of the open archive, "" after a failed open
    QString &Var_Company = state.Var_Company, &Var_Reference = state.Var_Reference,
            &Var_Category = state.Var_Category, &Var_Date = state.Var_Date,
            &Var_Date2 = state.Var_Date2; // field captions
    std::array<bool, 13> &ListHideColumn = state.ListHideColumn; // hidden document-list columns
    bool &QuitAtStartUp = state.QuitAtStartUp; // Quit chosen in the missing-folder dialog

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
    EntryFormPart *entryForm() const { return m_entryForm; }
    TextIndexPart *textIndex() const { return m_textIndex; }
    DocViewPart *docView() const { return m_docView; }
    ToolbarPart *toolbar() const { return m_toolbar; }
    ListPagePart *listPage() const { return m_listPage; }

    // The control registry, filled once in design order and never changed:
    // every control under its name. The typed accessors are the pointers
    // of the window and of its parts, each named like its control.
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
    // ---- the page shown (-1 before the panel is made), for those outside
    // the window that ask (the program's start-up report).
    int shownPage() const;
    // Where the page panel lies on the screen.
    QRect pagesOnScreen() const;

    // Opening: the title, empty dictionaries, drops, the settings, then
    // TimerOpen armed. TimerOpen finishes start-up 200 ms after the window
    // opens, or at the turn of the event loop after the window's first
    // paint when that comes sooner: the maintenance pass when none was ever
    // recorded, then the last database. While it is armed (its mode is not
    // 0) start-up is pending. Closed: the close step has run.
    virtual void Event_Open() = 0;
    ModeTimer *TimerOpen = nullptr;
    virtual void TimerOpen_Action() = 0;
    bool Closed = false;
    // Places every control for the window size, the toolbar mode and the page.
    virtual void SubResize() = 0;
    // Covers the window (dimming it while a dialog shows) or uncovers it.
    virtual void SubHideMe(bool show) = 0;
    ControlCanvas *CanvasHide = nullptr;        // the cover over the whole window
    // The preferences window on a page (1 currencies, 2 scanner, 3
    // database), made when none is open.
    virtual void WinPrefsMenuAction(int page) = 0;
    // The accent colour, or the inactive one in the background.
    QColor myAccentColor;
    // The rename bubble of the document list's header menu and the entry
    // form's date picker: hidden until their PopUp places them.
    KtRename *KtRename1 = nullptr;
    KtCalender *KtCalender1 = nullptr;

    // Shows a pop-up menu at a screen position and returns the chosen entry
    // (none when dismissed). Unset: QMenu::exec. Tests choose by script.
    std::function<QAction *(QMenu &menu, const QPoint &at)> popUpMenu;

    // Passed on from the databases part (see there).
    Q_SIGNAL void databaseOpened(bool ok);
    Q_SIGNAL void databaseClosed();
    Q_SIGNAL void captionsChanged();
    Q_SIGNAL void hiddenColumnsChanged();
    Q_SIGNAL void documentsReloadRequested();

protected:
    explicit MainWindow(QWidget *parent);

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
    QHash<QString, QObject *> m_controls;
    QStringList m_controlNames;

private:
    static MainWindow *s_instance;
};
