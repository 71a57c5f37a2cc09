#include "output/OutputFolders.h"

#include "platform/AppFolders.h"
#include "platform/TrashFolder.h"

#include <QDir>
#include <QFile>

namespace OutputFolders {

namespace {

QFileInfoList itemsOf(const QString &folder)
{
    // Hidden and system items are items like any other: the pass must leave
    // nothing behind that the next producer could mistake for its own.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                          | QDir::System,
                                      QDir::Name);
}

bool isRealFolder(const QFileInfo &item)
{
    return item.isDir() && !item.isSymLink();
}

bool holdsItems(const QFileInfo &folder)
{
    return !QDir(folder.absoluteFilePath())
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

Removal Removal::system()
{
    Removal r;
    r.remove = [](const QFileInfo &item) {
        if (isRealFolder(item))
            return QDir().rmdir(item.absoluteFilePath());
        return QFile::remove(item.absoluteFilePath());
    };
    // Never the framework's move alone: without a Trash folder it may put
    // the file into the current folder.
    r.toTrash = [](const QString &path) { return TrashFolder::moveToTrash(path); };
    return r;
}

void removeItem(const QFileInfo &item, const Removal &removal)
{
    const QString path = item.absoluteFilePath();
    if (isRealFolder(item) && holdsItems(item)) {
        // Folders are not entered: one with items stays, unless it is
        // locked against the user, when it goes to the Trash as a whole.
        if (!item.isWritable())
            removal.toTrash(path);
        return;
    }
    if (removal.remove(item))
        return;
    // A removal can fail where the Trash still takes the item (a file the
    // folder's rules protect); when that fails too the item stays.
    if (QFileInfo::exists(path) || item.isSymLink())
        removal.toTrash(path);
}

void emptyFolder(const QString &folder, const Removal &removal)
{
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    if (!isRealFolder(info)) {
        if (!info.exists() && !info.isSymLink())
            AppFolders::makeFolder(folder);
        return;
    }
    const QFileInfoList items = itemsOf(folder);
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        removeItem(items.at(i), removal);
}

bool isZipName(const QString &name)
{
    const QStringList pieces = name.split(QLatin1Char('.'));
    return pieces.size() > 1 && pieces.at(1).compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

void removeZipFiles(const QString &folder, const Removal &removal)
{
    if (folder.isEmpty() || !isRealFolder(QFileInfo(folder)))
        return;
    const QFileInfoList items = itemsOf(folder);
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (isZipName(items.at(i).fileName()))
            removeItem(items.at(i), removal);
    }
}

} // namespace OutputFolders
