#pragma once
// The books of an archive as the source list reads and writes them, and the
// values its folders are expanded into. Every value is bound; every write
// runs in one transaction that is rolled back whole when a statement fails,
// the database's message then given to the caller.

#include "platform/NoCaseMap.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

namespace BookStore {

// One row of table Book.
struct Book
{
    QString code;     // Typ
    QString name;
    int option = 0;
    bool total = false;
    int color = 0;
};

// The books in the order of their upper-cased names; nothing when the
// query fails or when the first row has no ID (an empty table).
QList<Book> read(Database &db);

// Writes the name, grouping option and total flag of every Book row whose
// code the dictionaries hold (each field only from the dictionary that has
// the code). True when every write went through, also when there is no row;
// false, rolled back, with the database's message in *error otherwise.
bool save(Database &db, const NoCaseMap<QString> &names, const NoCaseMap<int> &options,
          const NoCaseMap<bool> &totals, QString *error);

// Writes the colour number of the first row of the code.
enum class Written { Done, NoRow, Failed };
Written setColour(Database &db, const QString &code, int colour, QString *error);

// The documents of the book outside the trash, counted afresh; -1 when the
// count fails.
qint64 liveCount(Database &db, const QString &code);

// Deletes every Book row of the code and takes the documents still filed
// under it (in the trash, say) out of the book, in one transaction.
bool remove(Database &db, const QString &code, QString *error);

// ---- values of the folders (nothing when the query fails)

// The distinct companies (option 1), references (2) or categories (3, none
// empty) of a book's documents outside the trash, by their upper case.
std::optional<QStringList> bookValues(Database &db, const QString &code, int option);
// The distinct categories of the documents outside the trash.
std::optional<QStringList> categories(Database &db);
// The years of every document's date, trash included, newest first; ""
// for the undated ones, last.
std::optional<QStringList> years(Database &db);

} // namespace BookStore
