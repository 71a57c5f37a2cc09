/*
 * Drives write passes: runInTransaction wraps a pass and reports its failure, and rewriteEach is
 * the row loop such a pass can use. rewriteEach opens no transaction itself, so undoing rows
 * already written is up to its caller.
 */
#include "store/StorePass.h"

#include "platform/Database.h"
#include "store/StoreUi.h"

namespace StorePass {

bool failed(Database &db, QString *error)
{
    if (error)
        *error = db.errorMessage();
    return false;
}

bool rewriteEach(Database &db, QString *error, const QString &select, const QString &update,
                 const RowChange &change)
{
    Statement rows = db.prepare(select);
    if (!rows.isValid())
        return failed(db, error);
    Statement writer = db.prepare(update);
    if (!writer.isValid())
        return failed(db, error);
    while (rows.next()) {
        writer.reset();
        // A value that could not be bound fails the statement (hasError).
        if (change(rows, writer) && (writer.hasError() || !writer.exec()))
            return failed(db, error);
    }
    // The loop ends on a read error as well as after the last row, so the error is asked for
    // before success is reported.
    return rows.hasError() ? failed(db, error) : true;
}

bool runInTransaction(Database &db, StoreUi *ui, const QString &title, const Fn &pass, bool immediate)
{
    QString message;
    if (Transaction::run(db, [&](QString *error) { return pass(db, ui, error); }, &message, immediate))
        return true;
    // Without a ui the failure is told by the return value alone.
    if (ui)
        ui->error(title, message);
    return false;
}

} // namespace StorePass
