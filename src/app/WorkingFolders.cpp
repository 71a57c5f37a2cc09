/*
 * Makes the folders from the outside in and records a path only for those obtained, so an empty
 * path means failure. displayPath() works on text alone and touches no folder.
 */
#include "app/WorkingFolders.h"

#include "platform/AppFolders.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

WorkingFolders WorkingFolders::create()
{
    WorkingFolders f;
    if (AppFolders::makeAppFolder()) {
        f.appPath = AppFolders::appPath();
        if (AppFolders::makeFolder(AppFolders::cachesPath())) {
            f.cachesPath = AppFolders::cachesPath();
            // Print and VellumryFiles are wanted but not required: the steps
            // that write into them report their own failures.
            if (AppFolders::makeFolder(AppFolders::printPath()))
                AppFolders::makeFolder(AppFolders::sharedFilesPath());
        }
    }
    // Leaves dbErrorCode at 0 with dbPath empty: the DB step was not reached.
    if (f.appPath.isEmpty() || f.cachesPath.isEmpty())
        return f;

    int error = 0;
    if (!QFileInfo(f.appPath).isDir())
        error = ENOENT;
    else if (AppFolders::makeFolder(AppFolders::dbPath(), &error))
        f.dbPath = AppFolders::dbPath();
    f.dbErrorCode = f.dbPath.isEmpty() ? error : 0;
    return f;
}

QString WorkingFolders::displayPath(const QString &path)
{
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    // The slash keeps siblings apart: with home "/home/u", "/home/u/DB" becomes "~/DB" while
    // "/home/u2" stays whole.
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}
