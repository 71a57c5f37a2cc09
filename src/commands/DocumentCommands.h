#pragma once
// The database side of the commands on the documents selected in the
// document list: to the trash and back, deleting for good, emptying the
// trash, moving to another book, setting or removing the category, and
// merging several documents into one; and the three things the list asks
// of each document it draws (detail text, first page's thumbnail, number
// of pages).
//
// Each command is one transaction on the open archive. Its statements are
// prepared once and run with the document ID bound; the first statement that
// fails rolls the whole command back and its message is returned, so a
// command changes every document it names or none. A document that no
// longer exists is passed over. Nothing here shows a dialog or writes the
// change stamp: the caller does both, by the outcome.

#include <QByteArray>
#include <QList>
#include <QString>

class Database;

namespace DocumentCommands {

struct Outcome
{
    bool committed = false;
    QString error;          // the database's message when not committed
};

// Sets or clears the trash mark (Item.ToDel) of the documents; nothing
// else of them changes.
Outcome setTrashed(Database &db, const QList<qint64> &ids, bool trashed);

// Deletes for good those of the documents that are in the trash: their
// extracted texts, their pages and files, then their record. A document
// outside the trash is kept as it is.
Outcome deleteForGood(Database &db, const QList<qint64> &ids);

// Deletes for good every document in the trash, with its texts and pages.
Outcome emptyTrash(Database &db);

// Files the documents in the book of that code (any code; the book table is
// not consulted). The warranty book "WA" sets the warranty flag; any other
// book clears it for documents without a warranty period (WarrantyTime 0),
// and keeps it for the others. The warranty end is never changed.
Outcome moveToBook(Database &db, const QList<qint64> &ids, const QString &code);

// Gives the documents the category as typed (the empty text removes it) and
// puts it into field 1 of each one's search text (searchWithCategory).
Outcome setCategory(Database &db, const QList<qint64> &ids, const QString &category);

// A stored search text with its first field replaced by the category, then
// normalised as a whole as at filing. The category's "|" become blanks, so
// it stays one field; a text of one field (or none) becomes the category
// alone.
QString searchWithCategory(const QString &storedSearch, const QString &category);

struct Merged : Outcome
{
    qint64 survivor = 0;    // the document the others joined; 0 when none exists
};

// Merges the documents into the first of them that still exists: the pages,
// files and extracted texts of the others become its own, the others'
// records are deleted, and its pages are numbered 1, 2, 3 … in the order
// they were stored. The survivor's own fields stay as they were.
Merged merge(Database &db, const QList<qint64> &ids);

// ---- what the list asks per document (empty answers when the archive is
// closed, the query fails or there is nothing)

// The document's free detail text.
QString detailText(Database &db, qint64 id);
// The thumbnail (JPEG bytes) of the document's first page.
QByteArray thumbnail(Database &db, qint64 id);
// The number of the document's pages and files; 0 when its first page has
// no thumbnail.
int pageCount(Database &db, qint64 id);

} // namespace DocumentCommands
