#include "store/StorePass.h"

#include "platform/Database.h"
#include "store/StoreUi.h"

namespace StorePass {

bool runInTransaction(Database &db, StoreUi *ui, const QString &title, const Fn &pass, bool immediate)
{
    QString message;
    Transaction tx(db, immediate);
    if (tx.isActive() && pass(db, ui, &message) && tx.commit())
        return true;
    if (message.isEmpty())
        message = db.errorMessage();
    tx.rollback();
    if (ui)
        ui->error(title, message);
    return false;
}

} // namespace StorePass
