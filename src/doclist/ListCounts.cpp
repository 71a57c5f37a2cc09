/*
 * Counts the documents behind the source-list conditions in as few passes over the Item table as
 * it can. count() first gathers conditions that differ only in their last text value and counts
 * such a folder in one grouped pass. What is left goes into shared statements, then row by row
 * where a shared statement fails. Cache wraps this: plan() drops counts of another state and picks
 * the conditions still to count, and merge() joins the new counts with the known ones and stores
 * them. The group terms are shared between threads behind a mutex, and a term must be registered
 * before conditions of its column are split.
 */
#include "doclist/ListCounts.h"

#include "platform/Database.h"

#include <QDataStream>
#include <QHash>
#include <QSet>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>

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
    // The statement yields a single row, in which column i holds the count of conditions[i], so
    // the order of conditions must stay as it was passed.
    if (!st.isValid() || !st.bindAll(sql.values) || !st.next())
        return false;
    out.clear();
    for (int i = 0; i < conditions.size(); ++i)
        out << st.int64(i);
    return true;
}

// A condition "(<rest>) AND <column>=?" (or "<column>=?") split into its
// rest, with the rest's values, and the column; nothing for other forms.
struct Grouped
{
    QString rest;
    QVariantList values;
    QString column;
};

// The registered group terms; the counts may run on the list's reader
// thread while the window registers them again.
struct Terms
{
    QMutex mutex;
    QHash<QString, GroupTerm> byColumn;
};

Terms &terms()
{
    // Built on the first call, so a term can be registered from any other static initialiser
    // without depending on the order in which they run.
    static Terms registered;
    return registered;
}

std::optional<GroupTerm> termOf(const QString &column)
{
    QMutexLocker lock(&terms().mutex);
    const auto it = terms().byColumn.constFind(column);
    if (it == terms().byColumn.constEnd())
        return std::nullopt;
    // Hands out a copy, so callers can run the term's functions after the lock is released, and a
    // new registration can't change them midway.
    return *it;
}

std::optional<Grouped> grouped(const SqlFilter &c)
{
    // The last value is the one the group term binds. It must be text, because the grouped counts
    // are looked up by string.
    if (c.groupColumn.isEmpty() || c.values.isEmpty() || c.values.last().typeId() != QMetaType::QString)
        return std::nullopt;
    const QString last = groupTermOf(c.groupColumn);
    const QString joined = QStringLiteral(" AND ") + last;
    Grouped g;
    g.column = c.groupColumn;
    g.values = c.values.mid(0, c.values.size() - 1);
    if (c.sql == last)
        return g;
    if (!c.sql.endsWith(joined))
        return std::nullopt;
    // With the column Year, "(Kind=?) AND Year=?" leaves the rest "(Kind=?)" and all values but
    // the last. A condition that is the term alone returned above with an empty rest.
    g.rest = c.sql.chopped(joined.size());
    return g;
}

// The rows of one folder counted in one pass: the count of each text value
// of the column among the documents of the rest (and of the search).
// Only text values are taken: "<column>=?" with a text bound matches those.
bool runGrouped(Database &db, const Grouped &g, const std::optional<ListQuery::Sql> &search,
                QHash<QString, qint64> &out, const Trace &trace)
{
    QStringList where;
    // The values must follow the order of the placeholders: those of the rest first, then those of
    // the search.
    QVariantList values = g.values;
    if (!g.rest.isEmpty())
        where << QLatin1Char('(') + g.rest + QLatin1Char(')');
    if (search) {
        where << QLatin1Char('(') + search->text + QLatin1Char(')');
        values << search->values;
    }
    // A registered counter replaces the GROUP BY statement below. The text given to trace only
    // describes that pass, and the clause becomes "1" when nothing narrows the documents.
    if (const auto it = termOf(g.column)) {
        const QString clause = where.isEmpty() ? QStringLiteral("1") : where.join(QStringLiteral(" AND "));
        if (trace)
            trace(QStringLiteral("SELECT ") + g.column + QStringLiteral(" FROM Item WHERE ") + clause
                      + QStringLiteral(" -- counted by key"),
                  values);
        auto counted = it->count(db, clause, values);
        if (!counted)
            return false;
        out = std::move(*counted);
        return true;
    }
    where << QStringLiteral("typeof(") + g.column + QStringLiteral(")='text'");
    const QString sql = QStringLiteral("SELECT ") + g.column + QStringLiteral(", COUNT(*) FROM Item WHERE ")
                        + where.join(QStringLiteral(" AND ")) + QStringLiteral(" GROUP BY 1");
    if (trace)
        trace(sql, values);
    Statement st = db.prepare(sql);
    if (!st.isValid() || !st.bindAll(values))
        return false;
    out.clear();
    while (st.next())
        out.insert(st.text(0), st.int64(1));
    // The loop also ends when a step fails, so the error check keeps a partly read result from
    // passing as complete counts.
    return !st.hasError();
}

} // namespace

void registerGroupTerm(const QString &column, const GroupTerm &term)
{
    QMutexLocker lock(&terms().mutex);
    // Registering a column again replaces its earlier term.
    terms().byColumn.insert(column, term);
}

QString groupTermOf(const QString &column)
{
    const auto it = termOf(column);
    return it ? it->term : column + QStringLiteral("=?");
}

