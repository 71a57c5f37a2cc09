#pragma once
// The application folders and version text that the settings file needs:
// the application folder (which holds "Configurations.plist"), the database
// folder, which the settings may replace by a folder the user chose, and the
// full version text written into the file's comment line. The store takes
// its folders (database, caches) from here too, so both agree.

#include <QString>

namespace SettingsAppPaths {
QString appPath();
// The database folder; the default folder "DB" of the application folder
// until setDBPath replaces it.
QString dbPath();
void setDBPath(const QString &path);
// The folder of temporary copies ("Caches" of the application folder).
QString cachesPath();
QString fullVersion();
}
