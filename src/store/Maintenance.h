#pragma once
// The maintenance pass over the open archive: warranty end dates, stored
// dates and search texts, missing trash flags and empty page types, each
// step in a transaction of its own; then the texts of pages filed without
// them, read again.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class Database;
class StoreUi;

namespace Maintenance {

// The warranty end: the date moved forward by whole months (a day the
// target month lacks becomes its last day).
QDate warrantyEnd(const QDate &date, int months);
// The type text of a stored file from its first bytes.
QString fileType(const QByteArray &firstBytes);

// The text of a stored PDF file, from its bytes; nothing when it could not
// be read.
using TextOf = std::function<std::optional<QString>(const QByteArray &pdf)>;
// The text as the PDF worker reads it (a damaged file: empty; a locked
// one: the password marker); nothing when the worker gave no answer.
std::optional<QString> workerText(const QByteArray &pdf);

// Runs the four steps, then readUnreadTexts. On a failed statement the
// running step is rolled back, "Update Index error:" is shown through ui
// with the database's message, the later steps do not run and false is
// returned. A closed connection or a file without the tables runs no step
// and returns true.
bool run(Database &db, StoreUi *ui, const TextOf &textOf = workerText);

// Pages filed while their text could not be read hold a DocIndex row whose
// OCR is NULL (an empty text is ""). Each document with such a row has its
// pages read again, outside any transaction, and its DocIndex rows written
// anew as filing writes them (one per page in page order, pictures with an
// empty text) in a transaction of its own; a document with a page still
// not read keeps its rows as they are, and after three such documents in a
// row the pass ends (the reader itself fails: it is not pressed further).
// A document whose pages changed meanwhile is left to the next pass. The
// number of documents rewritten goes to *rewritten. False, after telling
// ui, on a failed statement.
bool readUnreadTexts(Database &db, StoreUi *ui, const TextOf &textOf, int *rewritten = nullptr);

// The trash-flag step alone, as opening an archive runs it: documents that
// an older layout stored without a trash flag (NULL or empty) are shown
// nowhere, neither in the lists nor in the trash, until they are given
// "not in the trash". Runs in one transaction, and only when the archive
// holds such a document. On failure it is rolled back, "Update Index
// error:" is shown through ui with the database's message and false is
// returned; nothing to do, a closed connection or no Item table: true.
// An archive that may not be written is left as it is (true): its readers
// take a missing flag as "not in the trash" all the same.
bool mendTrashFlags(Database &db, StoreUi *ui);

// Whether the archive holds a document without a trash flag, the look
// mendTrashFlags makes first: a pass over every document, so a large
// archive has it made on a reading connection of its own. A closed
// connection or no Item table: false.
bool lacksTrashFlags(Database &db);

} // namespace Maintenance
