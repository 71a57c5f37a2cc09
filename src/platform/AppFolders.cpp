/*
 * Derives the application's folder paths from one root and creates the folders that are missing.
 * Since makeFolder creates a single level, ensure works from the top down and stops at the first
 * folder it cannot get.
 */
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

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

bool AppFolders::makeFolder(const QString &path, int *error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // A file standing where a folder must be is not removed: the user's
    // data is never deleted to make room.
    if (info.exists() || info.isSymLink()) {
        // exists() follows links and is false for a dangling one, hence the extra isSymLink()
        // test.
        if (error)
            *error = ENOTDIR;
        return false;
    }
    // The second look accepts a folder that another process made in the meantime.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0 || QFileInfo(path).isDir())
        return true;
    if (error)
        *error = errno;
    return false;
}

bool AppFolders::makeAppFolder()
{
    // path() drops the last part: share/TervoxSoftware/Vellumry gives share/TervoxSoftware, then
    // share.
    const QString tervox = QFileInfo(appPath()).path();
    const QString data = QFileInfo(tervox).path();
    if (!QFileInfo(data).isDir())
        QDir().mkpath(data);
    return QFileInfo(data).isDir() && makeFolder(tervox) && makeFolder(appPath());
}

bool AppFolders::ensure(QString *failedPath)
{
    if (!makeAppFolder()) {
        // The application folder is named even when one above it failed.
        if (failedPath)
            *failedPath = appPath();
        return false;
    }
    // Caches comes before Print and VellumryFiles, which lie inside it.
    for (const QString &path : {cachesPath(), printPath(), sharedFilesPath(), dbPath()}) {
        if (!makeFolder(path)) {
            if (failedPath)
                *failedPath = path;
            return false;
        }
    }
    return true;
}
