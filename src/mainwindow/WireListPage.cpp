// The list page part made and linked to the rest of the window.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"
#include "platform/ModeTimer.h"

#include <QMenu>
#include <QStackedWidget>

// Builds the list page from a few window callbacks and six parts passed as plain pointers. Those
// six, among them the toolbar and document view, have to be made first, which is why their own
// links reach the list page through callbacks.
void Main::makeListPagePart()
{
    ListPagePart::Links links;
    links.window = this;
    links.mainPage = [this]() { return MainPage; };
    links.resizeWindow = [this]() { SubResize(); };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    links.accentColor = [this]() { return myAccentColor; };
    // True while TimerOpen is still running; a timer that was not created counts as startup being
    // over.
    links.startingUp = [this]() { return TimerOpen && TimerOpen->isActive(); };
    ListPagePart::Parts parts;
    parts.sourceList = m_sourceList;
    parts.viewer = m_viewer;
    parts.docView = m_docView;
    parts.toolbar = m_toolbar;
    parts.tags = m_tags;
    parts.databases = m_databases;
    m_listPage = new ListPagePart(state, std::move(links), parts, this);
}
