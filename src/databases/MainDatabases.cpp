// Main window methods of the database files: looking into the other
// archives of the database folder.

#include "mainwindow/Main.h"

#include "app/KtModuleText.h"
#include "controls/KtSearchField.h"
#include "databases/OtherArchive.h"
#include "store/ArchiveFiles.h"
#include "store/StoreSchema.h"

#include <QFileInfo>

bool Main::SubReadOtherDB(const QString &name)
{
    const QString folder = storeFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Only plain names of archive files of the folder itself.
    if (name.startsWith(QLatin1Char('.'))
        || !name.endsWith(QLatin1String(StoreSchema::kExtension), Qt::CaseInsensitive))
        return false;
    const QString path = ArchiveFiles::pathIn(folder, name);
    if (path.isEmpty())
        return false;
    const QString text = KtSearchField1 ? KtSearchField1->Text() : QString();
    return OtherArchive::hasMatch(path, KtModule::SubClearString(text, false), SearchAll);
}
