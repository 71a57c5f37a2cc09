#include "databases/OtherArchive.h"

#include "mainwindow/ListQuery.h"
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
    QVariantList values;
    const QString term = ListQuery::searchTerm(ListQuery::likePattern(normalisedText), searchAll, values);
    Statement st = db.prepare(QStringLiteral("SELECT Item.ID FROM Item WHERE ") + term + QStringLiteral(" LIMIT 1"));
    if (!st.isValid() || !st.bindAll(values) || !st.next())
        return false;
    return !st.text(0).isEmpty();
}

} // namespace OtherArchive
