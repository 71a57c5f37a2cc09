#pragma once
// The document counts of the source-list rows, counted together in one pass
// over the documents (one column per row), and row by row only when that
// statement fails, so that a row whose condition the database rejects gets
// an empty count while every other row keeps its own. The rows of one
// folder that differ only in the value of a group column (a book's
// companies, references or categories, the categories, the years) are
// counted by one grouped pass instead: a book opened into hundreds of
// companies costs one pass, not hundreds of columns.

#include "doclist/ListQuery.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class Database;

namespace ListCounts {

// Sees each counting statement before it runs (text and values).
using Trace = std::function<void(const QString &sql, const QVariantList &values)>;

// The count of each condition as decimal text, "" when its count failed,
// nothing for a row without condition (left as it is).
QList<std::optional<QString>> count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                    const std::optional<ListQuery::Sql> &search, const Trace &trace = {});

// Rows of a folder whose conditions end in a term other than "<column>=?"
// (the whole-tag test of the tags) are counted together through a counter
// registered for their group column: the term as the condition writes it
// ("?" for the value), the key a value is counted under, and the pass that
// counts every key among the documents a WHERE clause selects (nothing when
// it fails). Registered once, before the counting runs.
struct GroupTerm
{
    QString term;
    std::function<QString(const QString &value)> key;
    std::function<std::optional<QHash<QString, qint64>>(Database &db, const QString &where,
                                                        const QVariantList &values)>
        count;
};
void registerGroupTerm(const QString &column, const GroupTerm &term);
// The term that ends a condition of the group column: the registered one,
// else "<column>=?".
QString groupTermOf(const QString &column);

// Conditions counted by one statement at most.
inline constexpr int PerStatement = 100;

// The counts of conditions, each given again while nothing it depends on
// has changed: the search condition and the archive (no change made
// through this connection, none committed by another). Reloads that change
// only the order, or the search text while every document counts, then
// cost no pass over the documents; rows added to the list (a folder opened)
// cost the counting of their own conditions only.
class Cache
{
public:
    QList<std::optional<QString>> count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                        const std::optional<ListQuery::Sql> &search, const Trace &trace = {});
    void clear();

    // The same in two steps, for counting on another connection: the plan
    // holds the counts kept and the conditions still to count (missing),
    // the counts of missing by ListCounts::count come back through take.
    struct Plan
    {
        QByteArray state;                          // empty: not kept
        QList<QByteArray> keys;
        QList<std::optional<SqlFilter>> missing;
        QList<std::optional<QString>> known;
        bool any = false;                          // something to count
    };
    Plan plan(Database &db, const QList<std::optional<SqlFilter>> &conditions,
              const std::optional<ListQuery::Sql> &search);
    // Every count of the plan: the known ones and the counted ones. The
    // counted ones are kept only while the archive is as the plan found it
    // (read again on db) and no other plan has begun since.
    QList<std::optional<QString>> take(Database &db, const Plan &plan, const QList<std::optional<QString>> &counted,
                                       const std::optional<ListQuery::Sql> &search);

private:
    QList<std::optional<QString>> merge(const Plan &plan, const QList<std::optional<QString>> &counted, bool keep);

    QByteArray m_state;                  // what the counts below depend on
    QHash<QByteArray, QString> m_counts; // by condition and values
};

} // namespace ListCounts
