// The main window's ways into the preferences window.

#include "mainwindow/Main.h"

#include "prefs/WinPrefs.h"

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
    if (WinPrefs *window = WinPrefs::open())
        window->MenuAction(page);
}

void Main::AddPrefsHandlers()
{
    // Another archive opened while the window is open shows its page, with
    // that archive's figures (the page was filled for the one open before).
    connect(this, &Main::databaseOpened, this, [this]() {
        if (!WinPrefs::exists())
            return;
        WinPrefsMenuAction(3);
        WinPrefs::instance()->SubDBInfo();
    });
}
