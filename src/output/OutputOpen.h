#pragma once
// Handing written files to the desktop: opening a file or folder in its
// default application, and showing files in the file manager.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace OutputOpen {

// Opens the URL in its default application (QDesktopServices); true when
// the desktop took it.
bool openUrl(const QUrl &url);

// Shows the items selected in the file manager through the D-Bus service
// org.freedesktop.FileManager1 (ShowItems; ShowFolders with the folder when
// there are no items). Without a file manager on the session bus the folder
// opens in its default application instead. True when either worked.
bool showInFileManager(const QStringList &items, const QString &folder);

// Test seam: what openUrl does instead of asking the desktop (unset: the
// desktop).
void setOpenerForTest(std::function<bool(const QUrl &)> opener);

} // namespace OutputOpen
