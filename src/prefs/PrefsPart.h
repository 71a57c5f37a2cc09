#pragma once
// The main window's preferences: the commands that bring the preferences
// window to the front or open it on a page, and its database page following
// each archive opened. The window makes it and fills in its links; the
// preferences window works on the window's state and reaches the rest of
// the window through them.

#include "prefs/PrefsMainLink.h"

#include <QObject>

struct WindowState;

class PrefsPart : public QObject
{
    Q_OBJECT
public:
    // What the preferences ask of the rest of the window.
    using Links = PrefsMainLink;

    PrefsPart(WindowState &state, Links links, QObject *parent = nullptr);
    ~PrefsPart() override;

    // The part of the main window made last and still there (null without
    // one): the preferences window opens on it.
    static PrefsPart *current();
    WindowState &state() const { return m_state; }
    const Links &links() const { return m_links; }

    // The Preferences command and the Window menu's "WindowPrefs" while the
    // main window is in front: the preferences window, made when none is
    // open, comes to the front; true as every menu command.
    bool _EditPrefs_Action();
    bool _WindowPrefs_Action();
    // The preferences window on a page (1 currencies, 2 scanner, 3
    // database), made when none is open.
    void WinPrefsMenuAction(int page);
    // An archive opened while the preferences are open shows their database
    // page.
    void AddPrefsHandlers();

private:
    WindowState &m_state;
    Links m_links;
};
