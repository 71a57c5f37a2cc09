#pragma once
// Shows a folder or files in the desktop's file manager: through the
// freedesktop FileManager1 service on the session bus, or else by opening
// the folder with its default handler (OutputOpen::openUrl). Never through
// a shell.

#include <QString>
#include <QStringList>

namespace ShowInFileManager {

// Opens the folder itself.
void showFolder(const QString &path);
// Opens the folder holding the file with the file selected.
void showFile(const QString &path);
// Shows the files selected in their folder (ShowItems), or the folder
// itself when there are none (ShowFolders); without a file manager on the
// bus the folder opens instead. True when either worked.
bool showItems(const QStringList &items, const QString &folder);

} // namespace ShowInFileManager
