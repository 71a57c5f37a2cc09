// The output part on the folders the entry page works with: emptying
// the caches folder, a free target name for a stored file written out, and
// the import folder shown in the file manager.

#include "output/OutputPart.h"

#include "app/App.h"
#include "app/FileNames.h"
#include "app/WindowState.h"
#include "output/OutputFolders.h"
#include "output/ShowInFileManager.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// The application's caches folder as it really is: only when App::CachesPath
// names it (no other folder, no link to one). Empty otherwise.
QString ownCaches()
{
    if (App::CachesPath.isEmpty())
        return QString();
    const QFileInfo given(App::CachesPath);
    if (given.isSymLink() || !given.isDir())
        return QString();
    const QString real = given.canonicalFilePath();
    const QString own = QFileInfo(AppFolders::cachesPath()).canonicalFilePath();
    return !real.isEmpty() && real == own ? real : QString();
}

bool inside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

void OutputPart::SubDelCaches(bool keepEditFiles)
{
    const QString caches = ownCaches();
    if (caches.isEmpty())
        return;
    // The files still in use, by their real paths (the listing's are real:
    // the folder's path is).
    QSet<QString> keep;
    if (keepEditFiles) {
        QStringList used = m_links.pagesInUse();
        // The entry viewer shows a picture through a copy of the same name.
        const QString entryViewerPage = m_links.entryViewerPage();
        if (!entryViewerPage.isEmpty())
            used << QDir(caches).filePath(QFileInfo(entryViewerPage).fileName());
        for (const QString &path : std::as_const(used)) {
            const QString real = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
            if (inside(real, caches))
                keep.insert(real);
        }
    }
    const OutputFolders::Removal removal = OutputFolders::Removal::system();
    // The top level only, the last item first. A link goes itself; a
    // folder is never entered (an empty one goes, "Print" and
    // "VellumryFiles" are emptied by their own steps); what the user may not
    // write goes to the Trash; what cannot go stays.
    const QFileInfoList items = QDir(caches).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const QFileInfo &item = items.at(i);
        if (!keep.isEmpty() && !item.isSymLink() && keep.contains(item.absoluteFilePath()))
            continue;
        // Read-only by its own mode (also for a user the system lets write
        // anywhere).
        const bool readOnly = !item.isWritable() || !(item.permissions() & QFileDevice::WriteOwner);
        if (!item.isSymLink() && readOnly && !item.isDir())
            removal.toTrash(item.absoluteFilePath());
        else
            OutputFolders::removeItem(item, removal);
    }
}

QString OutputPart::SubCheckFileName(const QString &target)
{
    return FileNames::freeTarget(target);
}

void OutputPart::ButtonScanFolder_Action(MenuButton *button)
{
    Q_UNUSED(button);
    if (!m_state.ScanPath.isEmpty() && QFileInfo(m_state.ScanPath).isDir())
        ShowInFileManager::showFolder(m_state.ScanPath);
}
