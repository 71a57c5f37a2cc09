#pragma once
// Reading and changing the tags of stored documents. Each change runs in one
// transaction with prepared statements, compares whole tags in C++ (trimmed,
// without case) and writes only the documents whose Tags or Search change;
// the tag field of their search text is rewritten in the search normal form,
// as filing writes it. On the first failure everything is rolled back and
// the database's message is returned.

#include "tags/TagText.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

namespace TagStore {

struct Result
{
    bool ok = true;        // committed (or nothing to do)
    bool refused = false;  // the name given cannot be a tag; nothing was done
    int found = 0;         // documents concerned (selected and present, or holding the tag)
    int written = 0;       // documents whose row was rewritten
    QString error;         // the database's message when !ok
    // The tag text of each document the change went over, before and after
    // (also where it stayed), when committed: what the tag list follows
    // (TagText::listAfterChanges).
    QList<TagText::Change> changes;
};

// The tag list of the archive, trash included (see TagText::ListBuilder).
// Empty when the connection is closed or the query fails.
QStringList readTagList(Database &db);

// The tag text stored in the document; nothing when it could not be read.
std::optional<QString> tagTextOf(Database &db, qint64 id);

// The case-folded tags that any of the documents holds, read in chunks of
// bound IDs. *ok (optional) is false when a query failed.
QSet<QString> keysOf(Database &db, const QList<qint64> &ids, bool *ok = nullptr);

// Gives every listed document exactly the tags of the tag text (made sound
// with TagText::normalise first; the caller has cleaned any new tag in it).
// In every change below the document's other tags are written back whole,
// as stored: only the tag added or the new name is cleaned.
Result setTags(Database &db, const QList<qint64> &ids, const QString &tagText);
// Puts the tag in front of the tags of every listed document that does not
// hold it yet. A tag that cleanTag refuses is refused.
Result addTag(Database &db, const QList<qint64> &ids, const QString &tag);
// Renames the tag in every document that holds it; a document that then
// holds the new name twice keeps its first place. A new name that cleanTag
// refuses (blank, holding the separator) is refused.
Result renameTag(Database &db, const QString &newName, const QString &oldName);
// Removes the tag from every document that holds it.
Result deleteTag(Database &db, const QString &tag);

} // namespace TagStore
