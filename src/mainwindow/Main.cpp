// The main window made whole: its parts, then its controls in design order,
// then the steps that follow the open archive; and the one instance the
// program's shared services reach.

#include "mainwindow/Main.h"

#include "app/MainWindowLink.h"
#include "commands/CommandsPart.h"
#include "controls/KtEditLabel.h"
#include "controls/MenuButton.h"
#include "filing/EntryFormPart.h"
#include "filing/PageListPart.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/ToolbarPart.h"
#include "prefs/PrefsPart.h"
#include "tags/TagsPart.h"
#include "textindex/TextIndexPart.h"
#include "texts/MainMenu.h"
#include "texts/SharedTexts.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebView.h"

#include <QLabel>
#include <QStackedWidget>

MainWindow *MainWindow::s_instance = nullptr;

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    s_instance = this;
}

MainWindow::~MainWindow()
{
    if (s_instance == this)
        s_instance = nullptr;
}

MainWindow *MainWindow::instance()
{
    return s_instance;
}

std::unique_ptr<MainWindow> MainWindow::make(QWidget *parent, const std::function<void()> &beforeText)
{
    return std::make_unique<Main>(parent, beforeText);
}

Main::Main(QWidget *parent, const std::function<void()> &beforeText) : MainWindow(parent)
{
    makeParts();
    // The entry form's text analysis switch shows the window's accent colour.
    m_entryForm->followAccentColour([this]() { return myAccentColor; });
    Layout();
    // The parts and the frame measure no text; the controls do.
    if (beforeText)
        beforeText();
    CreateControls();
    // The document list follows the open archive and reloads when asked.
    connect(this, &Main::documentsReloadRequested, m_listPage, qOverload<>(&ListPagePart::SubReadItem));
    connect(this, &Main::databaseOpened, m_listPage, &ListPagePart::archiveOpened);
    connect(this, &Main::databaseClosed, m_listPage, &ListPagePart::archiveClosed);
    connect(this, &Main::databaseOpened, m_viewer, &ViewerPart::archiveChanged);
    connect(this, &Main::databaseClosed, m_viewer, &ViewerPart::archiveChanged);
    m_commands->SubCommandsOpen(); // the commands on documents (commands/CommandsPart.cpp)

    // The shared services (message dialogs, floating windows, documents
    // handed over by the system) reach the window through its link.
    MainWindowLink::Hooks hooks;
    hooks.hideMe = [this](bool show) { SubHideMe(show); };
    hooks.addDocuments = [this](const QStringList &files) {
        if (MainPage->currentIndex() != 2)
            m_entryForm->SubAdd(false);
        m_pageList->SubAddScanFile(files);
        state.DataNotSaved.set(true);
    };
    MainWindowLink::link(this, std::move(hooks));
    m_toolbar->SubMenuEnablingOpen();
    SubBackgroundOpen(); // the band, moving by it, the accent colour
    SubDropsOpen();      // files and text dropped on the window
    // The toolbar's command buttons follow the page, the list's selection
    // and rows, and the open archive; the toolbar alone sets them.
    connect(MainPage, &QStackedWidget::currentChanged, m_toolbar, &ToolbarPart::SubCommandButtons);
    connect(m_listPage, &ListPagePart::listChanged, m_toolbar, &ToolbarPart::SubCommandButtons);
    connect(m_listPage, &ListPagePart::rowsRead, m_toolbar, &ToolbarPart::SubCommandButtons);
    connect(this, &Main::databaseOpened, m_toolbar, &ToolbarPart::SubCommandButtons);
    connect(this, &Main::databaseClosed, m_toolbar, &ToolbarPart::SubCommandButtons);
    m_toolbar->SubCommandButtons();

    MainMenu::instance()->setText(QStringLiteral("FichierTags"), Languages::Cons_Tags() + QStringLiteral("..."));
    // The archive's field captions show on the File menu's category entry,
    // the document list's headings, the entry form's renamable captions and
    // the save-check lines.
    connect(this, &Main::captionsChanged, this, [this]() {
        MainMenu::instance()->setText(QStringLiteral("FichierCategory"), Var_Category);
        SubShowCaptions();
    });
    m_prefs->AddPrefsHandlers();
    // The tag match condition and the tag list follow every archive opened.
    connect(this, &Main::databaseOpened, m_tags, &TagsPart::archiveOpened);
    connect(this, &Main::databaseClosed, m_tags, &TagsPart::archiveClosed);
    m_entryForm->SubHandChangesOpen(); // every field's hand changes (filing/MainEntryHand.cpp)
    // The entry form follows each archive opened (after its books and tags).
    connect(this, &Main::databaseOpened, this, [this](bool ok) {
        if (ok)
            m_entryForm->SubInit();
    });
    // The 25 menu commands of the window, bound last by entry name.
    m_toolbar->AddMenuHandlers();
    m_docView->SubViewPageOpen();
    // The web engine does not start while the window goes, or while a quit
    // waits for its filing: its start would hold the window before it closes.
    WebView::setStartPostponed(
        [this]() { return Closed || m_closeAfterWrites || (m_entryForm && m_entryForm->SubQuitWaits()); });
}

Main::~Main()
{
    WebView::setStartPostponed({});
    // The index rebuild writes into the window: it ends before the window goes.
    if (m_textIndex)
        m_textIndex->SubStopDocIndex();
    MainWindowLink::unlink(this);
}

void Main::SubShowCaptions()
{
    m_listPage->showCaptions(Var_Company, Var_Reference, Var_Category, Var_Date, Var_Date2);
    m_entryForm->showCaptions(Var_Company, Var_Reference, Var_Category, Var_Date, Var_Date2);
}
