/*
 * Reads the keyword lists once and then answers substring queries from memory. build numbers rows
 * in rowid order and distinct words as they are met, collects the words of each row, turns that
 * into the rows of each word, and last sorts the suffixes of the folded text. match goes the other
 * way: keyword, range of suffixes, words, rows, percentage. Row and word numbers are plain
 * positions in parallel vectors, which must therefore grow in step. A failed or cancelled build
 * leaves the index empty, and match then returns nothing.
 */
#include "textindex/KeywordIndex.h"

#include "app/KtModuleText.h"
#include "doclist/ListQuery.h"
#include "platform/Database.h"

#include <algorithm>
#include <limits>

namespace {

// Only A to Z change, as with SQLite's own LIKE; "Ä" stays as it is. One unit gives one unit (84
// becomes 116), so folding keeps lengths and positions.
char16_t fold(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

QString folded(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = QChar(fold(c.unicode()));
    return out;
}

// The distinct words met while building, by their exact text: an open
// hash table over one buffer, so a lookup makes no string object.
class WordTable
{
public:
    // The word's number, a new one when it was not met before.
    uint32_t id(QStringView word, bool *isNew)
    {
        // At most half of the slots are used: with 512 words in 1024 slots the next call doubles
        // the table. The test also catches the first call, when there are no slots to probe yet.
        if ((m_lengths.size() + 1) * 2 > m_slots.size())
            grow();
        size_t at = qHash(word) & (m_slots.size() - 1);
        for (;;) {
            const uint32_t slot = m_slots[at];
            if (slot == 0) {
                const uint32_t id = uint32_t(m_lengths.size());
                m_slots[at] = id + 1;
                m_starts.push_back(uint32_t(m_text.size()));
                m_lengths.push_back(uint32_t(word.size()));
                m_text.insert(m_text.end(), word.utf16(), word.utf16() + word.size());
                *isNew = true;
                return id;
            }
            if (this->word(slot - 1) == word) {
                *isNew = false;
                return slot - 1;
            }
            at = (at + 1) & (m_slots.size() - 1);
        }
    }
    // The view points into m_text and holds only until id adds a further word, which may move the
    // buffer.
    QStringView word(uint32_t id) const
    {
        return QStringView(m_text.data() + m_starts[id], qsizetype(m_lengths[id]));
    }

private:
    void grow()
    {
        // The size starts at 1024 and doubles, so it stays a power of two, as the masks with
        // size() - 1 need. The stored words all differ, so placing them anew takes no compare.
        std::vector<uint32_t> table(std::max<size_t>(1024, m_slots.size() * 2), 0);
        for (uint32_t id = 0; id < m_lengths.size(); ++id) {
            size_t at = qHash(word(id)) & (table.size() - 1);
            while (table[at] != 0)
                at = (at + 1) & (table.size() - 1);
            table[at] = id + 1;
        }
        m_slots.swap(table);
    }

    std::vector<uint32_t> m_slots; // word number + 1, 0 for a free slot
    std::vector<char16_t> m_text;
    std::vector<uint32_t> m_starts;
    std::vector<uint32_t> m_lengths;
};

} // namespace

void KeywordIndex::clear()
{
    m_text = {};
    m_wordStart = {};
    m_suffixes = {};
    m_postingStart = {};
    m_postings = {};
    m_exact.clear();
    m_rowItem = {};
    m_rowName = {};
    m_names.clear();
}

bool KeywordIndex::build(Database &db, const std::function<bool()> &cancelled)
{
    clear();
    // Read in short slices, each by a statement of its own that is reset
    // before the next: no read lock is held for the whole build, so writers
    // on other connections wait at most for one slice.
    Statement st = db.prepare(QStringLiteral(
        "SELECT DocIndex.rowid, DocIndex.ItemID, Item.Name, DocIndex.KeyWords FROM DocIndex "
        "JOIN Item ON Item.ID = DocIndex.ItemID WHERE DocIndex.rowid > ? ORDER BY DocIndex.rowid LIMIT ?"));
    if (!st.isValid())
        return false;

    QHash<QString, uint32_t> nameIds;
    WordTable words;
    // The words of each row, gathered first; the postings are laid out
    // word by word afterwards.
    std::vector<uint32_t> rowWords;
    std::vector<uint32_t> rowWordStart;
    std::vector<uint32_t> wordRows;    // rows holding each word, counted
    std::vector<uint32_t> wordLastRow; // the last row (+1) that took each word
    const qint64 slice = 256;
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        if (cancelled && cancelled()) {
            clear();
            return false;
        }
        st.reset();
        if (!st.bindAll({after, slice})) {
            clear();
            return false;
        }
        qint64 read = 0;
        while (st.next()) {
            // Counted before empty lists are skipped: the loop ends on a slice with fewer than 256
            // rows read, and leaving them out would end it early.
            ++read;
            after = st.int64(0);
            const QString list = st.text(3);
            if (list.isEmpty())
                continue; // no keyword occurs in an empty list
            const uint32_t row = uint32_t(m_rowItem.size());
            m_rowItem.push_back(st.int64(1));
            const QString name = st.text(2);
            auto n = nameIds.constFind(name);
            if (n == nameIds.constEnd()) {
                n = nameIds.insert(name, uint32_t(m_names.size()));
                m_names << name;
            }
            m_rowName.push_back(*n);
            rowWordStart.push_back(uint32_t(rowWords.size()));
            const QStringView all(list);
            qsizetype from = 0;
            while (from < all.size()) {
                qsizetype end = all.indexOf(u'|', from);
                if (end < 0)
                    end = all.size();
                const QStringView piece = all.mid(from, end - from);
                from = end + 1;
                if (piece.isEmpty())
                    continue;
                bool isNew = false;
                const uint32_t w = words.id(piece, &isNew);
                // A new word's number equals the size of m_wordStart, wordRows and wordLastRow, so
                // one push to each keeps them aligned. "Tax" and "tax" are two words with the same
                // folded text; only the first gets an entry in m_exact.
                if (isNew) {
                    m_wordStart.push_back(uint32_t(m_text.size()));
                    bool differs = false;
                    for (const QChar c : piece) {
                        const char16_t f = fold(c.unicode());
                        differs = differs || f != c.unicode();
                        m_text.push_back(f);
                    }
                    m_text.push_back(0);
                    if (differs)
                        m_exact.insert(w, piece.toString());
                    wordRows.push_back(0);
                    wordLastRow.push_back(0);
                }
                // A word repeated in a list counts once for its row. In row 0, "tax|tax" sets the
                // mark from 0 to 1 and the second "tax" is passed over; 0 itself means no row yet.
                if (wordLastRow[w] != row + 1) {
                    wordLastRow[w] = row + 1;
                    rowWords.push_back(w);
                    ++wordRows[w];
                }
            }
        }
        if (st.hasError()) {
            clear();
            return false;
        }
        if (read < slice)
            break;
    }
    st.reset();
    rowWordStart.push_back(uint32_t(rowWords.size()));

