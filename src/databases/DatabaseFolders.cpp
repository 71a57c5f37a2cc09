/*
 * Resolves folders to canonical paths through keptPath, so the default and a chosen folder compare
 * alike.
 */
#include "databases/DatabaseFolders.h"

#include <QDir>
#include <QFileInfo>

namespace DatabaseFolders {

QString keptPath(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    const QFileInfo info(folder);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

QString defaultFolder(const QString &appPath)
{
    // QDir takes an empty path as the current directory, whose "DB" would otherwise match.
    if (appPath.isEmpty())
        return QString();
    return keptPath(QDir(appPath).filePath(QStringLiteral("DB")));
}

bool isDefault(const QString &appPath, const QString &folder)
{
    const QString defaultPath = defaultFolder(appPath);
    // Two missing folders both give empty paths, which must not count as equal.
    return !defaultPath.isEmpty() && defaultPath == keptPath(folder);
}

} // namespace DatabaseFolders
