// The main window's ways into the preferences window.

#include "prefs/PrefsPart.h"

#include "prefs/WinPrefs.h"

namespace {

PrefsPart *s_current = nullptr;

} // namespace

PrefsPart::PrefsPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
    s_current = this;
}

PrefsPart::~PrefsPart()
{
    if (s_current == this)
        s_current = nullptr;
}

PrefsPart *PrefsPart::current()
{
    return s_current;
}

bool PrefsPart::_EditPrefs_Action()
{
    WinPrefs::Show();
    return true;
}

bool PrefsPart::_WindowPrefs_Action()
{
    WinPrefs::Show();
    return true;
}

void PrefsPart::WinPrefsMenuAction(int page)
{
    if (WinPrefs *window = WinPrefs::open())
        window->MenuAction(page);
}

void PrefsPart::AddPrefsHandlers()
{
    // Another archive opened while the window is open shows its page, with
    // that archive's figures (the page was filled for the one open before).
    if (!m_links.afterArchiveOpened)
        return;
    m_links.afterArchiveOpened([this]() {
        if (!WinPrefs::exists())
            return;
        WinPrefsMenuAction(3);
        WinPrefs::instance()->SubDBInfo();
    });
}
