#include "settings/SettingsAppPaths.h"

#include "app/App.h"
#include "app/KtBundleVersion.h"
#include "platform/AppFolders.h"

#include <QCoreApplication>

// The application object holds the folders once its open step has run;
// before that (and in tests without it) the standard folders apply.

QString SettingsAppPaths::appPath()
{
    return App::AppPath.isEmpty() ? AppFolders::appPath() : App::AppPath;
}

QString SettingsAppPaths::dbPath()
{
    return App::DBPath.isEmpty() ? AppFolders::dbPath() : App::DBPath;
}

void SettingsAppPaths::setDBPath(const QString &path)
{
    App::DBPath = path;
}

QString SettingsAppPaths::cachesPath()
{
    return App::CachesPath.isEmpty() ? AppFolders::cachesPath() : App::CachesPath;
}

QString SettingsAppPaths::fullVersion()
{
    return App::KtVersion ? App::KtVersion->FullVersion() : QCoreApplication::applicationVersion();
}
