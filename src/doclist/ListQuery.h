#pragma once
// The statements behind the document list: which documents it lists (the
// marked source-list rows, the search words, the search scope or a given
// condition), in which order, and the document counts of the source list.
//
// Every value travels as a bound parameter: the conditions of the source
// list come as SQL with "?" plus their values, each put in parentheses; the
// search words are LIKE patterns bound with ESCAPE '\', so "%", "_" and "\"
// typed by the user match themselves. Orders come from two fixed tables (the
// default orders of the settings and the orders of the column headers), and
// every ORDER BY ends with the document ID in the order's direction, so
// documents with equal keys keep one fixed order from slice to slice.

#include "doclist/ListTypes.h"
#include "controls/SourceRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ListQuery {

// A statement and its values, in the order of its placeholders.
struct Sql
{
    QString text;
    QVariantList values;
};

// ---- orders

// The default order of the settings (DefaultSort 0 to 5, descending when
// inverse): " order by SaveDate", " order by ItemDate", " order by
// upper(Name)", " order by upper(Info)", " order by upper(Category)" or
// " order by Amount", followed by " DESC" when inverse; the empty text for
// any other value.
QString defaultSortClause(int defaultSort, bool inverse);
// The order of a column header (0 to 8): " order by Typ", " order by
// upper(Name)", … " order by ContractDate", " DESC" when descending; the
// empty text for any other column.
QString headerSortClause(int column, bool descending);

// The ORDER BY of the list: the header's order when one is chosen, else the
// default order, then the document ID in the same direction (ascending when
// neither gives an order).
QString orderBy(const ListSort &header, int defaultSort, bool inverse);

// ---- search words

// The search text in its normal form (lower case, accents folded,
// punctuation turned into blanks) split at every blank. Words that another
// word contains (and repeated words) are dropped: a document holding the
// longer word holds them too, so the list is the same.
QStringList searchWords(const QString &text);
// "%" + word + "%" with "\", "%" and "_" of the word escaped by "\".
QString likePattern(const QString &word);
// The term of one pattern: Item.Search LIKE ? ESCAPE '\' (with searchAll
// also: or one of the document's extracted texts holds it). Appends the
// pattern's values.
QString searchTerm(const QString &pattern, bool searchAll, QVariantList &values);

// ---- the list's documents

// What selects the listed documents.
struct Selection
{
    SqlFilter source;         // condition of the source-list row marked "1"
    bool sourceMarked = false;// a row is marked "1"
    bool trash = false;       // that row is the trash ("TR")
    SqlFilter date;           // condition of the first row marked "2"
    QString searchText;       // the search field's text as typed
    bool searchAll = false;   // also search the extracted texts
    SqlFilter given;          // a condition given by the caller: replaces all of the above
};

// Reads the marks of the source-list rows (first row marked "1", and the
// first row marked "2" unless the "1" row is the trash) into a selection.
Selection fromSourceRows(const QList<SourceRow> &rows, const QString &searchText, bool searchAll);

// The WHERE condition of the selection, or nothing when it selects no
// document (no row marked "1", or that row holds no condition, and no
// condition given).
std::optional<Sql> where(const Selection &selection);

// The first rows of the list (at most limit, bound as the last value), in
// list order: the columns of RowColumn, then the lengths of RowLength. The
// statement reads every selected document and sorts them: it never walks an
// index of the order (see offIndex).
std::optional<Sql> firstRowsStatement(const Selection &selection, const QString &orderBy, int limit);
// The same rows read along the index of the order (SaveDate, ItemDate; see
// StoreSchema::listIndexes), or along the table itself for the order by
// document ID alone, looking only at the first `window` documents of the
// order. When it gives limit rows they are the list's first rows;
// fewer (the selected documents are rare among the newest, or a NULL date
// comes first) say nothing, and firstRowsStatement gives them. Nothing for
// an order without an index.
std::optional<Sql> firstRowsByIndex(const Selection &selection, const QString &orderBy, int limit, int window);
// One row holding 1 when firstRowsByIndex's walk over `window` documents
// covers every document of the order: the archive holds no more than
// `window` documents and none has a NULL key (the walk's range leaves NULL
// keys out). Its rows are then the list's first rows even when fewer than
// limit. Nothing for an order firstRowsByIndex does not serve.
std::optional<Sql> firstRowsByIndexComplete(const QString &orderBy, int window);
// One row when an index of the archive leads with the first key of the
// order (firstRowsByIndex needs it: without one it reads every document
// twice), always one for the order by document ID; nothing for an order
// firstRowsByIndex does not serve.
std::optional<Sql> orderIndexStatement(const QString &orderBy);
// The IDs of all listed documents in list order, each with the lengths of
// RowLength (from column 1 on). Never walks an index of the order.
std::optional<Sql> idsStatement(const Selection &selection, const QString &orderBy);
// Every row of the list in list order, as firstRowsStatement reads them
// (the columns of RowColumn, then the lengths of RowLength), in one pass
// that never walks an index of the order: what the reader hands the window
// slice by slice.
std::optional<Sql> rowsStatement(const Selection &selection, const QString &orderBy);
// The ORDER BY with its first key written so that no index serves it (a
// unary "+"): reading every selected document and sorting them is much
// faster than a walk along an index that looks each document up in turn.
QString offIndex(const QString &orderBy);
// The lengths (in characters) of the longest company, reference, category
// and amount text (the stored number as the database writes it) of the
// listed documents, in one pass.
std::optional<Sql> lengthsStatement(const Selection &selection);