QList<std::optional<QString>> count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                    const std::optional<ListQuery::Sql> &search, const Trace &trace)
{
    // Rows without a condition keep the unset entry they start with, which tells them from a
    // failed count, a set but empty string.
    QList<std::optional<QString>> result(conditions.size());
    // Rows of one folder (the same rest, values and column, two or more of
    // them) are counted by one grouped pass each.
    QList<int> rows;
    // QHash has no dependable order, so this list keeps the folders in the order of their first
    // row, and the passes run in that order.
    QList<QByteArray> order;
    QHash<QByteArray, QList<int>> folders;
    QHash<QByteArray, Grouped> forms;
    for (int i = 0; i < conditions.size(); ++i) {
        if (!conditions[i])
            continue;
        if (const auto g = grouped(*conditions[i])) {
            QByteArray key;
            QDataStream out(&key, QIODevice::WriteOnly);
            // The stream writes lengths and value types too, so two different folders can't run
            // together into the same key as plainly joined text could.
            out << g->rest << g->values << g->column;
            if (!folders.contains(key)) {
                order << key;
                forms.insert(key, *g);
            }
            folders[key] << i;
        }
    }
    QSet<int> done;
    for (const QByteArray &key : order) {
        const QList<int> members = folders.value(key);
        QHash<QString, qint64> counts;
        // A folder of one row gains nothing from grouping. Skipped here, it stays out of done, as
        // does a folder whose pass failed, and both are counted with the other rows below.
        if (members.size() < 2 || !runGrouped(db, forms.value(key), search, counts, trace))
            continue;
        const auto term = termOf(forms.value(key).column);
        for (int i : members) {
            const QString value = conditions[i]->values.last().toString();
            // A value without documents has no entry in the grouped result and so counts 0. The
            // term's key function, when set, turns the value into the form the counter used.
            result[i] = QString::number(counts.value(term && term->key ? term->key(value) : value, 0));
            done.insert(i);
        }
    }
    for (int i = 0; i < conditions.size(); ++i) {
        if (conditions[i] && !done.contains(i))
            rows << i;
    }
    // With PerStatement at 100, 250 rows make three statements of 100, 100 and 50 conditions.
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
        // One rejected condition fails the whole statement, so each row of the chunk is tried
        // alone and only the failing ones end up empty.
        for (int row : chunk) {
            QList<qint64> one;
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
    const QVariant changes = db.scalar(QStringLiteral("SELECT total_changes()"));
    // In SQLite, total_changes() sees only this connection's own changes and data_version only
    // commits by others, so both are needed. Their values mean something only on the connection
    // they were read from, so take() must get the same connection as plan().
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

Cache::Plan Cache::plan(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                        const std::optional<ListQuery::Sql> &search)
{
    Plan p;
    p.state = stateKey(db, search);
    // An unreadable state is never matched, so the kept counts are dropped and every condition
    // present is counted anew.
    if (p.state.isEmpty() || p.state != m_state) {
        m_counts.clear();
        m_state = p.state;
    }
    // Only the conditions not counted yet are counted.
    p.keys.resize(conditions.size());
    // The three lists run parallel to conditions: index i means the same row in each, and merge()
    // relies on that.
    p.missing.resize(conditions.size());
    p.known.resize(conditions.size());
    for (int i = 0; i < conditions.size(); ++i) {
        if (!conditions[i])
            continue;
        p.keys[i] = conditionKey(*conditions[i]);
        if (p.state.isEmpty() || !m_counts.contains(p.keys[i])) {
            p.missing[i] = conditions[i];
            p.any = true;
        } else {
            p.known[i] = m_counts.value(p.keys[i]);
        }
    }
    return p;
}

QList<std::optional<QString>> Cache::merge(const Plan &p, const QList<std::optional<QString>> &counted, bool keep)
{
    // A plan made since with a different state has replaced m_state. Storing these counts then
    // would file them under a state they were not counted in.
    keep = keep && !p.state.isEmpty() && p.state == m_state;
    QList<std::optional<QString>> result = p.known;
    // The counted list is empty when the plan had nothing to count, hence the second bound. The
    // known counts then pass through unchanged.
    for (int i = 0; i < p.missing.size() && i < counted.size(); ++i) {
        if (!p.missing[i])
            continue;
        result[i] = counted[i];
        if (keep && counted[i])
            m_counts.insert(p.keys[i], *counted[i]);
    }
    return result;
}

QList<std::optional<QString>> Cache::take(Database &db, const Plan &p, const QList<std::optional<QString>> &counted,
                                          const std::optional<ListQuery::Sql> &search)
{
    // If the state has moved on during the counting, the counts are still returned but not stored.
    return merge(p, counted, stateKey(db, search) == p.state);
}

QList<std::optional<QString>> Cache::count(Database &db, const QList<std::optional<SqlFilter>> &conditions,
                                           const std::optional<ListQuery::Sql> &search, const Trace &trace)
{
    const Plan p = plan(db, conditions, search);
    return merge(p, p.any ? ListCounts::count(db, p.missing, search, trace) : QList<std::optional<QString>>(), true);
}

void Cache::clear()
{
    // With the state emptied, a plan still being counted no longer matches, so its take() stores
    // nothing unless a new plan has read the same state again.
    m_state.clear();
    m_counts.clear();
}

} // namespace ListCounts
