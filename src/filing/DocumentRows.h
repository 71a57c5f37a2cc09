#pragma once
// Writing a document: its Item row, then one Scan and one DocIndex row per
// page, all in one transaction, either as a new document or over a stored
// one. Nothing is written unless everything is. A page whose text could not
// be read gets a DocIndex row whose OCR and KeyWords are NULL (an empty
// text is ""), which store/Maintenance.h reads again.

#include "filing/FilingRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Database;

namespace DocumentRows {

// One page as it is filed.
struct Page
{
    QByteArray preview;   // thumbnail (JPEG, or the PNG placeholder)
    QByteArray image;     // the whole file
    QString typ;          // file type name
    QString fileName;     // the name stored
    QString text;         // its extracted text, as taken
    // False when its text could not be read (the PDF worker failed): its
    // index row then holds no text at all (NULL), not an empty one, and
    // the archive's maintenance reads it again.
    bool textRead = true;
};

// The search text of a row whose date columns hold what it writes.
QString searchText(const FilingRecord::ItemRow &row);

// Files a new document with its pages. Returns its ID, or 0 with the
// database's message in *error (nothing stays written).
qint64 insert(Database &db, const FilingRecord::ItemRow &row, const QList<Page> &pages, QString *error);

enum class Saved { Done, NotFound, Failed };
// Writes the row over document id (its trash mark kept) and its search
// text from what is then stored; with pages, they replace its pages. A
// document that is not there is NotFound and nothing is written; Failed
// rolls everything back with the database's message in *error.
Saved update(Database &db, qint64 id, const FilingRecord::ItemRow &row, const QList<Page> *pages,
             QString *error);

} // namespace DocumentRows
