// Main window methods of the database files: looking into the other
// archives of the database folder.

#include "mainwindow/Main.h"

#include "app/KtModuleText.h"
#include "controls/KtSearchField.h"
#include "databases/OtherArchive.h"
#include "mainwindow/ListSearchMenu.h"

#include <QDir>
#include <QFileInfo>

bool Main::SubReadOtherDB(const QString &name)
{
    const QString folder = storeFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Only plain names of archive files of the folder itself.
    if (!ListSearchMenu::isArchiveName(name))
        return false;
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo(path).absoluteDir() != QDir(folder))
        return false;
    const QString text = KtSearchField1 ? KtSearchField1->Text() : QString();
    return OtherArchive::hasMatch(path, KtModule::SubClearString(text, false), state.SearchAll);
}
