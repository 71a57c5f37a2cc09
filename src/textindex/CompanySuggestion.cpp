/*
 * Chooses which company to propose for a page. stage1() folds keyword rows into one scored
 * candidate per company and may settle the choice alone; otherwise stage2() adds the names it
 * finds in the page text to the same list, reorders it by how often each company turns up and may
 * cut it to one entry. decide() turns the list and the fallback into an outcome. Both stages leave
 * their best candidate last and decide() reads it there, so the order of the list carries meaning.
 */
#include "textindex/CompanySuggestion.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace CompanySuggestion {

namespace {

int kindRank(Kind k)
{
    switch (k) {
    case Kind::Fallback: return 0;
    case Kind::Keywords: return 1;
    case Kind::Name: return 2;
    case Kind::Words: return 3;
    }
    return 0;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Position of part in text counted from 1, 0 when it does not occur.
qsizetype position(const QString &part, const QString &text)
{
    return text.indexOf(part) + 1;
}

} // namespace

QString Candidate::text() const
{
    QString key;
    if (kind == Kind::Fallback)
        key = QStringLiteral("0100");
    else if (score < 0)
        key = QLatin1Char('-') + QString::number(-qint64(score)).rightJustified(4, QLatin1Char('0'));
    else
        key = QString::number(score).rightJustified(4, QLatin1Char('0'));
    if (kind != Kind::Fallback)
        key += QLatin1Char(char(kind));
    return key + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(ref);
}

bool before(const Candidate &a, const Candidate &b)
{
    if (a.score != b.score)
        return a.score < b.score;
    if (a.kind != b.kind)
        return kindRank(a.kind) < kindRank(b.kind);
    if (const int c = a.name.compare(b.name, Qt::CaseInsensitive))
        return c < 0;
    if (const int c = a.name.compare(b.name))
        return c < 0;
    return a.ref < b.ref;
}

void sort(QList<Candidate> &list)
{
    std::stable_sort(list.begin(), list.end(), before);
}

int fieldCount(const QString &part, const QString &text, Qt::CaseSensitivity cs)
{
    // An empty part would be found at the same place forever, since the search moves on by its
    // length.
    if (part.isEmpty())
        return 1;
    int count = 1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(part, from, cs);
        if (at < 0)
            return count;
        ++count;
        from = at + part.size();
    }
}

Stage1 stage1(const QList<KeywordRow> &rows)
{
    Stage1 s;
    // The list holds one entry per company (names compared without case).
    QHash<QString, qsizetype> entryOf;    // by folded name
    QHash<QString, qsizetype> entryOfName; // by the name as read, saves folding it again
    for (const KeywordRow &row : rows) {
        if (row.share > kLowestShare) {
            const Candidate entry{row.share, Kind::Keywords, row.name, row.id};
            auto known = entryOfName.constFind(row.name);
            if (known == entryOfName.constEnd()) {
                const QString folded = row.name.toCaseFolded();
                auto k = entryOf.constFind(folded);
                if (k == entryOf.constEnd()) {
                    k = entryOf.insert(folded, s.list.size());
                    s.list.append(entry);
                }
                // Both maps hold positions in the list. They stay right because entries are only
                // appended or replaced in place until the sort after the loop.
                known = entryOfName.insert(row.name, *k);
                if (s.list.at(*known).score < row.share)
                    s.list[*known] = entry;
            } else if (s.list.at(*known).score < row.share) {
                s.list[*known] = entry;
            }
        }
        if (row.share == 100)
            break;
    }
    sort(s.list);
    if (!s.list.isEmpty())
        s.fallback = s.list.last().name;
    if (s.list.size() == 1) {
        s.decided = s.list.first().score > 32;
    } else if (s.list.size() >= 2) {
        const int best = s.list.last().score;
        const int runnerUp = s.list.at(s.list.size() - 2).score;
        // best × 0.75 > runner-up, in whole numbers
        if (best * 3 > runnerUp * 4) {
            // 80 against 59 decides (240 > 236), 80 against 60 does not (240 = 240).
            s.decided = true;
            s.list = {s.list.last()};
        }
    }
    return s;
}

