// The main window's menu update: the entries' enabled states from the page,
// the selection and the toolbar buttons, and the generated book and category
// submenus. The menu bar runs it when a menu opens and before a key
// equivalent is matched; the generated entries have no key equivalents, and
// the categories in use are read over every document, so for a key they are
// left as they are until a menu opens.

#include "mainwindow/ToolbarPart.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "texts/MainMenu.h"
#include "texts/MenuRules.h"

void ToolbarPart::Event_EnableMenuItems()
{
    MainMenu *menu = MainMenu::instance();
    const DocumentListRows &documents = m_links.documents;
    MenuRules::MainWindowState state;
    state.dontDisplayMsg = m_state.DontDisplayMSG;
    state.selCount = documents.selectedCount();
    state.listIndex = documents.currentRow();
    state.mainPage = m_links.page();
    QWidget *focus = m_links.window->focusWidget();
    state.listHasFocus = m_links.isDocumentList(focus);
    state.addEnabled = ButtonAdd->isEnabled();
    state.editEnabled = ButtonEdit->isEnabled();
    state.deleteEnabled = ButtonDelete->isEnabled();
    state.archiveOpen = m_state.db.isOpen();
    menu->applyEnabled(MenuRules::mainWindowEnabling(state));
    if (menu->updatingForKey())
        return;

    MenuRules::ListSelection list;
    list.selCount = state.selCount;
    list.listIndex = state.listIndex;
    if (list.listIndex >= 0) {
        list.currentBook = documents.cell(list.listIndex, 0);
        list.currentCategory = documents.cell(list.listIndex, 3);
    }
    const Books books = m_links.books();
    menu->rebuildGeneratedItems(books.names, &books.icons, &books.iconsDark, KtColor::KtdarkMode(),
                                m_state.db.isOpen() ? &m_state.db : nullptr, list, KtModule::IcBookmark);
}

void ToolbarPart::SubMenuEnablingOpen()
{
    MainMenu::instance()->setUpdateStep(m_links.window, [this]() { Event_EnableMenuItems(); });
}
