#pragma once
// The database folder: the default one (the child "DB" of the application
// folder) and the form in which a chosen folder is kept in the settings.

#include <QString>

namespace DatabaseFolders {

// The default database folder as a canonical path (links followed), or
// empty while it does not exist. Nothing is created.
QString defaultFolder(const QString &appPath);

// True when the default folder exists and is the same folder as folder:
// canonical paths compared exactly (on Linux, letter case names another
// folder). False for a folder that does not exist.
bool isDefault(const QString &appPath, const QString &folder);

// The path under which a chosen folder is kept: absolute and canonical,
// the form the settings reader turns back into the folder. Empty for a
// folder that does not exist.
QString keptPath(const QString &folder);

} // namespace DatabaseFolders
