#pragma once
// Application-wide state flags and the small services of KtModule that need
// no window (SubFileType sits with the text functions in KtModuleText.h).
// KtModule.h gathers them with the drawing helpers; code without widgets
// includes this header alone.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace KtModule {

// The application is the active (frontmost) one: icons and highlights use
// the accent colour, otherwise neutral greys.
inline bool AppActive = false;
// A window may be dragged by its background (not while the pointer is over a
// control that handles the mouse itself).
inline bool enableMove = true;
// The tag window is open.
inline bool WinTagsOpen = false;
// Start-up has finished (set once by the main window's start-up timer).
inline bool AppStarted = false;
// Files handed over by the system before start-up finished, in arrival order.
inline QStringList StartItem;

// Deletes one file (never a folder); nothing is reported, a file that cannot
// be deleted stays. An empty path does nothing.
void SHdelete(const QString &path);

// The user guide's file name for a language code: "UserGuideFR.pdf" for
// "FR", "UserGuideDE.pdf" for "DE", "UserGuideEN.pdf" for any other.
QString UserGuideFile(const QString &languageCode);

// Where a window of the given size goes over the main window's frame:
// centred horizontally, 100 points above the vertical centre, never above 35.
QPoint placeWithin(const QRect &mainFrame, const QSize &windowSize);

} // namespace KtModule
