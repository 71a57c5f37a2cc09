#pragma once
// An in-memory substring index over the keyword lists of an archive (table
// DocIndex, column KeyWords, joined with the owning Item), for the company
// suggestion's first stage.
//
// A query gives exactly the rows of
//   SELECT Item.ID, Item.Name, DocIndex.KeyWords FROM Item
//   JOIN DocIndex ON Item.ID = DocIndex.ItemID
//   WHERE DocIndex.KeyWords LIKE '%' || ? || '%' ESCAPE '\' OR … (one term per keyword)
//   ORDER BY DocIndex.rowid
// (sqlRows runs that statement), each with the whole percentage of the
// keywords its keyword list holds (KtModule::SubDicComp). As with LIKE,
// the letters A to Z match in either case when a row is chosen; the
// percentage counts exact occurrences.
//
// A keyword without "|" occurs in a list "word|word|…" only inside one of
// its words, so the index keeps the distinct words of all lists, a suffix
// array over them (to find every word holding a keyword) and, for each
// word, the rows whose list holds it.

#include "textindex/CompanySuggestion.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class Database;

class KeywordIndex
{
public:
    // Reads the archive's keyword lists; false (and an empty index) when
    // the statement fails.
    // cancelled, asked between slices, stops the reading (false, empty).
    bool build(Database &db, const std::function<bool()> &cancelled = {});
    void clear();
    bool isEmpty() const { return m_rowItem.empty(); }

    // The stage-1 rows for the keywords, in DocIndex order; only those
    // whose share is above aboveShare (all of them with -1).
    QList<CompanySuggestion::KeywordRow> match(const QStringList &keys, int aboveShare = -1) const;

    // The same rows read by the SQL statement above (the reference the
    // index is tested against); an empty list when the statement fails.
    static QList<CompanySuggestion::KeywordRow> sqlRows(Database &db, const QStringList &keys);

    // Rows held, distinct words and the bytes the index takes.
    qsizetype rows() const { return qsizetype(m_rowItem.size()); }
    qsizetype words() const { return qsizetype(m_wordStart.size()); }
    qsizetype memoryBytes() const;

private:
    // Words hold their text folded (A-Z to a-z) in m_text, each ended by a
    // 0; m_exact keeps the stored form of the words that differ.
    std::vector<char16_t> m_text;
    std::vector<uint32_t> m_wordStart;    // by word
    std::vector<uint32_t> m_suffixes;     // positions in m_text, in suffix order
    std::vector<uint32_t> m_postingStart; // by word, into m_postings (one more at the end)
    std::vector<uint32_t> m_postings;     // row numbers, ascending per word
    QHash<uint32_t, QString> m_exact;
    std::vector<qint64> m_rowItem;        // by row: Item.ID
    std::vector<uint32_t> m_rowName;      // by row: into m_names
    QStringList m_names;
};
