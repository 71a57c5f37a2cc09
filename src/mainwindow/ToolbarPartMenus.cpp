// The menu commands the main window answers: each entry name bound once to
// its handler, which forwards to the part of the command (filing, the
// viewer, the trash, backup, synchronisation, printing, the secondary
// windows) or acts on the window itself. No handler asks or reports
// anything of its own; the parts do.

#include "mainwindow/ToolbarPart.h"

#include "app/KtModule.h"
#include "app/WinAbout.h"
#include "app/WindowState.h"
#include "doclist/ListRowStore.h"
#include "texts/MainMenu.h"

#include <QUrl>
#include <QWidget>

void ToolbarPart::AddMenuHandlers()
{
    using Action = bool (ToolbarPart::*)();
    static const std::pair<const char *, Action> handlers[] = {
        {"FichierAdd", &ToolbarPart::_FichierAdd_Action},
        {"FichierDisplay", &ToolbarPart::_FichierDisplay_Action},
        {"FichierEdit", &ToolbarPart::_FichierEdit_Action},
        {"FichierPrint", &ToolbarPart::_FichierPrint_Action},
        {"FichierRemove", &ToolbarPart::_FichierRemove_Action},
        {"FileQuit", &ToolbarPart::_FileQuit_Action},
        {"HelpAbout", &ToolbarPart::_HelpAbout_Action},
        {"FichierBackup", &ToolbarPart::_FichierBackup_Action},
        {"FichierRestore", &ToolbarPart::_FichierRestore_Action},
        {"HelpOnWeb", &ToolbarPart::_HelpOnWeb_Action},
        {"HelpUserGuide", &ToolbarPart::_HelpUserGuide_Action},
        {"FichierEmptyTrash", &ToolbarPart::_FichierEmptyTrash_Action},
        {"WindowZoom", &ToolbarPart::_WindowZoom_Action},
        {"WindowMain", &ToolbarPart::_WindowMain_Action},
        {"WindowDock", &ToolbarPart::_WindowDock_Action},
        {"WindowFullScreen", &ToolbarPart::_WindowFullScreen_Action},
        {"HelpResetMSG", &ToolbarPart::_HelpResetMSG_Action},
        {"FichierGroup", &ToolbarPart::_FichierGroup_Action},
        {"FichierTags", &ToolbarPart::_FichierTags_Action},
        {"WindowClose", &ToolbarPart::_WindowClose_Action},
        {"FichierPrintList", &ToolbarPart::_FichierPrintList_Action},
    };
    // By name only: an entry that joins the menu bar later under a bound
    // name ("WindowPrefs" while the preferences are open) reaches its handler.
    MainMenu *menu = MainMenu::instance();
    QWidget *window = m_links.window;
    for (const auto &[name, handler] : handlers)
        menu->bind(window, QString::fromLatin1(name), [this, handler]() { return (this->*handler)(); });
    // The output part's command.
    menu->bind(window, QStringLiteral("FichierExport"), [this]() { return m_links.exportDocuments(); });
    // The preferences part's commands.
    menu->bind(window, QStringLiteral("EditPrefs"), [this]() { return m_links.preferences(); });
    menu->bind(window, QStringLiteral("WindowPrefs"), [this]() { return m_links.preferencesWindow(); });
    // The databases part's command.
    menu->bind(window, QStringLiteral("FichierSync"), [this]() { return m_links.synchronise(); });
}

bool ToolbarPart::_FichierAdd_Action()
{
    m_links.newEntry(true);
    return true;
}

bool ToolbarPart::_FichierDisplay_Action()
{
    const DocumentListRows &list = m_links.documents;
    const int row = list.currentRow();
    if (row >= 0)
        m_links.viewDocument(list.cell(row, ListRow::KeyColumn));
    return true;
}

bool ToolbarPart::_FichierEdit_Action()
{
    const DocumentListRows &list = m_links.documents;
    const int row = list.currentRow();
    if (row >= 0)
        m_links.editDocument(list.cell(row, ListRow::KeyColumn));
    return true;
}

bool ToolbarPart::_FichierRemove_Action()
{
    // As the delete button: the edited document on the entry page, else the
    // list's current row.
    ButtonDelete_Action(nullptr);
    return true;
}

bool ToolbarPart::_FichierGroup_Action()
{
    m_links.groupDocuments();
    return true;
}

bool ToolbarPart::_FichierTags_Action()
{
    m_links.tagsWindow();
    return true;
}

bool ToolbarPart::_FichierBackup_Action()
{
    m_links.backup();
    return true;
}

bool ToolbarPart::_FichierRestore_Action()
{
    m_links.restore();
    return true;
}

bool ToolbarPart::_FichierEmptyTrash_Action()
{
    m_links.emptyTrash();
    return true;
}

bool ToolbarPart::_FichierPrint_Action()
{
    // One or several selected documents: the same print window; none: nothing.
    if (m_links.documents.selectedCount() > 0)
        m_links.printDocuments();
    return true;
}

bool ToolbarPart::_FichierPrintList_Action()
{
    if (m_links.documents.rowCount() > 0)
        m_links.printList();
    return true;
}

bool ToolbarPart::_WindowClose_Action()
{
    // The close step may refuse (the index rebuild runs); nothing is shown.
    m_links.window->close();
    return true;
}

bool ToolbarPart::_FileQuit_Action()
{
    // The application ends when its last window has closed.
    m_links.window->close();
    return true;
}

bool ToolbarPart::_WindowDock_Action()
{
    m_links.window->showMinimized();
    return true;
}

bool ToolbarPart::_WindowZoom_Action()
{
    QWidget *window = m_links.window;
    if (KtModule::IsZoomed(window))
        window->showNormal();
    else
        window->showMaximized();
    return true;
}

bool ToolbarPart::_WindowFullScreen_Action()
{
    QWidget *window = m_links.window;
    if (window->isFullScreen())
        window->showNormal();
    else
        window->showFullScreen();
    return true;
}

bool ToolbarPart::_WindowMain_Action()
{
    QWidget *window = m_links.window;
    if (KtModule::IsZoomed(window))
        window->showNormal();
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

bool ToolbarPart::_HelpAbout_Action()
{
    WinAbout::instance()->exec();
    return true;
}

bool ToolbarPart::_HelpOnWeb_Action()
{
    WinAbout::openWebSite(openUrl);
    return true;
}

bool ToolbarPart::_HelpUserGuide_Action()
{
    KtModule::KtUserGuide();
    return true;
}

bool ToolbarPart::_HelpResetMSG_Action()
{
    // Saved with the other settings when they are written.
    m_state.DontDisplayMSG = false;
    return true;
}
