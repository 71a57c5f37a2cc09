// The main window's ways into the preferences window.

#include "mainwindow/Main.h"

#include "prefs/WinPrefs.h"
#include "texts/MainMenu.h"

bool Main::_EditPrefs_Action()
{
    WinPrefs::Show();
    return true;
}

bool Main::_WindowPrefs_Action()
{
    WinPrefs::Show();
    return true;
}

void Main::WinPrefsMenuAction(int page)
{
    if (WinPrefs *window = WinPrefs::instance())
        window->MenuAction(page);
}

void Main::AddPrefsHandlers()
{
    MainMenu::instance()->bind(this, QStringLiteral("EditPrefs"), [this]() { return _EditPrefs_Action(); });
    MainMenu::instance()->bind(this, QStringLiteral("WindowPrefs"), [this]() { return _WindowPrefs_Action(); });
    // Another archive opened while the window is open shows its page.
    connect(this, &Main::databaseOpened, this, [this]() {
        if (WinPrefs::exists())
            WinPrefsMenuAction(3);
    });
}
