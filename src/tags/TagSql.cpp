/*
 * Gives SQLite a function that matches one whole tag in a tag text, and counts the documents of
 * the tag rows in a single pass. Both routes leave the comparing of tags to TagText; no comparison
 * rule lives here. registerFunctions sets up both, and the list's reader is handed createFunction
 * for its own connections.
 */
#include "tags/TagSql.h"

#include "doclist/ListCounts.h"
#include "doclist/ListReader.h"
#include "platform/Database.h"
#include "tags/TagText.h"

#include <sqlite3.h>

#include <optional>

namespace TagSql {

namespace {

QString textArgument(sqlite3_value *value)
{
    // The text is fetched before the byte count, since sqlite3_value_text may convert the value
    // and the count must be that of the UTF-8 form.
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (!data)
        return QString();
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

void deleteMatcher(void *matcher)
{
    delete static_cast<TagText::Matcher *>(matcher);
}

void hastag(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL gives 0, not NULL, so a negated hastag() still selects rows without tags.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The tag is the same for every row of a statement: its folded form is
    // made once and kept with the statement.
    auto *matcher = static_cast<TagText::Matcher *>(sqlite3_get_auxdata(context, 1));
    std::optional<TagText::Matcher> own;
    if (!matcher) {
        // SQLite owns the matcher from here and may free it at once, even inside this call; it is
        // therefore fetched again, and own serves for this one row when nothing was kept.
        sqlite3_set_auxdata(context, 1, new TagText::Matcher(textArgument(argv[1])), &deleteMatcher);
        matcher = static_cast<TagText::Matcher *>(sqlite3_get_auxdata(context, 1));
        if (!matcher)
            matcher = &own.emplace(textArgument(argv[1]));
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArrayView tags(text, text ? sqlite3_value_bytes(argv[0]) : 0);
    sqlite3_result_int(context, matcher->inUtf8(tags) ? 1 : 0);
}


bool createFunction(Database &db)
{
    if (!db.handle())
        return false;
    const int rc = sqlite3_create_function_v2(db.handle(), "hastag", 2,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              &hastag, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

} // namespace

bool registerFunctions(Database &db)
{
    registerTagCounting();
    return createFunction(db);
}

QString matchClause()
{
    return QStringLiteral("hastag(Tags, ?)");
}

void registerTagCounting()
{
    // The list's reader counts on connections of its own.
    ListReader::registerSetup(QStringLiteral("hastag"), &createFunction);
    ListCounts::GroupTerm term;
    term.term = matchClause();
    term.key = [](const QString &tag) { return TagText::key(tag); };
    term.count = [](Database &db, const QString &where,
                    const QVariantList &values) -> std::optional<QHash<QString, qint64>> {
        // The parentheses keep an OR inside the caller's condition from escaping the test that
        // follows.
        Statement st = db.prepare(QStringLiteral("SELECT Tags FROM Item WHERE (") + where
                                  + QStringLiteral(") AND Tags<>''"));
        if (!st.isValid() || !st.bindAll(values))
            return std::nullopt;
        // Many documents share one tag text: each text is split once.
        QHash<QByteArray, QSet<QString>> split;
        QHash<QString, qint64> counts;
        while (st.next()) {
            // A copy, because the raw bytes outlive this row as a key of split.
            const QByteArray raw = st.utf8(0).toByteArray();
            auto it = split.constFind(raw);
            if (it == split.constEnd())
                it = split.insert(raw, TagText::keys(QString::fromUtf8(raw)));
            for (const QString &key : *it)
                ++counts[key];
        }
        // next() also ends the loop on an error; the counts of a partial pass must not go out as
        // complete.
        if (st.hasError())
            return std::nullopt;
        return counts;
    };
    ListCounts::registerGroupTerm(QStringLiteral("Tags"), term);
}

} // namespace TagSql
