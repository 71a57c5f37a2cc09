// The menu commands the main window answers: each entry name bound once to
// its handler, which forwards to the service of the command (filing, the
// viewer, the trash, backup, synchronisation, printing, the secondary
// windows) or acts on the window itself. No handler asks or reports
// anything of its own; the services do.

#include "mainwindow/Main.h"

#include "mainwindow/ToolbarPart.h"

#include "app/KtModule.h"
#include "app/WinAbout.h"
#include "databases/DatabasesPart.h"
#include "commands/CommandsPart.h"
#include "doclist/KtListBox.h"
#include "output/OutputPart.h"
#include "prefs/PrefsPart.h"
#include "tags/TagsPart.h"
#include "texts/MainMenu.h"
#include "viewer/ViewerPart.h"

#include <QUrl>

void Main::AddMenuHandlers()
{
    using Action = bool (Main::*)();
    static const std::pair<const char *, Action> handlers[] = {
        {"FichierAdd", &Main::_FichierAdd_Action},
        {"FichierDisplay", &Main::_FichierDisplay_Action},
        {"FichierEdit", &Main::_FichierEdit_Action},
        {"FichierPrint", &Main::_FichierPrint_Action},
        {"FichierRemove", &Main::_FichierRemove_Action},
        {"FileQuit", &Main::_FileQuit_Action},
        {"HelpAbout", &Main::_HelpAbout_Action},
        {"FichierBackup", &Main::_FichierBackup_Action},
        {"FichierRestore", &Main::_FichierRestore_Action},
        {"HelpOnWeb", &Main::_HelpOnWeb_Action},
        {"HelpUserGuide", &Main::_HelpUserGuide_Action},
        {"FichierEmptyTrash", &Main::_FichierEmptyTrash_Action},
        {"WindowZoom", &Main::_WindowZoom_Action},
        {"WindowMain", &Main::_WindowMain_Action},
        {"WindowDock", &Main::_WindowDock_Action},
        {"WindowFullScreen", &Main::_WindowFullScreen_Action},
        {"HelpResetMSG", &Main::_HelpResetMSG_Action},
        {"FichierGroup", &Main::_FichierGroup_Action},
        {"FichierTags", &Main::_FichierTags_Action},
        {"WindowClose", &Main::_WindowClose_Action},
        {"FichierPrintList", &Main::_FichierPrintList_Action},
    };
    // By name only: an entry that joins the menu bar later under a bound
    // name ("WindowPrefs" while the preferences are open) reaches its handler.
    MainMenu *menu = MainMenu::instance();
    for (const auto &[name, handler] : handlers)
        menu->bind(this, QString::fromLatin1(name), [this, handler]() { return (this->*handler)(); });
    // The output part's command.
    menu->bind(this, QStringLiteral("FichierExport"), [this]() { return m_output->_FichierExport_Action(); });
    // The preferences part's commands.
    menu->bind(this, QStringLiteral("EditPrefs"), [this]() { return m_prefs->_EditPrefs_Action(); });
    menu->bind(this, QStringLiteral("WindowPrefs"), [this]() { return m_prefs->_WindowPrefs_Action(); });
    // The databases part's command.
    menu->bind(this, QStringLiteral("FichierSync"), [this]() { return m_databases->_FichierSync_Action(); });
}

bool Main::_FichierAdd_Action()
{
    SubAdd(true);
    return true;
}

bool Main::_FichierDisplay_Action()
{
    const int row = KtListItems->ListIndex();
    if (row >= 0)
        viewer()->SubReadView(KtListItems->Cell(row, ListRow::KeyColumn));
    return true;
}

bool Main::_FichierEdit_Action()
{
    const int row = KtListItems->ListIndex();
    if (row >= 0)
        SubRecordEdit(KtListItems->Cell(row, ListRow::KeyColumn));
    return true;
}

bool Main::_FichierRemove_Action()
{
    // As the delete button: the edited document on the entry page, else the
    // list's current row.
    m_toolbar->ButtonDelete_Action(nullptr);
    return true;
}

bool Main::_FichierGroup_Action()
{
    m_commands->SubGroupItems();
    return true;
}

bool Main::_FichierTags_Action()
{
    m_tags->FichierTags_Action();
    return true;
}

bool Main::_FichierBackup_Action()
{
    m_databases->SubBackupDB();
    return true;
}

bool Main::_FichierRestore_Action()
{
    m_databases->SubRestore();
    return true;
}

bool Main::_FichierEmptyTrash_Action()
{
    m_commands->SubConfirmEmptyTrash();
    return true;
}

bool Main::_FichierPrint_Action()
{
    // One or several selected documents: the same print window; none: nothing.
    if (KtListItems->SelCount() > 0)
        m_output->ButtonPrint_Action(nullptr);
    return true;
}

bool Main::_FichierPrintList_Action()
{
    if (KtListItems->ListCount() > 0)
        m_output->SubPrintList();
    return true;
}

bool Main::_WindowClose_Action()
{
    // The close step may refuse (the index rebuild runs); nothing is shown.
    close();
    return true;
}

bool Main::_FileQuit_Action()
{
    // The application ends when its last window has closed.
    close();
    return true;
}

bool Main::_WindowDock_Action()
{
    showMinimized();
    return true;
}

bool Main::_WindowZoom_Action()
{
    if (KtModule::IsZoomed(this))
        showNormal();
    else
        showMaximized();
    return true;
}

bool Main::_WindowFullScreen_Action()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    return true;
}

bool Main::_WindowMain_Action()
{
    if (KtModule::IsZoomed(this))
        showNormal();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    return true;
}

bool Main::_HelpAbout_Action()
{
    WinAbout::instance()->exec();
    return true;
}

bool Main::_HelpOnWeb_Action()
{
    WinAbout::openWebSite(openUrl);
    return true;
}

bool Main::_HelpUserGuide_Action()
{
    KtModule::KtUserGuide();
    return true;
}

bool Main::_HelpResetMSG_Action()
{
    // Saved with the other settings when they are written.
    state.DontDisplayMSG = false;
    return true;
}
