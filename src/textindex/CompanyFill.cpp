/*
 * Looks up what earlier documents of a company carry, as values for filling in another one; it
 * only reads the Item table. The searches by company share companyCondition(), which picks the
 * newest match, and latest() chains them: the reference it settles on narrows the search for book
 * and group. A query that fails gives the same empty result as one that finds nothing.
 */
#include "textindex/CompanyFill.h"

#include "doclist/ListQuery.h"
#include "platform/Database.h"

namespace CompanyFill {

namespace {

// The company's documents (narrowed by reference), most recent first.
QString companyCondition(const QString &company, const QString &reference, QVariantList &values)
{
    // Values are appended in the order of the question marks in the text; a new condition must
    // keep both in step.
    values << ListQuery::likePattern(company.trimmed());
    QString where = QStringLiteral("Name LIKE ? ESCAPE '\\'");
    if (!reference.trimmed().isEmpty()) {
        where += QStringLiteral(" AND Info LIKE ? ESCAPE '\\'");
        values << ListQuery::likePattern(reference.trimmed());
    }
    // The ID settles equal dates: of documents 7 and 9 saved at the same time, 9 is taken.
    return where + QStringLiteral(" ORDER BY SaveDate DESC, ID DESC LIMIT 1");
}

} // namespace

QStringList splitTags(const QString &stored)
{
    // Without this test split() would turn an empty text into a list holding one empty tag.
    if (stored.isEmpty())
        return {};
    return stored.split(QStringLiteral("</tags>"));
}

std::optional<Document> document(Database &db, qint64 id)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT Typ, Info, Category, Tags, Warranty, WarrantyTime FROM Item WHERE ID = ?"));
    // Binding counts from 1, columns from 0. A row without a book counts as not found.
    if (!st.isValid() || !st.bind(1, id) || !st.next() || st.text(0).isEmpty())
        return std::nullopt;
    Document d;
    d.book = st.text(0);
    d.reference = st.text(1);
    d.category = st.text(2);
    d.tags = splitTags(st.text(3));
    d.warranty = st.boolean(4);
    d.warrantyMonths = st.integer(5);
    return d;
}

QString latestReference(Database &db, const QString &company)
{
    QVariantList values;
    const QString where = companyCondition(company, QString(), values);
    Statement st = db.prepare(QStringLiteral("SELECT Info FROM Item WHERE ") + where);
    // Only the newest document is asked: if its reference is empty, so is the result, even if
    // older ones have one.
    if (!st.isValid() || !st.bindAll(values) || !st.next())
        return QString();
    return st.text(0);
}

QString latestBook(Database &db, const QString &company, const QString &reference)
{
    QVariantList values;
    const QString where = companyCondition(company, reference, values);
    Statement st = db.prepare(QStringLiteral("SELECT Typ FROM Item WHERE ") + where);
    if (!st.isValid() || !st.bindAll(values) || !st.next())
        return QString();
    return st.text(0);
}

std::optional<Group> latestGroup(Database &db, const QString &company, const QString &reference)
{
    QVariantList values;
    const QString where = companyCondition(company, reference, values);
    Statement st = db.prepare(QStringLiteral("SELECT Category, Tags, Warranty, WarrantyTime FROM Item WHERE ") + where);
    // An empty category means no group, whatever tags or warranty the row holds.
    if (!st.isValid() || !st.bindAll(values) || !st.next() || st.text(0).isEmpty())
        return std::nullopt;
    Group g;
    g.category = st.text(0);
    g.tags = splitTags(st.text(1));
    g.warranty = st.boolean(2);
    g.warrantyMonths = st.integer(3);
    return g;
}

Latest latest(Database &db, const QString &company, const QString &reference)
{
    Latest l;
    // Must come first, as both searches below use it. A given reference is returned untrimmed; if
    // none is found either, they go by company alone.
    l.reference = reference.trimmed().isEmpty() ? latestReference(db, company) : reference;
    l.book = latestBook(db, company, l.reference);
    l.group = latestGroup(db, company, l.reference);
    return l;
}

} // namespace CompanyFill
