#include "databases/OtherArchive.h"

#include "mainwindow/ListQuery.h"
#include "platform/Database.h"
#include "store/StoreSchema.h"

#include <QFileInfo>

namespace OtherArchive {

bool hasMatch(const QString &path, const QString &normalisedText, bool searchAll)
{
    if (!QFileInfo(path).isFile())
        return false;
    Database db;
    if (!db.open(path, Database::Mode::ReadOnly, BusyWaitMs))
        return false;
    if (StoreSchema::detectLayout(db) == StoreSchema::Layout::NotArchive)
        return false;
    QVariantList values;
    const QString term = ListQuery::searchTerm(ListQuery::likePattern(normalisedText), searchAll, values);
    Statement st = db.prepare(QStringLiteral("SELECT Item.ID FROM Item WHERE ") + term + QStringLiteral(" LIMIT 1"));
    if (!st.isValid() || !st.bindAll(values) || !st.next())
        return false;
    return !st.text(0).isEmpty();
}

} // namespace OtherArchive
