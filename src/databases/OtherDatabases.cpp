/*
 * Picks the archive names of a folder that can be offered beside the open one, and probes a single
 * file for a match. The two functions share no state. list() checks no layout itself, so hasHits()
 * may still refuse a file whose name was listed.
 */
#include "databases/OtherDatabases.h"

#include "platform/Database.h"
#include "store/ArchiveFiles.h"
#include "store/StoreSchema.h"

#include <QDir>
#include <QFileInfo>

namespace OtherDatabases {

QStringList list(const QString &folder, const QString &openFileName)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    const QString extension = QString::fromLatin1(StoreSchema::kExtension);
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (name == openFileName || !name.endsWith(extension, Qt::CaseInsensitive))
            continue;
        if (ArchiveFiles::pathIn(folder, name).isEmpty())
            continue;
        out << name;
    }
    return out;
}

bool hasHits(const QString &path, const QString &normalisedText, bool searchAll)
{
    if (!QFileInfo(path).isFile())
        return false;
    Database db;
    if (!db.open(path, Database::Mode::ReadOnly, BusyWaitMs))
        return false;
    if (StoreSchema::detectLayout(db) == StoreSchema::Layout::NotArchive)
        return false;
    // The outer join keeps documents that have no DocIndex row, so a match in Item.Search alone
    // still counts. LIMIT 1 ends the search at the first match, since only its existence matters.
    const QString sql = searchAll
        ? QStringLiteral("SELECT Item.ID FROM Item LEFT OUTER JOIN DocIndex ON Item.ID=DocIndex.ItemID "
                         "WHERE Item.Search LIKE '%'||?1||'%' OR DocIndex.OCR LIKE '%'||?1||'%' LIMIT 1")
        : QStringLiteral("SELECT ID FROM Item WHERE Search LIKE '%'||?1||'%' LIMIT 1");
    Statement st = db.prepare(sql);
    if (!st.isValid() || !st.bind(1, normalisedText) || !st.next())
        return false;
    return !st.text(0).isEmpty();
}

} // namespace OtherDatabases
