#pragma once
// The company suggestion for the page of a new document, without a window:
// from the rows whose keyword lists share words with the page (stage 1)
// and the company names found in the page text (stage 2) to the candidate
// list, its ranking and the final decision (fill the company field, offer
// candidates in the suggestion popup, or leave the field to the user).
//
// The candidate list is ordered by numeric score, then kind (keyword match,
// name found, words found), then company name (letter case ignored), then
// reference; the best candidate is the last one.

#include <QList>
#include <QString>
#include <QStringList>

namespace CompanySuggestion {

enum class Kind : char {
    Fallback = ' ', // the fallback company offered alone
    Keywords = '%', // keyword share of a stored document, ref = its Item.ID
    Name = 'F',     // the company name found whole, ref = its position
    Words = 'S'     // words of the company name found, ref = lowest position
};

struct Candidate {
    int score = 0;
    Kind kind = Kind::Keywords;
    QString name; // as stored in Item.Name
    qint64 ref = 0;

    // "0085%|Name|12", "-0200F|Name|120", "0100|Name|-1".
    QString text() const;
    bool operator==(const Candidate &o) const = default;
};

// The order of the candidate list: true when a comes before b.
bool before(const Candidate &a, const Candidate &b);
void sort(QList<Candidate> &list);

// Number of pieces text falls into when cut at every occurrence of part
// (occurrences without overlap, plus one); 1 when part is empty.
int fieldCount(const QString &part, const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// ---- stage 1: keyword matches

// One row of the stored documents whose keyword list holds a page keyword,
// with the whole percentage of page keywords it holds.
struct KeywordRow {
    qint64 id = 0;
    QString name;
    int share = 0;
    bool operator==(const KeywordRow &o) const = default;
};

struct Stage1 {
    QList<Candidate> list; // sorted
    QString fallback;      // name of the best entry, "" without one
    bool decided = false;  // a clear winner: the list holds it alone
};

// The highest share that does not enter the list.
inline constexpr int kLowestShare = 12;

// Shares above 12 enter, one entry per company (its highest share, the
// first among equal ones); a share of 100 ends the reading. Decided: a
// single entry above 32, or a best entry whose three quarters exceed the
// runner-up.
Stage1 stage1(const QList<KeywordRow> &rows);

// ---- stage 2: names found in the text

struct CompanyName {
    QString stored;     // Item.Name
    QString normalised; // its plain normal form, never empty
};

// Adds the names found in the page text to the list, ranks the list by how
// often each company is proposed and makes the final choice (the list may
// shrink to its best entry; the fallback is set when it was empty).
void stage2(QList<Candidate> &list, QString &fallback, const QString &pageText, const QList<CompanyName> &names);

// ---- the decision

struct Outcome {
    enum class Kind {
        Nothing,       // no candidate: the category is emptied, the company field takes the focus
        Company,       // one company: it fills the company field
        Popup,         // several candidates: their names in the popup (none: the popup hides)
        FallbackPopup  // the fallback company alone in the popup, the company field stays empty
    };
    Kind kind = Kind::Nothing;
    QString company;       // Company: the name
    qint64 documentId = 0; // Company: the stored document that gave a keyword match, else 0
    QStringList popup;     // Popup, FallbackPopup: the rows, best first, at most 8
    QList<Candidate> candidates; // the final candidate list
};

// Steps after the stages: a single entry below 10 is dropped, an empty list
// takes the fallback, then the outcome.
Outcome decide(QList<Candidate> list, const QString &fallback);

// The whole suggestion for a page text (at most its first 16384
// characters are used): rows of stage 1 come from keywordRows (called only
// with two keywords or more), the names of stage 2 from names (called only
// when stage 1 leaves the choice open).
template <typename KeywordRows, typename Names>
Outcome suggest(const QString &pageText, const QStringList &keys, KeywordRows &&keywordRows, Names &&names)
{
    if (pageText.isEmpty())
        return decide({}, QString());
    Stage1 s1;
    if (keys.size() >= 2)
        s1 = stage1(keywordRows(keys));
    if (!s1.decided)
        stage2(s1.list, s1.fallback, pageText, names());
    return decide(s1.list, s1.fallback);
}

// The length of page text the suggestion reads.
inline constexpr int kPageChars = 16384;

} // namespace CompanySuggestion
