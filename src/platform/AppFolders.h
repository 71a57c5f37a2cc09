#pragma once
// The application's own folders under the user's data folder
// ($XDG_DATA_HOME, usually ~/.local/share):
//   TervoxSoftware/Vellumry/            settings file
//   TervoxSoftware/Vellumry/Caches/     temporary copies (Print/, VellumryFiles/)
//   TervoxSoftware/Vellumry/DB/         default database folder

#include <QString>

class AppFolders
{
public:
    // Paths end without a separator.
    static QString appPath();
    static QString cachesPath();
    static QString printPath();
    static QString sharedFilesPath();
    static QString dbPath();

    // Creates every folder that is missing. On failure returns false and
    // names the folder that could not be had in *failedPath.
    static bool ensure(QString *failedPath = nullptr);

    // Makes one folder when it is missing (its parent must stand); true when
    // a folder stands there afterwards. A file or link in the way is never
    // removed: that fails with ENOTDIR. *error gets the system's error code
    // of a failure.
    static bool makeFolder(const QString &path, int *error = nullptr);
    // Makes the application folder and the folders above it (the user's
    // data folder may be missing in a fresh home); true when it stands.
    static bool makeAppFolder();
};
