#pragma once
// Runs one write pass over an archive as a single transaction: on the first
// failure everything the pass wrote is rolled back and the database's own
// message (or the pass's) is told under the pass's title.

#include <QString>
#include <functional>

class Database;
class StoreUi;

namespace StorePass {

// A pass: does its writes, answers false on failure and may explain why.
using Fn = std::function<bool(Database &, StoreUi *, QString *)>;

bool runInTransaction(Database &db, StoreUi *ui, const QString &title, const Fn &pass, bool immediate = false);

// The same without the report, for callers that tell the failure later or
// under a title the pass chooses: false after the rollback, with the pass's
// message (else the database's) in *message.
bool inTransaction(Database &db, const std::function<bool(QString *)> &pass, QString *message, bool immediate = false);

} // namespace StorePass
