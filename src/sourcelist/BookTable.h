#pragma once
// The Book table of an archive: its creation statement, the five default
// books and the book codes.

#include <QMap>
#include <QString>
#include <QStringList>

class Database;

namespace BookTable {

QString createStatement();

// Codes of the default books, in the order they are inserted.
const QStringList &defaultCodes();

struct DefaultBook
{
    int id;
    QString code;
    int option;      // 0 flat, 1 by company, 2 by reference, 3 by category
    bool total;      // counted in the currency totals unless inherited
    int color;       // colour number
};
const QList<DefaultBook> &defaultBooks();

// Creates the table with the five default books in one transaction.
// names: the interface names keyed by code; totals: the total flags to
// inherit, keyed by code (a code missing keeps its default). On failure
// nothing remains and *error holds the database's message.
bool createDefault(Database &db, const QMap<QString, QString> &names, const QMap<QString, bool> &totals,
                   QString *error);

} // namespace BookTable
