#pragma once
// Runs one write pass over an archive as a single transaction: on the first
// failure everything the pass wrote is rolled back and the database's own
// message (or the pass's) is told under the pass's title.

#include <QString>
#include <functional>

class Database;
class Statement;
class StoreUi;

namespace StorePass {

// A pass: does its writes, answers false on failure and may explain why.
using Fn = std::function<bool(Database &, StoreUi *, QString *)>;

bool runInTransaction(Database &db, StoreUi *ui, const QString &title, const Fn &pass, bool immediate = false);

// The end of a failing pass: the database's message into *error; false.
bool failed(Database &db, QString *error);

// A whole-table pass that rewrites rows one by one: streams the rows of
// `select`; for each, `change` binds the row's new values into `update`
// (reset for every row) and answers true, or answers false to leave the row
// as it is; false on the first failure, with the database's message in
// *error.
using RowChange = std::function<bool(const Statement &row, Statement &update)>;
bool rewriteEach(Database &db, QString *error, const QString &select, const QString &update,
                 const RowChange &change);

} // namespace StorePass