void stage2(QList<Candidate> &list, QString &fallback, const QString &pageText, const QList<CompanyName> &names)
{
    for (const CompanyName &n : names) {
        if (n.normalised.isEmpty())
            continue;
        const qsizetype pos = position(n.normalised, pageText);
        if (pos > 0) {
            // Long names and late positions lower the score: 11 characters at position 20 give
            // 1000 - 220 = 780, at position 100 they give -100.
            const qint64 score = 1000 - qint64(n.normalised.size()) * pos;
            // Added even when stage 1 already proposed the company: the second entry then counts
            // in the ranking below.
            list.append(Candidate{int(std::max<qint64>(score, -9999999)), Kind::Name, n.stored, pos});
            continue;
        }
        const QStringList pieces = n.normalised.split(QLatin1Char(' '));
        if (pieces.size() <= 1)
            continue;
        QStringList words;
        for (const QString &p : pieces) {
            if (p.size() > 2)
                words << p;
        }
        if (words.isEmpty())
            continue;
        qsizetype lowest = 10000;
        qint64 total = 0;
        for (const QString &w : words) {
            const qsizetype p = position(w, pageText);
            if (p > 0) {
                lowest = std::min(lowest, p);
                // fieldCount() is one more than the number of finds, so a word found once adds 2.
                total += fieldCount(w, pageText);
            }
        }
        // Phrases join the first two, three and four kept words and weigh by length. For "muster
        // bau gmbh" on a page without "gmbh", "muster bau" found once adds 10 × 2 = 20 to the 2 +
        // 2 of its words, 24 in all.
        for (int k = 2; k <= std::min<qsizetype>(4, words.size()); ++k) {
            const QString phrase = words.mid(0, k).join(QLatin1Char(' '));
            const qsizetype p = position(phrase, pageText);
            if (p > 0) {
                lowest = std::min(lowest, p);
                total += qint64(phrase.size()) * fieldCount(phrase, pageText);
            }
        }
        if (total <= 10)
            continue;
        const Candidate entry{int(std::min<qint64>(total, 9999999)), Kind::Words, n.stored, lowest};
        // Unlike a name found whole, this entry merges with the company's earlier ones: it
        // replaces those with a lower score and is appended only when the company has none.
        bool known = false;
        for (Candidate &e : list) {
            if (sameName(e.name, n.stored)) {
                known = true;
                if (e.score < entry.score)
                    e = entry;
            }
        }
        if (!known)
            list.append(entry);
    }
    sort(list);

    if (list.size() < 2)
        return;
    // Ranking: how often each company is proposed, in the list's own text.
    QStringList texts;
    for (const Candidate &c : list)
        texts << c.text();
    const QString joined = texts.join(QLatin1Char('|'));
    QList<std::pair<int, Candidate>> ranked;
    // The search runs over the whole joined text, so a name also counts inside longer ones: with
    // "Bau" and "Bauhof" listed once each, "Bau" gets 3 and "Bauhof" 2.
    for (const Candidate &c : list)
        ranked.append({fieldCount(c.name, joined, Qt::CaseInsensitive), c});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return before(a.second, b.second);
    });
    list.clear();
    for (const auto &r : ranked)
        list.append(r.second);

    const Candidate best = list.last();
    const Candidate runnerUp = list.at(list.size() - 2);
    if (fallback.isEmpty())
        fallback = best.name;
    // Frequency ranks before score here, so the last entry may score lower than the one before it.
    // In that case, or on equal scores, two different companies leave the whole list open.
    if (sameName(runnerUp.name, best.name) || best.score > runnerUp.score)
        list = {best};
}

Outcome decide(QList<Candidate> list, const QString &fallback)
{
    Outcome out;
    // From the stages, shares start at 13 and word scores at 11, so only a name found whole, but
    // late in the page or very long, is dropped here.
    if (list.size() == 1 && list.first().score < 10)
        list.clear();
    if (list.isEmpty() && !fallback.isEmpty())
        list.append(Candidate{100, Kind::Fallback, fallback, -1});
    out.candidates = list;

    if (list.size() >= 2) {
        out.kind = Outcome::Kind::Popup;
        const qint64 best = list.last().score;
        QSet<QString> shown;
        int counted = 0;
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const Candidate &c = list.at(i);
            // With a negative best the last entry fails this test itself (at -200, -400 is below
            // it), so the popup can come out empty.
            if (2 * qint64(c.score) < best)
                continue; // below half the last entry's score
            const QString key = c.name.toCaseFolded();
            if (!shown.contains(key)) {
                out.popup << c.name;
                shown.insert(key);
            }
            if (++counted == 8)
                break;
        }
    } else if (list.size() == 1) {
        const Candidate &c = list.first();
        if (c.kind == Kind::Fallback) {
            out.kind = Outcome::Kind::FallbackPopup;
            out.popup = {c.name};
        } else {
            out.kind = Outcome::Kind::Company;
            out.company = c.name;
            // The reference is a document ID only for a keyword match; for names and words it is a
            // position in the text.
            out.documentId = (c.kind == Kind::Keywords && c.ref > 0) ? c.ref : 0;
        }
    }
    return out;
}

} // namespace CompanySuggestion
