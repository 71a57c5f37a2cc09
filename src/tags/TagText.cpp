/*
 * Splits, cleans, compares and rejoins tag texts, and derives from them the search field and the
 * sorted tag list. String readers go through split(), while Matcher and ListBuilder::addUtf8()
 * walk raw UTF-8 with anyUtf8Field(), so both walks have to see the same fields. ListBuilder and
 * listAfterChanges() choose a tag's listed form by one rule and sort with compareTags(), the order
 * that listHolds() depends on.
 */
#include "tags/TagText.h"

#include "app/KtModuleText.h"

#include <algorithm>

namespace TagText {

namespace {

// Forms equal but for case are told apart by a second comparison with case, so the order is total:
// "Tax" comes before "tax", since T has the lower code.
int compareTags(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
}

} // namespace

QStringList split(const QString &tagText)
{
    QStringList tags;
    if (tagText.isEmpty())
        return tags;
    qsizetype from = 0;
    // The bound is inclusive so that the field after a closing separator is visited too. For
    // "a</tags>" (8 units) the first field is "a"; then from is 8, the empty field is skipped, and
    // from becomes 15, which ends the loop.
    while (from <= tagText.size()) {
        qsizetype at = tagText.indexOf(Separator, from);
        if (at < 0)
            at = tagText.size();
        const QString field = QStringView(tagText).mid(from, at - from).trimmed().toString();
        if (!field.isEmpty())
            tags << field;
        from = at + Separator.size();
    }
    return tags;
}

QString join(const QStringList &tags)
{
    return tags.join(Separator);
}

int length(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++n;
    }
    return n;
}

QString left(const QString &text, int characters)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool continues = text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate();
        // Cuts where the character after the wanted ones begins: for "abc" and 2, n is 2 at index
        // 2, giving "ab". The second half of a pair is never tested, so no pair is split.
        if (!continues && n++ == characters)
            return text.left(i);
    }
    return text;
}

namespace {

bool holdsControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString blanked(const QString &text)
{
    if (!holdsControl(text))
        return text;
    QString out = text;
    for (QChar &c : out) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return out;
}

} // namespace

QString cleanEntry(const QString &text)
{
    return left(blanked(text), MaxLength);
}

QString cleanTag(const QString &text, Refusal *why)
{
    Refusal reason = Refusal::None;
    QString out;
    // The separator is looked for before the cut, so that a long text that
    // holds it is refused as a whole instead of being stored in part.
    const QString plain = blanked(text);
    // Stricter than split(), which looks for the exact separator: "</TAGS>" is refused here
    // although split() would leave it whole.
    if (plain.contains(Separator, Qt::CaseInsensitive)) {
        reason = Refusal::HoldsSeparator;
    } else {
        // Trimming after the cut also drops a blank that the cut left at the end.
        out = left(plain, MaxLength).trimmed();
        if (out.isEmpty())
            reason = Refusal::Blank;
    }
    if (why)
        *why = reason;
    return out;
}

QString key(const QString &tag)
{
    return tag.trimmed().toCaseFolded();
}