// Columns read for one row of the list, in this order.
enum RowColumn {
    ColID, ColTyp, ColName, ColInfo, ColCategory, ColItemDate, ColItemDate2, ColAmount, ColCurrency,
    ColWarranty, ColWarrantyTime, ColWRDate, ColContractTyp, ColContractDate, ColToDel, ColTags,
    RowColumnCount
};
// The text lengths that come with the first rows and with the IDs: company,
// reference, category and amount as text.
enum RowLength { LenName, LenInfo, LenCategory, LenAmount, RowLengthCount };
// The rows of a list of document IDs, bound as one JSON array text, in the
// array's order (IDs that no longer exist give no row).
QString rowsByIdsStatement();

// ---- texts not read yet

// The IDs of the documents with a page whose text is not read yet (a
// DocIndex row whose OCR is NULL; an empty text is read), each once, read
// from the index of those rows alone (StoreSchema::kNotReadIndex): the
// statement fails on an archive without it rather than pass over every
// text.
QString textNotReadStatement();

// ---- a list known to be empty

// Whether every document later selects is one earlier selects too, seen
// from the two selections alone: no given condition, the same source-list
// conditions (none of them reading the clock), the same scope of the search,
// and each word of earlier's search inside a word of later's. A word is
// matched anywhere in a text (a LIKE pattern "%word%"), so a text holding
// the longer word holds the shorter one as well; each word of earlier is so
// held by every document of later.
bool narrows(const Selection &earlier, const Selection &later);

// What the archive is when a list is read: its file, the connection that
// asks, that connection's data version (moved by every commit to the file,
// its own or another connection's, once read after it) and the setups of
// the reader's connections (ListReader::setupGeneration). A list read again
// at an equal stamp finds the same documents.
struct ArchiveStamp
{
    QString path;
    const void *connection = nullptr;
    quint64 dataVersion = 0;
    quint64 setups = 0;
    bool operator==(const ArchiveStamp &) const = default;
};

// The last selection whose whole list was found empty, with the archive's
// stamp then: a search it narrows lists nothing either at that stamp, and
// needs no read (a word typed on after its beginning found nothing does not
// pass over every extracted text again). A list without search words is
// always read.
//
// It also knows the search whose whole list is being read and has listed
// nothing yet. A search that narrows it waits for its answer instead of
// giving it up for a read of its own: typed on faster than one read takes,
// a word's beginning would otherwise never find nothing, and each key would
// pass over every text again. Once that read answers, it is remembered when
// it found nothing, and the search that waited is covered.
class NothingFound
{
public:
    void remember(const Selection &selection, const ArchiveStamp &stamp);
    // Forgets the list found empty and the read under way.
    void forget();
    bool covers(const Selection &selection, const ArchiveStamp &stamp) const;

    // A read of the whole list of a search began at stamp.
    void reading(const Selection &selection, const ArchiveStamp &stamp);
    // That read answered (foundNothing: its whole list is empty, and is
    // remembered), or was given up (false). No read is under way after it.
    void readEnded(bool foundNothing);
    // Whether a load of selection at stamp waits for the read under way:
    // it narrows that read's search (with search words of its own) on the
    // archive as it was when the read began, so that read's finding nothing
    // answers it too.
    bool awaits(const Selection &selection, const ArchiveStamp &stamp) const;

private:
    Selection m_selection;
    ArchiveStamp m_stamp;
    bool m_known = false;
    Selection m_reading;
    ArchiveStamp m_readingStamp;
    bool m_read = false;
};

// ---- source-list counts

// The condition counted for one source-list row, or nothing when the row
// has no condition (its count is left alone). Date rows ("OP", "OF") count
// only documents outside the trash. A row whose condition names a group
// column keeps the "(<rest>) AND <column>=?" form (see ListCounts).
std::optional<SqlFilter> countCondition(const SourceRow &row);
// The search condition of the counts: the whole normalised search text as
// one pattern, or nothing when every document counts (radioTotalItems 0).
std::optional<Sql> countSearch(const QString &searchText, bool searchAll, int radioTotalItems);
// One statement counting all the given conditions in one pass over the
// documents: one column per condition.
Sql countsStatement(const QList<SqlFilter> &conditions, const std::optional<Sql> &search);

} // namespace ListQuery
