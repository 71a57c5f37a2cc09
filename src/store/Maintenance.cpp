#include "store/Maintenance.h"

#include "store/StorePass.h"

#include "app/KtModuleText.h"
#include "platform/Database.h"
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

bool failWith(Database &db, QString *error)
{
    if (error)
        *error = db.errorMessage();
    return false;
}

bool warrantyStep(Database &db, StoreUi *ui, QString *error)
{
    Statement rows = db.prepare(QStringLiteral("SELECT rowid, ItemDate, WarrantyTime, WRDate FROM Item where Warranty"));
    Statement update = db.prepare(QStringLiteral("UPDATE Item SET WRDate=? WHERE rowid=?"));
    if (!rows.isValid() || !update.isValid())
        return failWith(db, error);
    PassYield yield(ui);
    while (rows.next()) {
        const QDate date = SearchText::storedDate(rows.text(1));
        if (date.isValid()) {
            const QString end = warrantyEnd(date, rows.integer(2)).toString(QStringLiteral("yyyy-MM-dd"));
            if (rows.isNull(3) || rows.text(3) != end) {
                update.reset();
                if (!update.bind(1, end) || !update.bind(2, rows.int64(0)) || !update.exec())
                    return failWith(db, error);
            }
        }
        yield();
    }
    return rows.hasError() ? failWith(db, error) : true;
}

bool trashStep(Database &db, StoreUi *, QString *error)
{
    // Only the rows without a flag are written.
    return db.exec(QStringLiteral("UPDATE Item SET ToDel=0 WHERE ToDel IS NULL OR ToDel=''")) || failWith(db, error);
}

bool pageTypeStep(Database &db, StoreUi *ui, QString *error)
{
    // Only the first 25 bytes of each file are read.
    Statement rows = db.prepare(QStringLiteral("SELECT rowid, substr(Image,1,25) FROM Scan where Typ=''"));
    Statement update = db.prepare(QStringLiteral("UPDATE Scan SET Typ=? WHERE rowid=?"));
    if (!rows.isValid() || !update.isValid())
        return failWith(db, error);
    PassYield yield(ui);
    while (rows.next()) {
        update.reset();
        if (!update.bind(1, fileType(rows.blob(1))) || !update.bind(2, rows.int64(0)) || !update.exec())
            return failWith(db, error);
        yield();
    }
    return rows.hasError() ? failWith(db, error) : true;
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

} // namespace Maintenance
