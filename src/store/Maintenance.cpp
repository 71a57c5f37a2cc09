#include "store/Maintenance.h"

#include "store/StorePass.h"

#include "app/KtModuleText.h"
#include "app/SqlDates.h"
#include "platform/Database.h"
#include "store/ArchiveFiles.h"
#include "store/SearchText.h"
#include "store/StoreUi.h"

#include <functional>

namespace Maintenance {

QDate warrantyEnd(const QDate &date, int months)
{
    return date.addMonths(months);
}

QString fileType(const QByteArray &firstBytes)
{
    return KtModule::SubFileType(firstBytes);
}

namespace {

bool warrantyStep(Database &db, StoreUi *, QString *error)
{
    return StorePass::rewriteEach(db, error,
                                  QStringLiteral("SELECT rowid, ItemDate, WarrantyTime, WRDate FROM Item where Warranty"),
                                  QStringLiteral("UPDATE Item SET WRDate=? WHERE rowid=?"),
                                  [](const Statement &row, Statement &update) {
        const QDate date = SqlDates::date(row.text(1));
        if (!date.isValid())
            return false;
        const QString end = warrantyEnd(date, row.integer(2)).toString(QStringLiteral("yyyy-MM-dd"));
        if (!row.isNull(3) && row.text(3) == end)
            return false;
        update.bind(1, end);
        update.bind(2, row.int64(0));
        return true;
    });
}

bool trashStep(Database &db, StoreUi *, QString *error)
{
    // Only the rows without a flag are written.
    return db.exec(QStringLiteral("UPDATE Item SET ToDel=0 WHERE ToDel IS NULL OR ToDel=''"))
           || StorePass::failed(db, error);
}

bool pageTypeStep(Database &db, StoreUi *, QString *error)
{
    // Only the first 25 bytes of each file are read.
    return StorePass::rewriteEach(db, error, QStringLiteral("SELECT rowid, substr(Image,1,25) FROM Scan where Typ=''"),
                                  QStringLiteral("UPDATE Scan SET Typ=? WHERE rowid=?"),
                                  [](const Statement &row, Statement &update) {
        update.bind(1, fileType(row.blob(1)));
        update.bind(2, row.int64(0));
        return true;
    });
}

} // namespace

bool run(Database &db, StoreUi *ui)
{
    if (!db.isOpen() || !db.tableExists(QStringLiteral("Item")))
        return true;
    const QList<StorePass::Fn> steps = {warrantyStep, SearchText::rewriteRows, trashStep, pageTypeStep};
    for (const StorePass::Fn &step : steps) {
        if (!StorePass::runInTransaction(db, ui, QStringLiteral("Update Index error:"), step, true))
            return false;
    }
    return true;
}

bool lacksTrashFlags(Database &db)
{
    if (!db.isOpen() || !db.tableExists(QStringLiteral("Item")))
        return false;
    Statement missing = db.prepare(QStringLiteral("SELECT 1 FROM Item WHERE ToDel IS NULL OR ToDel='' LIMIT 1"));
    return missing.isValid() && missing.next();
}

bool mendTrashFlags(Database &db, StoreUi *ui)
{
    if (db.isOpen() && (db.isReadOnly() || !ArchiveFiles::whyReadOnly(db.path()).isEmpty()))
        return true;
    if (!lacksTrashFlags(db))
        return true;
    return StorePass::runInTransaction(db, ui, QStringLiteral("Update Index error:"), trashStep, true);
}

} // namespace Maintenance