bool same(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString normalise(const QString &tagText)
{
    QStringList kept;
    for (const QString &tag : split(tagText)) {
        // Documents hold a few tags: a plain comparison beats a hash here.
        const bool seen = std::any_of(kept.cbegin(), kept.cend(), [&](const QString &k) {
            return k.compare(tag, Qt::CaseInsensitive) == 0;
        });
        if (!seen)
            kept << tag;
    }
    return join(kept);
}

QSet<QString> keys(const QString &tagText)
{
    QSet<QString> out;
    for (const QString &tag : split(tagText))
        out.insert(key(tag));
    return out;
}

bool holds(const QString &tagText, const QString &tag)
{
    const QString wanted = tag.trimmed();
    if (wanted.isEmpty())
        return false;
    const QStringList tags = split(tagText);
    return std::any_of(tags.cbegin(), tags.cend(), [&](const QString &t) { return same(t, wanted); });
}

QString searchField(const QString &tagText)
{
    QString out = tagText;
    out.replace(QLatin1Char('|'), QLatin1Char(' '));
    return out;
}

QString rewriteSearch(const QString &search, const QString &tagText)
{
    // With "a|old|b" and the tag text "new", first is 1 and second 5; head is "a", rest keeps its
    // own bar as "|b", and the joined text is "a|new|b" before the normal form. Without a bar the
    // whole text is the head and a tag field is added behind it.
    const qsizetype first = search.indexOf(QLatin1Char('|'));
    const qsizetype second = first < 0 ? -1 : search.indexOf(QLatin1Char('|'), first + 1);
    const QStringView head = first < 0 ? QStringView(search) : QStringView(search).left(first);
    const QStringView rest = second < 0 ? QStringView() : QStringView(search).mid(second);
    QString out;
    out.reserve(search.size() + tagText.size() + 1);
    out.append(head).append(QLatin1Char('|')).append(searchField(tagText)).append(rest);
    return KtModule::SubClearString(out, false);
}

namespace {

// The next code point of UTF-8 text at *i; U+FFFD for a broken sequence.
char32_t nextCodePoint(QByteArrayView s, qsizetype *i)
{
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(s.at(k)); };
    const unsigned char c = b(*i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++*i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++*i;
        return 0xFFFD;
    }
    // The last byte needed is at *i + extra, so a sequence cut off by the end uses up the text.
    if (*i + extra >= s.size()) {
        *i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char n = b(*i + k);
        // The index stops at the offending byte, which is then read afresh as a possible start.
        // Each path moves *i on by at least one, which the callers' loops need to end.
        if ((n & 0xC0) != 0x80) {
            *i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    *i += extra + 1;
    return cp;
}

// Calls each(field) for every field of UTF-8 tag text split at the
// separator, empty fields included; stops when each answers true.
template <typename Each>
bool anyUtf8Field(QByteArrayView tagText, Each &&each)
{
    // The separator is ASCII, and no byte of a multi-byte UTF-8 sequence is, so a byte search
    // cannot match inside a character.
    const QByteArrayView sep(Separator.data(), Separator.size());
    qsizetype from = 0;
    while (from <= tagText.size()) {
        qsizetype at = tagText.indexOf(sep, from);
        if (at < 0)
            at = tagText.size();
        if (each(tagText.sliced(from, at - from)))
            return true;
        from = at + sep.size();
    }
    return false;
}

} // namespace

Matcher::Matcher(const QString &tag)
{
    const QString t = tag.trimmed();
    for (const char32_t cp : t.toUcs4())
        m_folded.push_back(QChar::toCaseFolded(cp));
}

bool Matcher::inUtf8(QByteArrayView tagText) const
{
    if (m_folded.empty())
        return false;
    return anyUtf8Field(tagText, [this](QByteArrayView field) {
        // The field's code points against the tag's, blanks at both ends
        // passed over, without building a string.
        qsizetype i = 0;
        char32_t cp = 0;
        bool more = false;
        // Leaves the first non-blank code point in cp, already consumed. A field of blanks alone
        // ends with more false and so never matches.
        while ((more = i < field.size()) && QChar::isSpace(cp = nextCodePoint(field, &i))) {
        }
        size_t k = 0;
        bool same = more;
        // The next code point is read only while the tag has more to compare, so i ends just
        // behind the match. For "Tax" against "Taxes", i is then 3 and the loop below meets "e", a
        // non-blank, and the answer is no.
        while (same && k < m_folded.size()) {
            same = QChar::toCaseFolded(cp) == m_folded[k++];
            if (same && k < m_folded.size()) {
                same = i < field.size();
                if (same)
                    cp = nextCodePoint(field, &i);
            }
        }
        while (same && i < field.size())
            same = QChar::isSpace(nextCodePoint(field, &i));
        return same;
    });
}

void ListBuilder::addTag(const QString &tag)
{
    const QString k = key(tag);
    auto found = m_forms.find(k);
    // The lowest form wins whatever the order of reading: "tax" and then "Tax" leaves "Tax".
    // Callers pass trimmed, non-blank tags.
    if (found == m_forms.end())
        m_forms.insert(k, tag);
    else if (tag.compare(found.value(), Qt::CaseSensitive) < 0)
        found.value() = tag;
}

void ListBuilder::addTagText(const QString &tagText)
{
    for (const QString &tag : split(tagText))
        addTag(tag);
}

void ListBuilder::addUtf8(QByteArrayView tagText)
{
    anyUtf8Field(tagText, [this](QByteArrayView field) {
        const std::string_view raw(field.data(), size_t(field.size()));
        if (!raw.empty() && !m_rawSeen.contains(raw)) {
            // The set holds views into the deque's strings. A deque leaves its elements in place
            // when it grows at the end; a vector could move them, and the views of short strings
            // stored inline would dangle.
            m_rawStore.emplace_back(raw);
            m_rawSeen.insert(m_rawStore.back());
            const QString tag = QString::fromUtf8(raw.data(), qsizetype(raw.size())).trimmed();
            if (!tag.isEmpty())
                addTag(tag);
        }
        return false;
    });
}

QStringList ListBuilder::result() const
{
    QStringList list;
    list.reserve(m_forms.size());
    for (auto it = m_forms.cbegin(); it != m_forms.cend(); ++it)
        list << it.value();
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return compareTags(a, b) < 0; });
    return list;
}

