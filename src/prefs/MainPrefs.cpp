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
    if (WinPrefs *window = WinPrefs::instance())
        window->MenuAction(page);
}

void Main::AddPrefsHandlers()
{
    // Another archive opened while the window is open shows its page.
    connect(this, &Main::databaseOpened, this, [this]() {
        if (WinPrefs::exists())
            WinPrefsMenuAction(3);
    });
}
