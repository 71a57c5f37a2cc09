#pragma once
// The layout of an archive file: the statements that create its tables and
// indexes, the schema version of a new file, and the test that tells an
// archive from any other SQLite file.

#include <QString>
#include <QStringList>

class Database;

namespace StoreSchema {

// Schema version written into a new file.
inline constexpr const char *kCurrentVersion = "5.4.0";
// File name extension of archive files.
inline constexpr const char *kExtension = ".vellumrydb";

// The six statements of a new file, in the order they run.
const QStringList &createStatements();

QString createItem();
QString createScan();
QString createDocIndex();
QString createConfig();
QString createScanIndex();
QString createDocIndexIndex();

// The indexes that serve the document list: its first rows in its date
// orders (ListQuery::firstRowsByIndex): SaveDate (the default order) and
// ItemDate; and the documents whose text is not read yet (DocIndex rows
// whose OCR is NULL, kNotReadIndex), an index of those rows alone, so that
// the list finds them without passing over the texts. A new file gets them
// with its tables; an older archive when it is opened for writing
// (ensureListIndexes). Indexes only: the tables stay those every reader of
// the file knows.
const QStringList &listIndexes();
// The name of the index of the DocIndex rows not read yet.
inline constexpr const char *kNotReadIndex = "idx_DocIndexNotRead";
// Whether the open archive holds every index of listIndexes.
bool hasListIndexes(Database &db);
// Makes the list's indexes that the open archive lacks. Nothing is written
// into an archive that holds them all or that is open for reading only.
// false when one could not be made (the archive stays as it was; the list
// then reads its first rows without them).
bool ensureListIndexes(Database &db);

// The condition of a document outside the trash, as every list, count and
// folder of the window writes it: a document that an older layout stored
// without a trash flag (NULL) is outside the trash, as its readers take
// NULL for false. It reads no index, so the orders' indexes stay usable.
inline constexpr const char *kNotInTrash = "Not COALESCE(ToDel,0)";
// That condition, " AND " and more.
QString notInTrashAnd(const QString &more);

// Names of the columns of a table in their order; empty when the table
// does not exist.
QStringList columns(Database &db, const QString &table);
bool hasColumn(Database &db, const QString &table, const QString &column);
bool hasIndex(Database &db, const QString &name);

// Writes the value into the first Config row of that name, or adds the row
// (a file may hold a name twice: only the first counts). False on a
// database error, with the database's message on the connection.
bool writeConfig(Database &db, const QString &name, const QString &value);

enum class Layout {
    NotArchive,  // no archive tables, or not an SQLite file at all
    Old30,       // the oldest layout: table Version with the 3.0 product row
    Current      // tables Item, Scan, DocIndex and Config
};

// Tells the layout of the file behind an open connection without writing
// anything. A file whose first read fails (not a database) is NotArchive.
Layout detectLayout(Database &db);

} // namespace StoreSchema
