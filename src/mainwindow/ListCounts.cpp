#include "mainwindow/ListCounts.h"

#include "platform/Database.h"

namespace ListCounts {

namespace {

// Runs one counting statement; false when it fails.
bool run(Database &db, const QList<SqlFilter> &conditions, const std::optional<ListQuery::Sql> &search,
         QList<qint64> &out)
{
    const ListQuery::Sql sql = ListQuery::countsStatement(conditions, search);
    Statement st = db.prepare(sql.text);
    if (!st.isValid() || !st.bindAll(sql.values) || !st.next())
        return false;
    out.clear();
    for (int i = 0; i < conditions.size(); ++i)
        out << st.int64(i);
    return true;
}

} // namespace

QList<std::optional<QString>> count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                    const std::optional<ListQuery::Sql> &search)
{
    QList<std::optional<QString>> result(conditions.size());
    QList<int> rows;
    for (int i = 0; i < conditions.size(); ++i) {
        if (conditions[i])
            rows << i;
    }
    for (int start = 0; start < rows.size(); start += PerStatement) {
        const QList<int> chunk = rows.mid(start, PerStatement);
        QList<SqlFilter> filters;
        for (int row : chunk)
            filters << *conditions[row];
        QList<qint64> counts;
        if (run(db, filters, search, counts)) {
            for (int k = 0; k < chunk.size(); ++k)
                result[chunk[k]] = QString::number(counts[k]);
            continue;
        }
        for (int row : chunk) {
            QList<qint64> one;
            result[row] = run(db, {*conditions[row]}, search, one) ? QString::number(one.first()) : QString();
        }
    }
    return result;
}

} // namespace ListCounts
