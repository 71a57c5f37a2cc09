// Main window methods of the other archive files of the database folder.

#include "mainwindow/Main.h"

#include "app/KtModuleText.h"
#include "databases/OtherDatabases.h"
#include "store/ArchiveFiles.h"

#include <QFileInfo>

QStringList Main::SubOtherDBFiles() const
{
    return OtherDatabases::list(storeFolder(), LastOpenDB);
}

bool Main::SubReadOtherDB(const QString &fileName, const QString &searchText)
{
    const QString folder = storeFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The name is used as given: nothing is appended.
    const QString path = ArchiveFiles::pathIn(folder, fileName);
    if (path.isEmpty())
        return false;
    return OtherDatabases::hasHits(path, KtModule::SubClearString(searchText, false), SearchAll);
}
