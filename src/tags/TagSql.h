#pragma once
// Finding the documents of a tag in SQL. The function hastag(Tags, tag) of
// a connection answers 1 when the tag text holds the tag as a whole tag
// (trimmed, without regard to case, Unicode), 0 otherwise; "%", "_" and
// quotes in the tag are plain text. It is registered on every connection
// the main window opens; other connections register it themselves.

#include <QString>

class Database;

namespace TagSql {

// Registers hastag() on the connection (again is harmless). False, with the
// database's message on the connection, when SQLite refuses it.
bool registerFunctions(Database &db);

// The condition that selects the documents holding the tag bound to its one
// "?" placeholder: "hastag(Tags, ?)".
QString matchClause();

// The source list's tag rows, counted together: one pass over the tag texts
// of the documents, each tag counted once per document under its key.
// Registered with the counts of the document list; again is harmless.
void registerTagCounting();

} // namespace TagSql
