/*
 * Finds the values offered while the user types. For database fields, building a statement is kept
 * apart from running it, so the caller can take the texts from the form first and run the query
 * later on another connection. Tags need no statement: they are filtered from lists in memory.
 */
#include "textindex/TypingSuggestions.h"

#include "app/KtModuleText.h"
#include "doclist/ListQuery.h"
#include "platform/Database.h"

#include <QSet>

namespace TypingSuggestions {

QStringList run(Database &db, const Query &query)
{
    QStringList out;
    Statement st = db.prepare(query.sql);
    if (!st.isValid() || !st.bindAll(query.values))
        return out;
    while (st.next())
        out << st.text(0);
    // An error midway drops the rows already read, so a partial list is not offered as if it were
    // complete.
    if (st.hasError())
        out.clear();
    return out;
}

Query categoriesQuery(const QString &typed)
{
    return {QStringLiteral("SELECT Category FROM Item WHERE Category LIKE ? ESCAPE '\\' GROUP BY Category"),
            {ListQuery::likePattern(typed.trimmed())}};
}

Query companiesQuery(const QString &typed)
{
    const QString t = typed.trimmed();
    return {QStringLiteral("SELECT Name FROM Item WHERE (Name LIKE ? ESCAPE '\\' "
                           "OR Search LIKE ? ESCAPE '\\') GROUP BY Name"),
            {ListQuery::likePattern(t), ListQuery::likePattern(KtModule::SubClearString(t, false))}};
}

Query referencesQuery(const QString &company, const QString &typed)
{
    const QString t = typed.trimmed();
    // The values are bound by position: the company first, then the pattern for Info, then the one
    // for Search.
    return {QStringLiteral("SELECT Info FROM Item WHERE Name = ? AND (Info LIKE ? ESCAPE '\\' "
                           "OR Search LIKE ? ESCAPE '\\') GROUP BY Info"),
            {company.trimmed(), ListQuery::likePattern(t), ListQuery::likePattern(KtModule::SubClearString(t, false))}};
}

QStringList categories(Database &db, const QString &typed)
{
    return run(db, categoriesQuery(typed));
}

QStringList companies(Database &db, const QString &typed)
{
    return run(db, companiesQuery(typed));
}

QStringList references(Database &db, const QString &company, const QString &typed)
{
    return run(db, referencesQuery(company, typed));
}

QStringList tags(const QStringList &known, const QStringList &inField, const QString &typed)
{
    const QString t = typed.trimmed();
    QStringList out;
    QSet<QString> knownKeys;
    for (const QString &k : known) {
        // Entered before the filter, so a known tag that does not match still counts as known
        // below.
        knownKeys.insert(k.toCaseFolded());
        if (t.isEmpty() || k.contains(t, Qt::CaseInsensitive))
            out << k;
    }
    for (const QString &tag : inField) {
        // With Home and Tax known, tax and Garden in the field and "a" typed, the result is Tax,
        // Garden: tax is already known under its folded key.
        if (!knownKeys.contains(tag.toCaseFolded()) && (t.isEmpty() || tag.contains(t, Qt::CaseInsensitive)))
            out << tag;
    }
    return out;
}

} // namespace TypingSuggestions
