// The main window's menu update: the entries' enabled states from the page,
// the selection and the toolbar buttons, and the generated book and category
// submenus. The menu bar runs it when a menu opens and before a key
// equivalent is matched.

#include "mainwindow/Main.h"

#include "mainwindow/ToolbarPart.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "sourcelist/SourceListPart.h"
#include "texts/MainMenu.h"
#include "texts/MenuRules.h"

#include <QStackedWidget>

void Main::Event_EnableMenuItems()
{
    MainMenu *menu = MainMenu::instance();
    MenuRules::MainWindowState state;
    state.dontDisplayMsg = this->state.DontDisplayMSG;
    state.selCount = KtListItems->SelCount();
    state.listIndex = KtListItems->ListIndex();
    state.mainPage = MainPage->currentIndex();
    QWidget *focus = focusWidget();
    state.listHasFocus = focus && (focus == KtListItems || KtListItems->isAncestorOf(focus));
    state.addEnabled = m_toolbar->ButtonAdd->isEnabled();
    state.editEnabled = m_toolbar->ButtonEdit->isEnabled();
    state.deleteEnabled = m_toolbar->ButtonDelete->isEnabled();
    menu->applyEnabled(MenuRules::mainWindowEnabling(state));

    MenuRules::ListSelection list;
    list.selCount = state.selCount;
    list.listIndex = state.listIndex;
    if (list.listIndex >= 0) {
        list.currentBook = KtListItems->Cell(list.listIndex, 0);
        list.currentCategory = KtListItems->Cell(list.listIndex, 3);
    }
    QList<std::pair<QString, QString>> books;
    QHash<QString, QImage> icons, iconsDark;
    for (const QString &code : sourceList()->Var_Book.keys()) {
        books.append({code, sourceList()->Var_Book.value(code)});
        if (sourceList()->Var_Icon.contains(code))
            icons.insert(code, sourceList()->Var_Icon.value(code));
        if (sourceList()->Var_IconDark.contains(code))
            iconsDark.insert(code, sourceList()->Var_IconDark.value(code));
    }
    menu->rebuildGeneratedItems(books, &icons, &iconsDark, KtColor::KtdarkMode(),
                                db.isOpen() ? &db : nullptr, list, KtModule::IcBookmark);
}

void Main::SubMenuEnablingOpen()
{
    MainMenu::instance()->setUpdateStep(this, [this]() { Event_EnableMenuItems(); });
}
