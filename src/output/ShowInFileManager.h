#pragma once
// Shows a folder or a file in the desktop's file manager: through the
// freedesktop FileManager1 service on the session bus, or else by opening
// the folder with its default handler. Never through a shell.

#include <QString>

namespace ShowInFileManager {

// Opens the folder itself.
void showFolder(const QString &path);
// Opens the folder holding the file with the file selected.
void showFile(const QString &path);

} // namespace ShowInFileManager
