#include "databases/OtherArchive.h"

#include "platform/Database.h"

#include <QFileInfo>

namespace OtherArchive {

namespace {

// The archive's own tables are there (read without writing anything; a file
// that is no database fails here).
bool hasArchiveTables(Database &db)
{
    const QVariant tables = db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND lower(name) IN ('item','scan','docindex')"));
    return tables.isValid() && tables.toInt() == 3;
}

} // namespace

bool hasMatch(const QString &path, const QString &normalisedText, bool searchAll)
{
    if (!QFileInfo(path).isFile())
        return false;
    Database db;
    if (!db.open(path, Database::Mode::ReadOnly, BusyWaitMs))
        return false;
    if (!hasArchiveTables(db))
        return false;
    // The whole text is one pattern, bound as a value; "_" keeps its LIKE
    // meaning of any one character ("%" cannot be left in a normalised text).
    const QString sql = searchAll
        ? QStringLiteral("SELECT Item.ID FROM Item WHERE Item.Search LIKE '%'||?1||'%' OR EXISTS (SELECT 1 FROM "
                         "DocIndex WHERE DocIndex.ItemID=Item.ID AND DocIndex.OCR LIKE '%'||?1||'%') LIMIT 1")
        : QStringLiteral("SELECT Item.ID FROM Item WHERE Item.Search LIKE '%'||?1||'%' LIMIT 1");
    Statement st = db.prepare(sql);
    if (!st.isValid() || !st.bind(1, normalisedText) || !st.next())
        return false;
    return !st.text(0).isEmpty();
}

} // namespace OtherArchive
