/*
 * Reads the tags of the stored documents and changes them in bulk. Each change cleans its input,
 * then runs inside inTransaction, where forRowsOf (by ID) or forRowsHolding (by tag) hands rows to
 * a function that works out the new tag text, and Writer stores it. The Result is shared along
 * this path: found counts the rows visited, written the rows updated, and changes lists old and
 * new tag texts. A failing step returns false, which travels up and fails the whole transaction.
 */
#include "tags/TagStore.h"

#include "platform/Database.h"
#include "tags/TagSql.h"
#include "tags/TagText.h"

#include <functional>

namespace TagStore {

namespace {

// Bound IDs per statement: well under SQLite's limit of parameters.
constexpr qsizetype ChunkSize = 500;

QString placeholders(qsizetype n)
{
    QString s;
    s.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

// One document as read for a change.
struct Row
{
    qint64 id = 0;
    QString tags;
    QString search;
};

// Rewrites the rows that `change` gives new tags, inside the caller's
// transaction. The tag text returned is stored as it is.
class Writer
{
public:
    // One statement is prepared for all rows, so valid() must be checked before the first write.
    explicit Writer(Database &db) : m_update(db.prepare(QStringLiteral("UPDATE Item SET Tags=?, Search=? WHERE ID=?")))
    {
    }
    bool valid() const { return m_update.isValid(); }

    bool write(const Row &row, const QString &newTags, Result &result)
    {
        // Recorded before the comparison, so changes also lists rows whose text stays the same,
        // while written counts real updates only.
        result.changes << TagText::Change{row.tags, newTags};
        // Search is reworked from the new tags, so both columns are written together; a row with
        // the right tags but an outdated Search is still updated.
        const QString search = TagText::rewriteSearch(row.search, newTags);
        if (newTags == row.tags && search == row.search)
            return true;
        m_update.reset();
        if (!m_update.bind(1, newTags) || !m_update.bind(2, search) || !m_update.bind(3, row.id) || !m_update.exec())
            return false;
        ++result.written;
        return true;
    }

private:
    Statement m_update;
};

// Runs the work in one transaction; fills ok and error of the result.
Result inTransaction(Database &db, const std::function<bool(Result &)> &work)
{
    Result result;
    if (!db.isOpen()) {
        result.ok = false;
        result.error = QStringLiteral("no database is open");
        return result;
    }
    // An older error left on the connection could otherwise be reported as the cause below.
    db.clearError();
    QString message;
    result.ok = Transaction::run(db, [&](QString *) { return work(result); }, &message, true);
    if (!result.ok) {
        result.error = message.isEmpty() ? db.errorMessage() : message;
        // The work may have counted rows before it failed; since the transaction did not go
        // through, these must not be reported as changes.
        result.written = 0;
        result.changes.clear();
    }
    return result;
}

// The rows of the IDs, chunk by chunk.
bool forRowsOf(Database &db, const QList<qint64> &ids, const std::function<bool(const Row &)> &each)
{
    // 1200 IDs run as 500, 500 and 200. ORDER BY sorts within a chunk only.
    for (qsizetype from = 0; from < ids.size(); from += ChunkSize) {
        const qsizetype n = std::min(ChunkSize, ids.size() - from);
        Statement st = db.prepare(QStringLiteral("SELECT ID, Tags, Search FROM Item WHERE ID IN (%1) ORDER BY ID")
                                      .arg(placeholders(n)));
        if (!st.isValid())
            return false;
        for (qsizetype i = 0; i < n; ++i)
            st.bind(int(i + 1), ids.at(from + i));
        // Rows are changed while this statement is still being read. The writer touches Tags and
        // Search, and this query selects and sorts by ID alone; forRowsHolding filters on Tags and
        // so reads everything first.
        while (st.next()) {
            if (!each(Row{st.int64(0), st.text(1), st.text(2)}))
                return false;
        }
        if (st.hasError())
            return false;
    }
    return true;
}

// The rows that hold the tag as a whole tag.
bool forRowsHolding(Database &db, const QString &tag, const std::function<bool(const Row &)> &each)
{
    // Registering here lets the query run on any connection passed in, whether or not hastag() is
    // already there.
    if (!TagSql::registerFunctions(db))
        return false;
    Statement st = db.prepare(QStringLiteral("SELECT ID, Tags, Search FROM Item WHERE Tags<>'' AND ")
                              + TagSql::matchClause() + QStringLiteral(" ORDER BY ID"));
    if (!st.isValid() || !st.bind(1, tag))
        return false;
    // Read first, then write: the statement is done before the rows change.
    QList<Row> rows;
    while (st.next())
        rows << Row{st.int64(0), st.text(1), st.text(2)};
    if (st.hasError())
        return false;
    for (const Row &row : rows) {
        if (!each(row))
            return false;
    }
    return true;
}

// Keeps the first of each ID, in order. An ID repeated across two chunks would otherwise be
// visited and counted twice.
QList<qint64> unique(const QList<qint64> &ids)
{
    QList<qint64> out;
    QSet<qint64> seen;
    for (qint64 id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    }
    return out;
}

} // namespace

// An empty list means no tags or a failed read; the caller cannot tell them apart.
QStringList readTagList(Database &db)
{
    if (!db.isOpen())
        return {};
    Statement st = db.prepare(QStringLiteral("SELECT Tags FROM Item WHERE Tags<>''"));
    if (!st.isValid())
        return {};
    TagText::ListBuilder builder;
    while (st.next())
        builder.addUtf8(st.utf8(0));
    if (st.hasError())
        return {};
    return builder.result();
}

// An empty text is a document without tags; nullopt is an unknown ID or a failed read.
std::optional<QString> tagTextOf(Database &db, qint64 id)
{
    if (!db.isOpen())
        return std::nullopt;
    Statement st = db.prepare(QStringLiteral("SELECT Tags FROM Item WHERE ID=?"));
    if (!st.isValid() || !st.bind(1, id) || !st.next())
        return std::nullopt;
    return st.text(0);
}

QSet<QString> keysOf(Database &db, const QList<qint64> &ids, bool *ok)
{
    // The tags of many documents repeat: each distinct field is folded once.
    TagText::ListBuilder builder;
    bool fine = db.isOpen();
    const QList<qint64> wanted = unique(ids);
    for (qsizetype from = 0; fine && from < wanted.size(); from += ChunkSize) {
        const qsizetype n = std::min(ChunkSize, wanted.size() - from);
        Statement st = db.prepare(
            QStringLiteral("SELECT Tags FROM Item WHERE Tags<>'' AND ID IN (%1)").arg(placeholders(n)));
        if (!st.isValid()) {
            fine = false;
            break;
        }
        for (qsizetype i = 0; i < n; ++i)
            st.bind(int(i + 1), wanted.at(from + i));
        while (st.next())
            builder.addUtf8(st.utf8(0));
        fine = !st.hasError();
    }
    // On failure the keys may cover only the rows read so far, so a caller that needs them all has
    // to look at ok.
    if (ok)
        *ok = fine;
    QSet<QString> keys;
    for (const QString &tag : builder.result())
        keys.insert(TagText::key(tag));
    return keys;
}

Result setTags(Database &db, const QList<qint64> &ids, const QString &tagText)
{
    // Normalised once, ahead of the transaction, so every document gets the same text.
    const QString tags = TagText::normalise(tagText);
    return inTransaction(db, [&](Result &result) {
        Writer writer(db);
        return writer.valid() && forRowsOf(db, unique(ids), [&](const Row &row) {
                   ++result.found;
                   return writer.write(row, tags, result);
               });
    });
}

Result addTag(Database &db, const QList<qint64> &ids, const QString &tag)
{
    const QString clean = TagText::cleanTag(tag);
    // Refused before a transaction starts, so the flag tells an unusable tag from a database
    // failure.
    if (clean.isEmpty()) {
        Result refused;
        refused.refused = true;
        return refused;
    }
    return inTransaction(db, [&](Result &result) {
        Writer writer(db);
        return writer.valid() && forRowsOf(db, unique(ids), [&](const Row &row) {
                   ++result.found;
                   // A document that already holds the tag counts as found but is not listed in
                   // changes.
                   if (TagText::holds(row.tags, clean))
                       return true;
                   return writer.write(row, TagText::normalise(clean + TagText::Separator + row.tags), result);
               });
    });
}

Result renameTag(Database &db, const QString &newName, const QString &oldName)
{
    const QString old = oldName.trimmed();
    // Only a new name is cleaned: the tag's own name given back (a long tag
    // of an older archive edited without change) stays whole.
    const QString name = newName.trimmed() == old ? old : TagText::cleanTag(newName);
    if (name.isEmpty() || old.isEmpty()) {
        Result refused;
        refused.refused = true;
        return refused;
    }
    return inTransaction(db, [&](Result &result) {
        Writer writer(db);
        return writer.valid() && forRowsHolding(db, old, [&](const Row &row) {
                   ++result.found;
                   QStringList tags = TagText::split(row.tags);
                   for (QString &t : tags) {
                       // same() ignores case, so "work" and "Work" both become the new name. If
                       // the document held the new name already, it now stands twice until
                       // normalise drops the repeat.
                       if (TagText::same(t, old))
                           t = name;
                   }
                   return writer.write(row, TagText::normalise(TagText::join(tags)), result);
               });
    });
}

Result deleteTag(Database &db, const QString &tag)
{
    const QString gone = tag.trimmed();
    if (gone.isEmpty()) {
        Result refused;
        refused.refused = true;
        return refused;
    }
    return inTransaction(db, [&](Result &result) {
        Writer writer(db);
        return writer.valid() && forRowsHolding(db, gone, [&](const Row &row) {
                   ++result.found;
                   QStringList kept;
                   for (const QString &t : TagText::split(row.tags)) {
                       // Comparing with same() drops each case variant of the tag in one go.
                       if (!TagText::same(t, gone))
                           kept << t;
                   }
                   return writer.write(row, TagText::normalise(TagText::join(kept)), result);
               });
    });
}

} // namespace TagStore
