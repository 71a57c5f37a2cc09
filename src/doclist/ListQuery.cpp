#include "doclist/ListQuery.h"
#include "doclist/ListCounts.h"

#include "app/KtModuleText.h"
#include "store/StoreSchema.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <utility>

namespace ListQuery {

namespace {

// The one table of each kind of order. Texts are those the clauses show.
const QStringList &defaultKeys()
{
    static const QStringList keys = {QStringLiteral("SaveDate"),    QStringLiteral("ItemDate"),
                                     QStringLiteral("upper(Name)"), QStringLiteral("upper(Info)"),
                                     QStringLiteral("upper(Category)"), QStringLiteral("Amount")};
    return keys;
}

const QStringList &headerKeys()
{
    static const QStringList keys = {QStringLiteral("Typ"),          QStringLiteral("upper(Name)"),
                                     QStringLiteral("upper(Info)"),  QStringLiteral("upper(Category)"),
                                     QStringLiteral("ItemDate"),     QStringLiteral("ItemDate2"),
                                     QStringLiteral("Amount"),       QStringLiteral("WRDate"),
                                     QStringLiteral("ContractDate")};
    return keys;
}

// The keys of an order that an index of the archive serves
// (StoreSchema::listIndexes).
const QStringList &indexedKeys()
{
    static const QStringList keys = {QStringLiteral("SaveDate"), QStringLiteral("ItemDate")};
    return keys;
}

QString clause(const QString &key, bool descending)
{
    return QStringLiteral(" order by ") + key + (descending ? QStringLiteral(" DESC") : QString());
}

// The key of the order by document ID alone (no default order chosen):
// the table itself keeps its rows in that order, in every archive.
const QString &idKey()
{
    static const QString key = QStringLiteral("Item.ID");
    return key;
}

// The first key of an order that is one of indexedKeys, or the ID of an
// order by the ID alone (and its direction), else the empty text.
QString indexedKey(const QString &orderBy, bool *descending)
{
    for (const bool desc : {false, true}) {
        for (const QString &k : indexedKeys()) {
            if (orderBy.startsWith(clause(k, desc) + QStringLiteral(", "))) {
                if (descending)
                    *descending = desc;
                return k;
            }
        }
        if (orderBy == clause(idKey(), desc)) {
            if (descending)
                *descending = desc;
            return idKey();
        }
    }
    return QString();
}

// Joins conditions with AND as a balanced tree, so that a search of
// thousands of words stays far below the database's limit on the depth of
// an expression.
QString andAll(const QStringList &terms, qsizetype from, qsizetype count)
{
    if (count == 1)
        return terms[from];
    const qsizetype half = count / 2;
    return QLatin1Char('(') + andAll(terms, from, half) + QStringLiteral(" AND ")
           + andAll(terms, from + half, count - half) + QLatin1Char(')');
}

QString andAll(const QStringList &terms)
{
    return terms.isEmpty() ? QString() : andAll(terms, 0, terms.size());
}

QString parenthesised(const QString &sql)
{
    return QLatin1Char('(') + sql + QLatin1Char(')');
}

const QString kRowColumns = QStringLiteral(
    "Item.ID, Typ, Name, Info, Category, ItemDate, ItemDate2, Amount, Currency, Warranty, WarrantyTime, WRDate, "
    "ContractTyp, ContractDate, ToDel, Tags");
// Text lengths as the database counts them (characters; a number as it
// writes it).
const QString kLengthColumns = QStringLiteral("LENGTH(Name), LENGTH(Info), LENGTH(Category), LENGTH(Amount)");

} // namespace

QString defaultSortClause(int defaultSort, bool inverse)
{
    if (defaultSort < 0 || defaultSort >= defaultKeys().size())
        return QString();
    return clause(defaultKeys().at(defaultSort), inverse);
}

QString headerSortClause(int column, bool descending)
{
    if (column < 0 || column >= headerKeys().size())
        return QString();
    return clause(headerKeys().at(column), descending);
}

QString orderBy(const ListSort &header, int defaultSort, bool inverse)
{
    QString key;
    bool descending = false;
    if (!header.isEmpty()) {
        key = headerKeys().at(header.column);
        descending = header.descending;
    } else if (defaultSort >= 0 && defaultSort < defaultKeys().size()) {
        key = defaultKeys().at(defaultSort);
        descending = inverse;
    }
    const QString id = descending ? QStringLiteral("Item.ID DESC") : QStringLiteral("Item.ID");
    if (key.isEmpty())
        return QStringLiteral(" order by ") + id;
    return clause(key, descending) + QStringLiteral(", ") + id;
}

QStringList searchWords(const QString &text)
{
    const QString clean = KtModule::SubClearString(text, false);
    if (clean.isEmpty())
        return {};
    QStringList words;
    QSet<QString> seen;
    for (const QString &w : clean.split(QLatin1Char(' '), Qt::KeepEmptyParts)) {
        if (!seen.contains(w)) {
            seen.insert(w);
            words << w;
        }
    }
    // A word inside a longer word adds nothing. Look at longer words first.
    QStringList byLength = words;
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QSet<QString> kept;
    QStringList longer;
    for (const QString &w : byLength) {
        const bool inside = std::any_of(longer.cbegin(), longer.cend(),
                                        [&](const QString &l) { return l.contains(w); });
        if (!inside) {
            kept.insert(w);
            longer << w;
        }
    }
    QStringList out;
    for (const QString &w : words) {
        if (kept.contains(w))
            out << w;
    }
    return out;
}

QString likePattern(const QString &word)
{
    QString escaped;
    escaped.reserve(word.size() + 8);
    for (const QChar c : word) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString searchTerm(const QString &pattern, bool searchAll, QVariantList &values)
{
    values << pattern;
    if (!searchAll)
        return QStringLiteral("(Item.Search LIKE ? ESCAPE '\\')");
    values << pattern;
    return QStringLiteral("(Item.Search LIKE ? ESCAPE '\\' OR EXISTS (SELECT 1 FROM DocIndex WHERE "
                          "DocIndex.ItemID=Item.ID AND DocIndex.OCR LIKE ? ESCAPE '\\'))");
}

Selection fromSourceRows(const QList<SourceRow> &rows, const QString &searchText, bool searchAll)
{
    Selection s;
    s.searchText = searchText;
    s.searchAll = searchAll;
    for (const SourceRow &row : rows) {
        if (row.cells[SourceRow::FilterMark] == QLatin1String("1")) {
            s.sourceMarked = true;
            s.source = row.condition();
            s.trash = row.cells[SourceRow::NodeKind] == QLatin1String("TR");
            break;
        }
    }
    if (!s.trash) {
        for (const SourceRow &row : rows) {
            if (row.cells[SourceRow::FilterMark] == QLatin1String("2")) {
                s.date = row.condition();
                break;
            }
        }
    }
    return s;
}

std::optional<Sql> where(const Selection &selection)
{
    Sql out;
    if (!selection.given.isEmpty()) {
        out.text = parenthesised(selection.given.sql);
        out.values = selection.given.values;
        return out;
    }
    if (!selection.sourceMarked || selection.source.isEmpty())
        return std::nullopt;
    QStringList terms{parenthesised(selection.source.sql)};
    out.values = selection.source.values;
    if (!selection.trash && !selection.date.isEmpty()) {
        terms << parenthesised(selection.date.sql);
        out.values << selection.date.values;
    }
    for (const QString &word : searchWords(selection.searchText))
        terms << searchTerm(likePattern(word), selection.searchAll, out.values);
    out.text = andAll(terms);
    return out;
}

QString offIndex(const QString &orderBy)
{
    for (const QString &key : indexedKeys()) {
        const QString plain = QStringLiteral(" order by ") + key;
        if (orderBy.startsWith(plain + QLatin1Char(',')) || orderBy.startsWith(plain + QLatin1Char(' ')))
            return QStringLiteral(" order by +") + orderBy.mid(qsizetype(QStringLiteral(" order by ").size()));
    }
    return orderBy;
}

std::optional<Sql> firstRowsStatement(const Selection &selection, const QString &orderBy, int limit)
{
    std::optional<Sql> rows = rowsStatement(selection, orderBy);
    if (!rows)
        return std::nullopt;
    rows->text += QStringLiteral(" LIMIT ?");
    rows->values << limit;
    return rows;
}

std::optional<Sql> firstRowsByIndex(const Selection &selection, const QString &orderBy, int limit, int window)
{
    bool descending = false;
    const QString key = indexedKey(orderBy, &descending);
    std::optional<Sql> w = where(selection);
    if (key.isEmpty() || !w || window < 1)
        return std::nullopt;
    // The window ends at the key of its last document (the last key of all
    // when the archive holds fewer): the documents up to it are one range
    // of the index, walked in list order (ties of the key in ID order, as
    // the index keeps them) until limit rows are found. NULL keys lie
    // outside any range: going down they come last anyway; going up they
    // come first, so a NULL first key gives no row.
    const QString last = QStringLiteral("COALESCE((SELECT ") + key + QStringLiteral(" FROM Item ORDER BY ") + key
                         + (descending ? QStringLiteral(" DESC") : QString())
                         + QStringLiteral(" LIMIT 1 OFFSET ?), (SELECT ") + (descending ? QStringLiteral("MIN(") : QStringLiteral("MAX("))
                         + key + QStringLiteral(") FROM Item))");
    QString range = key + (descending ? QStringLiteral(">=") : QStringLiteral("<=")) + last;
    if (!descending)
        range += QStringLiteral(" AND (SELECT ") + key + QStringLiteral(" FROM Item ORDER BY ") + key
                 + QStringLiteral(" LIMIT 1) IS NOT NULL");
    Sql out;
    out.text = QStringLiteral("SELECT ") + kRowColumns + QStringLiteral(", ") + kLengthColumns
               + QStringLiteral(" FROM Item WHERE ") + range + QStringLiteral(" AND ") + w->text + orderBy
               + QStringLiteral(" LIMIT ?");
    out.values << window - 1 << w->values << limit;
    return out;
}

std::optional<Sql> firstRowsByIndexComplete(const QString &orderBy, int window)
{
    const QString key = indexedKey(orderBy, nullptr);
    if (key.isEmpty() || window < 1)
        return std::nullopt;
    // Both look-ups stop early: at the document past the window, at the
    // first NULL key along the key's index.
    return Sql{QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM Item LIMIT 1 OFFSET ?) AND NOT EXISTS (SELECT 1 FROM "
                              "Item WHERE ")
                   + key + QStringLiteral(" IS NULL)"),
               {window}};
}

std::optional<Sql> orderIndexStatement(const QString &orderBy)
{
    const QString key = indexedKey(orderBy, nullptr);
    if (key.isEmpty())
        return std::nullopt;
    // The table's own order needs no index.
    if (key == idKey())
        return Sql{QStringLiteral("SELECT 1"), {}};
    return Sql{QStringLiteral("SELECT 1 FROM pragma_index_list('Item') AS l JOIN pragma_index_info(l.name) AS i "
                              "WHERE NOT l.partial AND i.seqno=0 AND i.name=? LIMIT 1"),
               {key}};
}

std::optional<Sql> idsStatement(const Selection &selection, const QString &orderBy)
{
    std::optional<Sql> w = where(selection);
    if (!w)
        return std::nullopt;
    w->text = QStringLiteral("SELECT Item.ID, ") + kLengthColumns + QStringLiteral(" FROM Item WHERE ") + w->text
              + offIndex(orderBy);
    return w;
}

std::optional<Sql> rowsStatement(const Selection &selection, const QString &orderBy)
{
    std::optional<Sql> w = where(selection);
    if (!w)
        return std::nullopt;
    w->text = QStringLiteral("SELECT ") + kRowColumns + QStringLiteral(", ") + kLengthColumns
              + QStringLiteral(" FROM Item WHERE ") + w->text + offIndex(orderBy);
    return w;
}

std::optional<Sql> lengthsStatement(const Selection &selection)
{
    std::optional<Sql> w = where(selection);
    if (!w)
        return std::nullopt;
    w->text = QStringLiteral("SELECT MAX(LENGTH(Name)), MAX(LENGTH(Info)), MAX(LENGTH(Category)), "
                             "MAX(LENGTH(Amount)) FROM Item WHERE ")
              + w->text;
    return w;
}

QString rowsByIdsStatement()
{
    // The array drives the loop, so the rows come in its order; each ID is
    // one look-up of the document by its key.
    return QStringLiteral("SELECT ") + kRowColumns
           + QStringLiteral(" FROM json_each(?) AS j CROSS JOIN Item ON Item.ID=j.value ORDER BY j.key");
}

namespace {

bool sameFilter(const SqlFilter &a, const SqlFilter &b)
{
    return a.sql == b.sql && a.values == b.values;
}

// A condition whose documents change with the time of day alone.
bool readsClock(const SqlFilter &f)
{
    static const QRegularExpression clock(QStringLiteral("'now'|current_(date|time|timestamp)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return f.sql.contains(clock);
}

} // namespace

bool narrows(const Selection &earlier, const Selection &later)
{
    if (!earlier.given.isEmpty() || !later.given.isEmpty())
        return false;
    if (earlier.sourceMarked != later.sourceMarked || earlier.trash != later.trash
        || earlier.searchAll != later.searchAll || !sameFilter(earlier.source, later.source)
        || !sameFilter(earlier.date, later.date) || readsClock(later.source) || readsClock(later.date))
        return false;
    const QStringList laterWords = searchWords(later.searchText);
    const QStringList earlierWords = searchWords(earlier.searchText);
    return std::all_of(earlierWords.cbegin(), earlierWords.cend(), [&](const QString &w) {
        return std::any_of(laterWords.cbegin(), laterWords.cend(), [&](const QString &l) { return l.contains(w); });
    });
}

void NothingFound::remember(const Selection &selection, const ArchiveStamp &stamp)
{
    m_selection = selection;
    m_stamp = stamp;
    m_known = true;
}

void NothingFound::forget()
{
    m_known = false;
    m_read = false;
}

bool NothingFound::covers(const Selection &selection, const ArchiveStamp &stamp) const
{
    // A list without search words reads no text: it is read as before.
    return m_known && stamp == m_stamp && !searchWords(selection.searchText).isEmpty()
           && narrows(m_selection, selection);
}

void NothingFound::reading(const Selection &selection, const ArchiveStamp &stamp)
{
    m_reading = selection;
    m_readingStamp = stamp;
    m_read = true;
}

void NothingFound::readEnded(bool foundNothing)
{
    if (std::exchange(m_read, false) && foundNothing)
        remember(m_reading, m_readingStamp);
}

bool NothingFound::awaits(const Selection &selection, const ArchiveStamp &stamp) const
{
    return m_read && stamp == m_readingStamp && !searchWords(m_reading.searchText).isEmpty()
           && !searchWords(selection.searchText).isEmpty() && narrows(m_reading, selection);
}

QString textNotReadStatement()
{
    return QStringLiteral("SELECT DISTINCT ItemID FROM DocIndex INDEXED BY ") + QLatin1String(StoreSchema::kNotReadIndex)
           + QStringLiteral(" WHERE OCR IS NULL");
}

std::optional<SqlFilter> countCondition(const SourceRow &row)
{
    SqlFilter c = row.condition();
    if (c.isEmpty())
        return std::nullopt;
    const QString kind = row.cells[SourceRow::NodeKind];
    const bool dated = kind == QLatin1String("OP") || kind == QLatin1String("OF");
    // A condition of the "<rest> AND <column>=?" form keeps that form, so that
    // the counting can take <rest> and count the folder's rows together.
    if (!c.groupColumn.isEmpty() && !c.values.isEmpty() && c.values.last().typeId() == QMetaType::QString) {
        const QString last = ListCounts::groupTermOf(c.groupColumn);
        const QString joined = QStringLiteral(" AND ") + last;
        std::optional<QString> rest;
        if (c.sql == last)
            rest = QString();
        else if (c.sql.endsWith(joined))
            rest = c.sql.chopped(joined.size());
        if (rest) {
            if (dated)
                *rest = rest->isEmpty() ? QLatin1String(StoreSchema::kNotInTrash)
                                        : StoreSchema::notInTrashAnd(parenthesised(*rest));
            c.sql = rest->isEmpty() ? last : parenthesised(*rest) + joined;
            return c;
        }
    }
    c.groupColumn.clear();
    c.sql = parenthesised(c.sql);
    if (dated)
        c.sql = StoreSchema::notInTrashAnd(c.sql);
    return c;
}

std::optional<Sql> countSearch(const QString &searchText, bool searchAll, int radioTotalItems)
{
    if (radioTotalItems == 0)
        return std::nullopt;
    Sql s;
    const QString whole = KtModule::SubClearString(searchText.trimmed(), false);
    s.text = searchTerm(likePattern(whole), searchAll, s.values);
    return s;
}

Sql countsStatement(const QList<SqlFilter> &conditions, const std::optional<Sql> &search)
{
    Sql s;
    QStringList columns;
    for (const SqlFilter &c : conditions) {
        columns << QStringLiteral("COUNT(*) FILTER (WHERE ") + c.sql + QLatin1Char(')');
        s.values << c.values;
    }
    s.text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Item");
    if (search) {
        s.text += QStringLiteral(" WHERE ") + search->text;
        s.values << search->values;
    }
    return s;
}

} // namespace ListQuery
