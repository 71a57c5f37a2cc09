#include "app/KtModuleText.h"

#include "app/FileTypes.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

namespace KtModule {

namespace {

// The normal form is defined as a sequence of whole-text passes:
//   1. lower case;
//   2. "ae" -> "a", then "oe" -> "o", then "ue" -> "u";
//   3.-4. fold ligatures and accented letters ("ß" -> "ss");
//   5. delete "%" and "?";
//   6. ";" ":" "\" "(" ")" "[" "]" "{" "}" "*" "'" -> blank;
//   7. "," -> ".";   8. delete '"';   9. line feed, carriage return -> blank;
//  10. three passes of "two blanks -> one" (a run of n blanks ends as
//      ceil(n / 8) blanks);
//  11. strict form only: "-" "<" "/" ">" "|" -> blank (not collapsed
//      again), then delete "kmditemversion";
//  12. trim white space at both ends.
// They are done here in one pass over the text with a character table.
// Why one pass is exact:
//  - step 2 only ever deletes an "e" whose neighbour on the left in the
//    lower-cased text is "a", "o" or "u" (those letters are never deleted
//    themselves, and a removed "e" cannot create a new pair), so it depends
//    only on the previous lower-case character;
//  - steps 3 to 9 map single characters to results that no later mapping
//    step touches again (letters, blanks, ".");
//  - deleted characters join the blank runs around them, so runs are counted
//    on the output side, and strict blanks end a run without joining it;
//  - "kmditemversion" cannot overlap itself, so deleting every occurrence in
//    the finished text is the same as deleting them as they are completed,
//    provided no match reaches back into text before an earlier deletion.

enum Kind : quint8 {
    Copy,     // emit the (lower-case) character
    LetterE,  // "e": dropped after a, o, u
    Map,      // emit the folded character
    SharpS,   // emit "ss"
    Delete,   // emit nothing
    Blank,    // one blank of a collapsible run
    Strict,   // blank in the strict form, itself in the plain form
    Fallback, // lower case is several characters: go through QString
};

struct Entry {
    char16_t out = 0;  // character to emit (Copy, Map, Strict)
    Kind kind = Copy;
    bool pairStart = false; // lower case is "a", "o" or "u"
};

constexpr char16_t TableSize = 0x250; // Latin-1 and Latin Extended-A/B

struct Table {
    std::array<Entry, TableSize> e;

    static Entry classify(char16_t lower)
    {
        Entry r;
        r.out = lower;
        r.pairStart = lower == u'a' || lower == u'o' || lower == u'u';
        switch (lower) {
        case u'e': r.kind = LetterE; return r;
        case u'ß': r.kind = SharpS; return r;
        case u'%': case u'?': case u'"': r.kind = Delete; return r;
        case u' ': case u';': case u':': case u'\\': case u'(': case u')':
        case u'[': case u']': case u'{': case u'}': case u'*': case u'\'':
        case u'\n': case u'\r':
            r.kind = Blank; return r;
        case u'-': case u'<': case u'/': case u'>': case u'|':
            r.kind = Strict; return r;
        case u',': r.kind = Map; r.out = u'.'; return r;
        default: break;
        }
        static constexpr struct { const char16_t *from; char16_t to; } folds[] = {
            {u"æáàâåäã", u'a'}, {u"ç", u'c'}, {u"éèêë", u'e'}, {u"îïíì", u'i'},
            {u"ñ", u'n'}, {u"œòóöôõ", u'o'}, {u"üûúù", u'u'}, {u"ŷýÿ", u'y'},
        };
        for (const auto &f : folds) {
            for (const char16_t *p = f.from; *p; ++p) {
                if (*p == lower) {
                    r.kind = Map;
                    r.out = f.to;
                    return r;
                }
            }
        }
        return r;
    }

    Table()
    {
        for (char16_t u = 0; u < TableSize; ++u) {
            const QString lower = QString(QChar(u)).toLower();
            if (lower.size() != 1) {
                e[u].kind = Fallback;
                continue;
            }
            e[u] = classify(lower.at(0).unicode());
        }
    }
};

const Table &table()
{
    static const Table t; // built once, read-only afterwards
    return t;
}

constexpr char16_t VersionKey[] = u"kmditemversion";
constexpr qsizetype VersionKeyLen = 14;

class Normaliser {
public:
    Normaliser(QChar *out, bool strict) : d(out), begin(out), strict(strict) {}

    QChar *d;
    QChar *const begin;
    QChar *barrier = begin; // a match may not start before this point
    const bool strict;
    qsizetype pendingBlanks = 0;
    bool prevPairStart = false;
    const Table &t = table();

    void flush()
    {
        if (pendingBlanks) {
            for (qsizetype n = (pendingBlanks + 7) / 8; n > 0; --n)
                *d++ = QLatin1Char(' ');
            pendingBlanks = 0;
        }
    }

    void put(char16_t c)
    {
        flush();
        *d++ = QChar(c);
        if (c == u'n' && strict)
            checkVersionKey();
    }

    void checkVersionKey()
    {
        if (d - barrier < VersionKeyLen)
            return;
        QChar *start = d - VersionKeyLen;
        if (QStringView(start, VersionKeyLen) == QStringView(VersionKey, VersionKeyLen)) {
            d = start;
            barrier = start;
        }
    }

