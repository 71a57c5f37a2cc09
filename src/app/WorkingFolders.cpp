#include "app/WorkingFolders.h"

#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Makes one folder when it is missing; true when a folder stands there
// afterwards. *error gets the system's error code of a failure.
bool ensureFolder(const QString &path, int *error = nullptr)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink()) {
        if (error)
            *error = ENOTDIR;
        return false;
    }
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0 || QFileInfo(path).isDir())
        return true;
    if (error)
        *error = errno;
    return false;
}

} // namespace

WorkingFolders WorkingFolders::create()
{
    WorkingFolders f;
    const QString vellumry = AppFolders::appPath();
    const QString tervox = QFileInfo(vellumry).path();
    const QString support = QFileInfo(tervox).path();

    // The user's data folder itself may be missing in a fresh home.
    if (!QFileInfo(support).isDir())
        QDir().mkpath(support);

    if (QFileInfo(support).isDir() && ensureFolder(tervox) && ensureFolder(vellumry)) {
        f.appPath = vellumry;
        if (ensureFolder(AppFolders::cachesPath())) {
            f.cachesPath = AppFolders::cachesPath();
            // Print and VellumryFiles are wanted but not required: the steps
            // that write into them report their own failures.
            if (ensureFolder(AppFolders::printPath()))
                ensureFolder(AppFolders::sharedFilesPath());
        }
    }
    if (f.appPath.isEmpty() || f.cachesPath.isEmpty())
        return f;

    int error = 0;
    if (!QFileInfo(f.appPath).isDir())
        error = ENOENT;
    else if (ensureFolder(AppFolders::dbPath(), &error))
        f.dbPath = AppFolders::dbPath();
    f.dbErrorCode = f.dbPath.isEmpty() ? error : 0;
    return f;
}

QString WorkingFolders::displayPath(const QString &path)
{
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}
