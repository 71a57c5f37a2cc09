#include "store/StorePass.h"

#include "platform/Database.h"
#include "store/StoreUi.h"

namespace StorePass {

bool inTransaction(Database &db, const std::function<bool(QString *)> &pass, QString *message, bool immediate)
{
    QString own;
    QString &text = message ? *message : own;
    Transaction tx(db, immediate);
    if (tx.isActive() && pass(&text) && tx.commit())
        return true;
    if (text.isEmpty())
        text = db.errorMessage();
    tx.rollback();
    return false;
}

bool runInTransaction(Database &db, StoreUi *ui, const QString &title, const Fn &pass, bool immediate)
{
    QString message;
    if (inTransaction(db, [&](QString *error) { return pass(db, ui, error); }, &message, immediate))
        return true;
    if (ui)
        ui->error(title, message);
    return false;
}

} // namespace StorePass
