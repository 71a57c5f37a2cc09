/*
 * Narrows a folder listing by cheap checks on the name alone and calls the probe last, so only
 * names that pass them all cost a probe.
 */
#include "mainwindow/ListSearchMenu.h"

#include "store/ArchiveFiles.h"
#include "store/StoreSchema.h"

namespace ListSearchMenu {

QList<Entry> otherArchives(const QStringList &folderNames, const QString &openName,
                           const std::function<bool(const QString &fileName)> &probe)
{
    QList<Entry> entries;
    for (const QString &name : folderNames) {
        if (!name.endsWith(QLatin1String(StoreSchema::kExtension), Qt::CaseInsensitive))
            continue;
        // This comparison minds letter case, unlike the extension check above.
        if (name == openName || name.startsWith(QLatin1Char('.')) || !ArchiveFiles::isPlainFileName(name))
            continue;
        const QString base = ArchiveFiles::baseName(name);
        if (base.trimmed().isEmpty())
            continue;
        // An empty probe gives an empty list: no name counts as found unasked.
        if (probe && probe(name))
            entries << Entry{base, name};
    }
    return entries;
}

} // namespace ListSearchMenu
