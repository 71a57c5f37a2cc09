#pragma once
// The values filed before that the entry form offers while the user types:
// categories, companies, the references of one company, and tags. Each
// value once, in the order the database groups them; typed texts are
// trimmed and match anywhere, as typed ("%" and "_" literally). A failed
// statement gives an empty list.

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

namespace TypingSuggestions {

// A statement with its bound values.
struct Query
{
    QString sql;
    QVariantList values;
};
QStringList run(Database &db, const Query &query);
Query categoriesQuery(const QString &typed);
Query companiesQuery(const QString &typed);
Query referencesQuery(const QString &company, const QString &typed);

// Categories that hold the typed text.
QStringList categories(Database &db, const QString &typed);
// Companies whose name holds the typed text, or one of whose documents'
// search text holds its normal form.
QStringList companies(Database &db, const QString &typed);
// References of documents filed under exactly that company (trimmed) that
// hold the typed text, or whose search text holds its normal form.
QStringList references(Database &db, const QString &company, const QString &typed);
// The known tags that hold the typed text (letter case ignored), in their
// order, then the tags of the field that are not known yet and hold it.
QStringList tags(const QStringList &known, const QStringList &inField, const QString &typed);

} // namespace TypingSuggestions
