#pragma once
// Adding a book, without a window: the code a new book takes, whether a
// name is taken, the colour of a colour number, the rows of the colour menu
// and the grouping rows, and the insert of the Book row.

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

// ---- colours

// The colour of a colour number in hue, saturation and value, each from 0
// to 1: below 127 hue n/100 at full saturation and value 0.85, from 127 a
// grey of value (n - 127)/100. Numbers the menu never gives are brought
// into range (the hue wraps around the circle, the grey stops at white and
// black).
struct Hsv
{
    double hue = 0;
    double saturation = 0;
    double value = 0;
};
Hsv colorOf(int number);

// One entry of the colour menu.
struct ColorItem
{
    QString text;          // "Couleur  3", "Niveaux de gris  1"
    QString tag;           // "HSV|8"
    int number = 0;        // the colour number
    bool checked = false;  // the current colour
    bool separator = false;
};
// 25 hue entries (0, 4, … 96), a separator, 5 grey entries (127, 147, …
// 207), the current number checked where the menu offers it.
QList<ColorItem> colorMenu(int current, const QString &colorWord, const QString &greyWord);
// The colour number of a menu tag ("HSV|147" gives 147); -1 when the tag is
// not of that form.
int numberOfTag(const QString &tag);

// One row of the grouping pop-up: its text and option (-1 for the separator).
struct OptionRow
{
    QString text;
    int option = -1;
};
QList<OptionRow> optionRows(const QString &company, const QString &reference, const QString &category,
                            const QString &none);

} // namespace NewBook
