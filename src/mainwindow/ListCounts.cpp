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
            result[row] = run(db, {*conditions[row]}, search, one, trace) ? QString::number(one.first()) : QString();
        }
    }
    return result;
}

namespace {

// What the counts depend on; empty when the archive's state cannot be read.
QByteArray stateKey(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                    const std::optional<ListQuery::Sql> &search)
{
    const QVariant changes = db.scalar(QStringLiteral("SELECT total_changes()"));
    const QVariant version = db.scalar(QStringLiteral("PRAGMA data_version"));
    if (!changes.isValid() || !version.isValid())
        return QByteArray();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << db.path() << changes.toLongLong() << version.toLongLong() << qint32(conditions.size());
    for (const auto &c : conditions) {
        out << bool(c);
        if (c)
            out << c->sql << c->values;
    }
    out << bool(search);
    if (search)
        out << search->text << search->values;
    return key;
}

} // namespace

QList<std::optional<QString>> Cache::count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                           const std::optional<ListQuery::Sql> &search, const Trace &trace)
{
    const QByteArray key = stateKey(db, conditions, search);
    if (!key.isEmpty() && key == m_key)
        return m_counts;
    m_counts = ListCounts::count(db, conditions, search, trace);
    m_key = key;
    return m_counts;
}

void Cache::clear()
{
    m_key.clear();
    m_counts.clear();
}

} // namespace ListCounts
