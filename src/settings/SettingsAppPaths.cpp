#include "settings/SettingsAppPaths.h"

#include "platform/AppFolders.h"

#include <QCoreApplication>

namespace {
QString &chosenDBPath()
{
    static QString path;
    return path;
}
}

QString SettingsAppPaths::appPath()
{
    return AppFolders::appPath();
}

QString SettingsAppPaths::dbPath()
{
    const QString &chosen = chosenDBPath();
    return chosen.isEmpty() ? AppFolders::dbPath() : chosen;
}

void SettingsAppPaths::setDBPath(const QString &path)
{
    chosenDBPath() = path;
}

QString SettingsAppPaths::fullVersion()
{
    return QCoreApplication::applicationVersion();
}
