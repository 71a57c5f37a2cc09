/*
 * Counts documents for a list of optional conditions and keeps the results between calls.
 * Conditions are packed into shared statements, and a statement that fails is split into one per
 * condition. The cache sits on top: it compares a key of the archive's state and the search with
 * the last one, passes on only conditions it has no count for, and merges both sets by position.
 */
#include "mainwindow/ListCounts.h"

#include "platform/Database.h"

#include <QDataStream>
#include <QIODevice>

namespace ListCounts {

namespace {

// Runs one counting statement; false when it fails.
bool run(Database &db, const QList<SqlFilter> &conditions, const std::optional<ListQuery::Sql> &search,
         QList<qint64> &out, const Trace &trace)
{
    const ListQuery::Sql sql = ListQuery::countsStatement(conditions, search);
    if (trace)
        trace(sql.text, sql.values);
    Statement st = db.prepare(sql.text);
    if (!st.isValid() || !st.bindAll(sql.values) || !st.next())
        return false;
    out.clear();
    // Column i of the single result row belongs to condition i, so the order of the conditions
    // must survive into the statement.
    for (int i = 0; i < conditions.size(); ++i)
        out << st.int64(i);
    return true;
}

} // namespace

QList<std::optional<QString>> count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                    const std::optional<ListQuery::Sql> &search, const Trace &trace)
{
    QList<std::optional<QString>> result(conditions.size());
    QList<int> rows;
    for (int i = 0; i < conditions.size(); ++i) {
        if (conditions[i])
            rows << i;
    }
    // With 250 conditions and 100 per statement, the chunks hold 100, 100 and 50; rows maps each
    // place in a chunk back to its position in the result.
    for (int start = 0; start < rows.size(); start += PerStatement) {
        const QList<int> chunk = rows.mid(start, PerStatement);
        QList<SqlFilter> filters;
        for (int row : chunk)
            filters << *conditions[row];
        QList<qint64> counts;
        if (run(db, filters, search, counts, trace)) {
            for (int k = 0; k < chunk.size(); ++k)
                result[chunk[k]] = QString::number(counts[k]);
            continue;
        }
        for (int row : chunk) {
            QList<qint64> one;
            // A failure gives an empty string, which still counts as a value and so differs from
            // the nullopt of a row without condition.
            result[row] = run(db, {*conditions[row]}, search, one, trace) ? QString::number(one.first()) : QString();
        }
    }
    return result;
}

namespace {

// What the counts depend on but the conditions; empty when the archive's
// state cannot be read.
QByteArray stateKey(Database &db, const std::optional<ListQuery::Sql> &search)
{
    // total_changes() moves with this connection's own row changes, data_version with commits of
    // other connections; neither alone would notice both.
    const QVariant changes = db.scalar(QStringLiteral("SELECT total_changes()"));
    const QVariant version = db.scalar(QStringLiteral("PRAGMA data_version"));
    if (!changes.isValid() || !version.isValid())
        return QByteArray();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << db.path() << changes.toLongLong() << version.toLongLong() << bool(search);
    if (search)
        out << search->text << search->values;
    return key;
}

QByteArray conditionKey(const SqlFilter &c)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << c.sql << c.values;
    return key;
}

} // namespace

QList<std::optional<QString>> Cache::count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                           const std::optional<ListQuery::Sql> &search, const Trace &trace)
{
    // Taken before counting: if another connection commits in between, the next call sees a
    // different state and drops these counts.
    const QByteArray state = stateKey(db, search);
    if (state.isEmpty() || state != m_state) {
        m_counts.clear();
        m_state = state;
    }
    // Only the conditions not counted yet are counted.
    QList<QByteArray> keys(conditions.size());
    QList<std::optional<SqlFilter>> missing(conditions.size());
    bool any = false;
    for (int i = 0; i < conditions.size(); ++i) {
        if (!conditions[i])
            continue;
        keys[i] = conditionKey(*conditions[i]);
        // Equal conditions within one call are each counted, since m_counts is filled only
        // afterwards.
        if (state.isEmpty() || !m_counts.contains(keys[i])) {
            missing[i] = conditions[i];
            any = true;
        }
    }
    QList<std::optional<QString>> result(conditions.size());
    const QList<std::optional<QString>> counted =
        any ? ListCounts::count(db, missing, search, trace) : QList<std::optional<QString>>();
    for (int i = 0; i < conditions.size(); ++i) {
        if (!conditions[i])
            continue;
        if (missing[i]) {
            result[i] = counted[i];
            // An empty text from a failed count is kept too, so that condition is not tried again
            // until the state changes.
            if (!state.isEmpty() && counted[i])
                m_counts.insert(keys[i], *counted[i]);
        } else {
            result[i] = m_counts.value(keys[i]);
        }
    }
    return result;
}

void Cache::clear()
{
    m_state.clear();
    m_counts.clear();
}

} // namespace ListCounts