std::optional<QStringList> listAfterChanges(const QStringList &tagList, const QList<Change> &changes,
                                            const QString &goneTag)
{
    QHash<QString, QString> forms; // key -> the form the list names
    forms.reserve(tagList.size());
    for (const QString &tag : tagList)
        forms.insert(key(tag), tag);
    const QString goneKey = goneTag.isEmpty() ? QString() : key(goneTag);
    bool changed = false;
    // The gone tag leaves before the changes are applied, so that a rename that alters only case
    // can bring it back: "tax" is removed, its loss in a change is passed over by its key, and
    // "Tax" is inserted as new.
    if (!goneKey.isEmpty())
        changed = forms.remove(goneKey) > 0;
    for (const Change &change : changes) {
        const QStringList now = split(change.after);
        for (const QString &gone : split(change.before)) {
            if (now.contains(gone))
                continue;
            const QString k = key(gone);
            if (k == goneKey)
                continue;
            const auto named = forms.constFind(k);
            // Losing another form does not matter: when the list names "Tax" and a document drops
            // "tax", the entry stays right.
            if (named != forms.cend() && named.value() == gone)
                return std::nullopt;
        }
        for (const QString &tag : now) {
            const QString k = key(tag);
            auto found = forms.find(k);
            if (found == forms.end()) {
                forms.insert(k, tag);
                changed = true;
            } else if (tag.compare(found.value(), Qt::CaseSensitive) < 0) {
                found.value() = tag;
                changed = true;
            }
        }
    }
    if (!changed)
        return tagList;
    QStringList list = forms.values();
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return compareTags(a, b) < 0; });
    return list;
}

std::optional<QStringList> listAfterChange(const QStringList &tagList, const QString &oldTags,
                                           const QString &newTags)
{
    return listAfterChanges(tagList, {Change{oldTags, newTags}});
}

bool listHolds(const QStringList &tagList, const QString &tag)
{
    const QString wanted = tag.trimmed();
    // Comparing without case fits a list sorted without case first, and each tag has one entry
    // there, so the first entry not below the wanted tag is the only candidate.
    const auto at = std::lower_bound(tagList.cbegin(), tagList.cend(), wanted, [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return at != tagList.cend() && at->compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace TagText