    // The counts become start positions. If row 0 holds words 0 and 1, and row 1 holds word 1, the
    // counts 1 and 2 give the starts 0, 1, 3 and the postings 0, 0, 1. Rows are filled in
    // ascending order, so each word's postings ascend too.
    m_postingStart.resize(m_wordStart.size() + 1);
    uint32_t at = 0;
    for (size_t w = 0; w < m_wordStart.size(); ++w) {
        m_postingStart[w] = at;
        at += wordRows[w];
    }
    m_postingStart.back() = at;
    m_postings.resize(at);
    std::vector<uint32_t> fill(m_postingStart.begin(), m_postingStart.end() - 1);
    for (uint32_t r = 0; r + 1 < rowWordStart.size(); ++r) {
        for (uint32_t i = rowWordStart[r]; i < rowWordStart[r + 1]; ++i)
            m_postings[fill[rowWords[i]]++] = r;
    }
    rowWords = {};
    // The last chance to stop, as the sort below does not ask.
    if (cancelled && cancelled()) {
        clear();
        return false;
    }

    m_suffixes.reserve(m_text.size() - m_wordStart.size());
    for (uint32_t p = 0; p < m_text.size(); ++p) {
        if (m_text[p] != 0)
            m_suffixes.push_back(p);
    }
    const char16_t *text = m_text.data();
    // The ending 0 sorts before every other character, so "tax" comes before "taxes". Suffixes
    // with the same beginning thus lie side by side, which the two binary searches in match rely
    // on.
    std::sort(m_suffixes.begin(), m_suffixes.end(), [text](uint32_t a, uint32_t b) {
        const char16_t *x = text + a;
        const char16_t *y = text + b;
        while (*x && *x == *y) {
            ++x;
            ++y;
        }
        return *x < *y;
    });
    return true;
}

