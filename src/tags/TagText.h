#pragma once
// The tags of a document as stored: one text, the tags joined by "</tags>"
// with no separator at either end (Item.Tags), and the same text in the tag
// field of the search text (Item.Search). Every reader splits with split();
// a tag the user adds or a new name of a tag goes through cleanTag() first,
// so it is never blank, never longer than 32 characters, holds no control
// character and never the separator itself. Tags already stored are written
// back whole: archives of older versions, copies and synchronised rows may
// hold longer tags, and changing other tags of a document never cuts them.
//
// Tags are compared without regard to letter case (Unicode case folding)
// and after trimming: "Tax" and " TAX" are one tag, "Tax" and "Taxes" two.

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace TagText {

inline constexpr QLatin1StringView Separator{"</tags>"};
// The longest tag, in characters (a surrogate pair is one character).
inline constexpr int MaxLength = 32;

// The tags of a tag text: split at every separator, each trimmed, blank
// fields skipped. Duplicates are kept as they stand.
QStringList split(const QString &tagText);
// The tag text of a list of tags (no cleaning).
QString join(const QStringList &tags);

// Why cleanTag() refused a text.
enum class Refusal { None, Blank, HoldsSeparator };

// A tag ready to be stored: control characters (line breaks, tabs) become
// blanks, the text is cut to MaxLength characters and trimmed. Text that
// holds the separator is refused (it would come back as several tags), and
// so is text that is blank at the end; a refused text gives the empty text
// and the reason in *why.
QString cleanTag(const QString &text, Refusal *why = nullptr);
// Control characters to blanks and the cut to MaxLength characters, without
// trimming or refusing: the text an entry field may hold while it is typed.
QString cleanEntry(const QString &text);

// Length in characters and the first n characters, never splitting a
// surrogate pair.
int length(const QString &text);
QString left(const QString &text, int characters);

// The key that compares tags: trimmed and case-folded.
QString key(const QString &tag);
bool same(const QString &a, const QString &b);

// The tag text made sound for writing: each tag trimmed, blank ones dropped,
// a tag met before (without case) dropped, so the first form of each tag
// stays. The tags are otherwise kept as they stand (never cut or cleaned):
// the caller cleans a new tag with cleanTag() before it joins the text.
QString normalise(const QString &tagText);
// The case-folded keys of the tags of a tag text.
QSet<QString> keys(const QString &tagText);
// Whether the tag text holds the tag as a whole tag.
bool holds(const QString &tagText, const QString &tag);

// The same test for one tag against many stored tag texts, read as the
// UTF-8 bytes the database holds, without building a string per text.
class Matcher
{
public:
    explicit Matcher(const QString &tag);
    bool isEmpty() const { return m_folded.empty(); }
    bool inUtf8(QByteArrayView tagText) const;

private:
    std::u32string m_folded;   // the trimmed tag, case-folded code points
};

// The tag text as it stands in the tag field of the search text: a "|"
// there would start a new field, so it becomes a blank.
QString searchField(const QString &tagText);

// The search text with its tag field (the second of the fields joined by
// "|") replaced by the tag text, the other fields kept, and the whole passed
// through the search normal form, as filing writes it.
QString rewriteSearch(const QString &search, const QString &tagText);

// The tag list of many tag texts: one entry per tag without regard to case,
// in ascending order without case. Of forms that differ only in case the
// one that sorts first with case (capitals first) names the entry.
class ListBuilder
{
public:
    void addTagText(const QString &tagText);
    // The same from the UTF-8 bytes the database holds; a field met before
    // byte for byte costs one hash lookup.
    void addUtf8(QByteArrayView tagText);
    QStringList result() const;

private:
    void addTag(const QString &tag);
    QHash<QString, QString> m_forms; // key -> chosen form
    std::deque<std::string> m_rawStore;
    std::unordered_set<std::string_view> m_rawSeen;
};

// One document's tag text before and after a write.
struct Change
{
    QString before;
    QString after;
};

// The tag list (as ListBuilder makes it) after the documents' tag texts
// changed as given, when that can be told without reading the other
// documents: the new forms join the list. goneTag (when not empty) left
// every document that held it, in every form, apart from the forms the
// changes write: it leaves the list. Nothing when a form the list names
// left a document (another document may still hold it): only a full read
// tells then.
std::optional<QStringList> listAfterChanges(const QStringList &tagList, const QList<Change> &changes,
                                            const QString &goneTag = QString());
// The same for one document whose tag text went from oldTags to newTags.
std::optional<QStringList> listAfterChange(const QStringList &tagList, const QString &oldTags,
                                           const QString &newTags);

// Whether the tag list (as ListBuilder makes it) holds the tag, without case.
bool listHolds(const QStringList &tagList, const QString &tag);

} // namespace TagText