    // One character of the lower-cased text, given its table entry.
    void take(const Entry &en)
    {
        switch (en.kind) {
        case Copy:
        case Map:
            put(en.out);
            break;
        case LetterE:
            if (!prevPairStart)
                put(u'e');
            break;
        case SharpS:
            put(u's');
            put(u's');
            break;
        case Delete:
            break;
        case Blank:
            ++pendingBlanks;
            break;
        case Strict:
            if (strict) {
                flush();
                *d++ = QLatin1Char(' ');
            } else {
                put(en.out);
            }
            break;
        case Fallback:
            break; // never the entry of a lower-case character
        }
        prevPairStart = en.pairStart;
    }

    // A lower-case BMP character (anything outside the table passes as is).
    void takeLower(char16_t lower)
    {
        if (lower < TableSize) {
            take(t.e[lower]);
        } else {
            put(lower);
            prevPairStart = false;
        }
    }

    void run(const QChar *s, const QChar *end)
    {
        while (s < end) {
            const char16_t c = s->unicode();
            if (c < TableSize) {
                const Entry &en = t.e[c];
                if (en.kind != Fallback) {
                    take(en);
                } else {
                    const QString lower = QString(*s).toLower();
                    for (QChar l : lower)
                        takeLower(l.unicode());
                }
                ++s;
            } else if (QChar::isHighSurrogate(c) && s + 1 < end && s[1].isLowSurrogate()) {
                const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, s[1].unicode()));
                flush();
                if (QChar::requiresSurrogates(lower)) {
                    *d++ = QChar(QChar::highSurrogate(lower));
                    *d++ = QChar(QChar::lowSurrogate(lower));
                } else {
                    *d++ = QChar(char16_t(lower));
                }
                prevPairStart = false;
                s += 2;
            } else {
                // Outside Latin the lower case is always one character; it
                // may land inside the table (KELVIN SIGN -> "k").
                takeLower(QChar::isSurrogate(c) ? c : char16_t(QChar::toLower(char32_t(c))));
                ++s;
            }
        }
        // Trailing blanks are removed by the final trim anyway.
        pendingBlanks = 0;
    }
};

// Length in characters (a surrogate pair is one character).
qsizetype codePoints(QStringView s)
{
    qsizetype n = s.size();
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s.at(i).isLowSurrogate() && s.at(i - 1).isHighSurrogate())
            --n;
    }
    return n;
}

} // namespace

QString SubClearString(const QString &text, bool strict)
{
    if (text.isEmpty())
        return QString();
    // No character grows to more than two ("ß" -> "ss", "İ" -> "i̇").
    QString out;
    out.resize(text.size() * 2);
    Normaliser n(out.data(), strict);
    n.run(text.constData(), text.constData() + text.size());
    out.resize(n.d - n.begin);
    out = std::move(out).trimmed();
    // Give back the room reserved for growth when it is large.
    if (out.capacity() - out.size() > 4096)
        out.squeeze();
    return out;
}

QStringList SubKeyWordDic(const QString &text)
{
    const QString clear = SubClearString(text, true);

    // A word's sort key is its length written with at least three digits,
    // "|", then the word; keys are walked in descending text order. Words of
    // four characters or less after trimming are never taken, and repeated
    // words add nothing, so both are dropped before sorting.
    struct Word {
        QString key;
        QStringView word;
    };
    QSet<QStringView> seen;
    std::vector<Word> words;
    const QStringView all(clear);
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u' ', start);
        if (end < 0)
            end = all.size();
        const QStringView w = all.mid(start, end - start);
        start = end + 1;
        if (w.size() < 5 || seen.contains(w))
            continue;
        seen.insert(w);
        const qsizetype len = codePoints(w);
        if (codePoints(w.trimmed()) <= 4)
            continue;
        Word wd;
        wd.key = QStringLiteral("%1|").arg(len, 3, 10, QLatin1Char('0'));
        wd.key.append(w);
        wd.word = w;
        words.push_back(std::move(wd));
    }
    std::sort(words.begin(), words.end(),
              [](const Word &a, const Word &b) { return a.key > b.key; });

    QStringList keys;
    QSet<QString> inDic;
    for (const Word &w : words) {
        const QString k = w.word.trimmed().toString();
        if (!inDic.contains(k)) {
            inDic.insert(k);
            keys.append(k);
        }
        if (keys.size() > 64)
            break;
    }
    return keys;
}

QString SubKeyWordList(const QString &text)
{
    QString list;
    for (const QString &k : SubKeyWordDic(text)) {
        list += k;
        list += QLatin1Char('|');
    }
    return list;
}

QVariant SubKeyWords(const QString &text, bool asList)
{
    if (asList)
        return SubKeyWordList(text);
    return SubKeyWordDic(text);
}

int SubDicComp(const QStringList &keys, const QString &text)
{
    if (keys.isEmpty() || text.isEmpty())
        return 0;
    qsizetype found = 0;
    for (const QString &k : keys) {
        if (text.contains(k))
            ++found;
    }
    // Whole-number arithmetic: a floating-point quotient can fall just below
    // an exact percentage (29 of 50 must give 58, not 57).
    return int(found * 100 / keys.size());
}

QString SubFileType(const QByteArray &sample)
{
    return ScanType::typeOfSample(sample);
}

} // namespace KtModule