QList<CompanySuggestion::KeywordRow> KeywordIndex::match(const QStringList &keys, int aboveShare) const
{
    QList<CompanySuggestion::KeywordRow> out;
    if (keys.isEmpty() || m_rowItem.empty())
        return out;
    const size_t rowCount = m_rowItem.size();
    std::vector<char> chosen(rowCount, 0);
    std::vector<uint32_t> lastKey(rowCount, 0);
    std::vector<uint32_t> held(rowCount, 0);
    const char16_t *text = m_text.data();

    for (qsizetype ki = 0; ki < keys.size(); ++ki) {
        const QString &key = keys.at(ki);
        if (key.isEmpty())
            continue;
        const QString f = folded(key);
        const char16_t *k = reinterpret_cast<const char16_t *>(f.utf16());
        const qsizetype len = f.size();
        // <0, 0, >0: the suffix at pos sorts before, starts with, or sorts
        // after the keyword.
        auto prefixOrder = [&](uint32_t pos) {
            for (qsizetype i = 0; i < len; ++i) {
                // For a keyword without a 0 character, the word's ending 0 stops the compare at
                // the latest, so no match runs on into the next word.
                const char16_t c = text[pos + i];
                if (c != k[i])
                    return c < k[i] ? -1 : 1;
            }
            return 0;
        };
        const auto lo = std::partition_point(m_suffixes.begin(), m_suffixes.end(),
                                             [&](uint32_t p) { return prefixOrder(p) < 0; });
        const auto hi = std::partition_point(lo, m_suffixes.end(), [&](uint32_t p) { return prefixOrder(p) == 0; });
        if (lo == hi)
            continue;
        std::vector<uint32_t> hitWords;
        hitWords.reserve(size_t(hi - lo));
        // The word of a position is the last one starting at or before it: with word starts 0 and
        // 5, position 6 gives upper bound 2 and so word 1.
        for (auto it = lo; it != hi; ++it)
            hitWords.push_back(uint32_t(std::upper_bound(m_wordStart.begin(), m_wordStart.end(), *it) - m_wordStart.begin() - 1));
        // A word can be hit at several places, as "an" is in "banana", but its rows need one pass.
        std::sort(hitWords.begin(), hitWords.end());
        hitWords.erase(std::unique(hitWords.begin(), hitWords.end()), hitWords.end());

        const uint32_t stamp = uint32_t(ki + 1);
        for (const uint32_t w : hitWords) {
            // A word without an entry in m_exact holds no A to Z, so the keyword occurs in it
            // exactly only if folding left the keyword unchanged. Otherwise the stored form
            // decides: "tax" chooses a row through "Tax" but does not count.
            bool exact = key == f;
            if (auto e = m_exact.constFind(w); e != m_exact.constEnd())
                exact = e->contains(key);
            for (uint32_t i = m_postingStart[w]; i < m_postingStart[w + 1]; ++i) {
                const uint32_t r = m_postings[i];
                chosen[r] = 1;
                // Several words of a row may hold the same keyword, as "rent|rental" does for
                // "rent"; the stamp lets it count once.
                if (exact && lastKey[r] != stamp) {
                    lastKey[r] = stamp;
                    ++held[r];
                }
            }
        }
    }
    for (size_t r = 0; r < rowCount; ++r) {
        if (!chosen[r])
            continue;
        // Divided by the number of keywords passed in, empty ones and repeats included, and
        // rounded down: 2 of 3 gives 66. A row chosen only through the other case has share 0,
        // which passes with aboveShare -1 but not with 0.
        const int share = int(qint64(held[r]) * 100 / keys.size());
        if (share > aboveShare)
            out.append({m_rowItem[r], m_names.at(m_rowName[r]), share});
    }
    return out;
}

QList<CompanySuggestion::KeywordRow> KeywordIndex::sqlRows(Database &db, const QStringList &keys)
{
    QList<CompanySuggestion::KeywordRow> out;
    if (keys.isEmpty())
        return out;
    QStringList terms;
    QVariantList values;
    for (const QString &k : keys) {
        terms << QStringLiteral("DocIndex.KeyWords LIKE ? ESCAPE '\\'");
        values << ListQuery::likePattern(k);
    }
    Statement st = db.prepare(QStringLiteral("SELECT Item.ID, Item.Name, DocIndex.KeyWords FROM Item "
                                             "JOIN DocIndex ON Item.ID = DocIndex.ItemID WHERE (%1) "
                                             "ORDER BY DocIndex.rowid")
                                  .arg(terms.join(QStringLiteral(" OR "))));
    if (!st.isValid() || !st.bindAll(values))
        return out;
    while (st.next())
        out.append({st.int64(0), st.text(1), KtModule::SubDicComp(keys, st.text(2))});
    // Rows read before the error are dropped, so a partial list is not taken for the whole one.
    if (st.hasError())
        out.clear();
    return out;
}

// An estimate made from capacities, not sizes, so room held in reserve counts too; each string
// adds a fixed amount besides its characters.
qsizetype KeywordIndex::memoryBytes() const
{
    qsizetype bytes = qsizetype(m_text.capacity() * sizeof(char16_t) + m_wordStart.capacity() * 4
                                + m_suffixes.capacity() * 4 + m_postingStart.capacity() * 4
                                + m_postings.capacity() * 4 + m_rowItem.capacity() * 8 + m_rowName.capacity() * 4);
    for (const QString &n : m_names)
        bytes += n.capacity() * 2 + 24;
    for (const QString &e : m_exact)
        bytes += e.capacity() * 2 + 40;
    return bytes;
}
