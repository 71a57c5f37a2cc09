#include "platform/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString AppFolders::appPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/TervoxSoftware/Vellumry");
}

QString AppFolders::cachesPath()
{
    return appPath() + QStringLiteral("/Caches");
}

QString AppFolders::printPath()
{
    return cachesPath() + QStringLiteral("/Print");
}

QString AppFolders::sharedFilesPath()
{
    return cachesPath() + QStringLiteral("/VellumryFiles");
}

QString AppFolders::dbPath()
{
    return appPath() + QStringLiteral("/DB");
}

bool AppFolders::ensure(QString *failedPath)
{
    for (const QString &path : {appPath(), cachesPath(), printPath(), sharedFilesPath(), dbPath()}) {
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        // A file standing where a folder must be is not removed: the user's
        // data is never deleted to make room.
        if (info.exists() || !QDir().mkpath(path)) {
            if (failedPath)
                *failedPath = path;
            return false;
        }
    }
    return true;
}
