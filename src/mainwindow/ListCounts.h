#pragma once
// The document counts of the source-list rows, counted together in one pass
// over the documents (one column per row), and row by row only when that
// statement fails, so that a row whose condition the database rejects gets
// an empty count while every other row keeps its own.

#include "mainwindow/ListQuery.h"

#include <QList>
#include <optional>

class Database;

namespace ListCounts {

// The count of each condition as decimal text, "" when its count failed,
// nothing for a row without condition (left as it is).
QList<std::optional<QString>> count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                    const std::optional<ListQuery::Sql> &search);

// Conditions counted by one statement at most.
inline constexpr int PerStatement = 100;

} // namespace ListCounts
