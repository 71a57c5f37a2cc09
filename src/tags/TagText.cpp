#include "tags/TagText.h"

#include "app/KtModuleText.h"

#include <algorithm>

namespace TagText {

namespace {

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
        if (!continues && n++ == characters)
            return text.left(i);
    }
    return text;
}

QString cleanEntry(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return left(out, MaxLength);
}

QString cleanTag(const QString &text, Refusal *why)
{
    Refusal reason = Refusal::None;
    QString out;
    // The separator is looked for before the cut, so that a long text that
    // holds it is refused as a whole instead of being stored in part.
    QString blanked = text;
    for (QChar &c : blanked) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    if (blanked.contains(Separator, Qt::CaseInsensitive)) {
        reason = Refusal::HoldsSeparator;
    } else {
        out = left(blanked, MaxLength).trimmed();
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
    QSet<QString> seen;
    for (const QString &field : split(tagText)) {
        const QString tag = cleanTag(field);
        if (tag.isEmpty())
            continue;
        const QString k = key(tag);
        if (seen.contains(k))
            continue;
        seen.insert(k);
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
    const QStringList fields = search.split(QLatin1Char('|'));
    QString out = fields.value(0) + QLatin1Char('|') + searchField(tagText);
    for (qsizetype i = 2; i < fields.size(); ++i)
        out += QLatin1Char('|') + fields.at(i);
    return KtModule::SubClearString(out, false);
}

void ListBuilder::addTagText(const QString &tagText)
{
    for (const QString &tag : split(tagText)) {
        const QString k = key(tag);
        auto found = m_forms.find(k);
        if (found == m_forms.end())
            m_forms.insert(k, tag);
        else if (tag.compare(found.value(), Qt::CaseSensitive) < 0)
            found.value() = tag;
    }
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

bool listHolds(const QStringList &tagList, const QString &tag)
{
    const QString wanted = tag.trimmed();
    const auto at = std::lower_bound(tagList.cbegin(), tagList.cend(), wanted, [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return at != tagList.cend() && at->compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace TagText
