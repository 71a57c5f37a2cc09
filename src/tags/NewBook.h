#pragma once
// Adding a book, without a window: the code a new book takes, whether a
// name is taken, the grouping rows and the insert of the Book row (its
// colours: BookColors).

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace NewBook {

// The code of a new user book: "01" to "63", the smallest one free, else
// "64" when that is free; the empty text when every code is taken (a second
// "64" would give two books one code and one ID). Codes compare trimmed and
// without case.
QString chooseCode(const QStringList &takenCodes);
// The ID of a book of a user code: its number plus 5 ("03" gives 8).
int idOf(const QString &code);

// Whether the trimmed name equals one of the names, trimmed and without
// case (Unicode: "été" is "Été").
bool nameTaken(const QString &name, const QStringList &names);

// The code (Typ) and name of every row of the Book table, for books that
// the main window may not have read yet. Empty on failure.
struct Stored
{
    QString code;
    QString name;
};
QList<Stored> storedBooks(Database &db);
// The book codes documents carry, whether or not a Book row names them (a
// file from elsewhere may hold documents of a book it lacks): a new book
// takes none of them, or it would start out holding those documents.
// Empty on failure.
QStringList documentCodes(Database &db);

struct Book
{
    QString name;          // trimmed
    QString code;
    int option = 0;        // grouping: 0 none, 1 company, 2 reference, 3 category
    bool total = true;
    int color = 0;         // colour number
};
// Inserts the Book row in a transaction of its own. False with the
// database's message in *error; nothing is left then.
bool insert(Database &db, const Book &book, QString *error);

// One row of the grouping pop-up: its text and option (-1 for the separator).
struct OptionRow
{
    QString text;
    int option = -1;
};
QList<OptionRow> optionRows(const QString &company, const QString &reference, const QString &category,
                            const QString &none);

} // namespace NewBook
