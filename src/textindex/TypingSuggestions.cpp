#include "textindex/TypingSuggestions.h"

#include "app/KtModuleText.h"
#include "mainwindow/ListQuery.h"
#include "platform/Database.h"

#include <QSet>

namespace TypingSuggestions {

namespace {

QStringList firstColumn(Database &db, const QString &sql, const QVariantList &values)
{
    QStringList out;
    Statement st = db.prepare(sql);
    if (!st.isValid() || !st.bindAll(values))
        return out;
    while (st.next())
        out << st.text(0);
    if (st.hasError())
        out.clear();
    return out;
}

} // namespace

QStringList categories(Database &db, const QString &typed)
{
    return firstColumn(db,
                       QStringLiteral("SELECT Category FROM Item WHERE Category LIKE ? ESCAPE '\\' GROUP BY Category"),
                       {ListQuery::likePattern(typed.trimmed())});
}

QStringList companies(Database &db, const QString &typed)
{
    const QString t = typed.trimmed();
    return firstColumn(db,
                       QStringLiteral("SELECT Name FROM Item WHERE (Name LIKE ? ESCAPE '\\' "
                                      "OR Search LIKE ? ESCAPE '\\') GROUP BY Name"),
                       {ListQuery::likePattern(t), ListQuery::likePattern(KtModule::SubClearString(t, false))});
}

QStringList references(Database &db, const QString &company, const QString &typed)
{
    const QString t = typed.trimmed();
    return firstColumn(db,
                       QStringLiteral("SELECT Info FROM Item WHERE Name = ? AND (Info LIKE ? ESCAPE '\\' "
                                      "OR Search LIKE ? ESCAPE '\\') GROUP BY Info"),
                       {company.trimmed(), ListQuery::likePattern(t),
                        ListQuery::likePattern(KtModule::SubClearString(t, false))});
}

QStringList tags(const QStringList &known, const QStringList &inField, const QString &typed)
{
    const QString t = typed.trimmed();
    QStringList out;
    QSet<QString> knownKeys;
    for (const QString &k : known) {
        knownKeys.insert(k.toCaseFolded());
        if (t.isEmpty() || k.contains(t, Qt::CaseInsensitive))
            out << k;
    }
    for (const QString &tag : inField) {
        if (!knownKeys.contains(tag.toCaseFolded()) && (t.isEmpty() || tag.contains(t, Qt::CaseInsensitive)))
            out << tag;
    }
    return out;
}

} // namespace TypingSuggestions
