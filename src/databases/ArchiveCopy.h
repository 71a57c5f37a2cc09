#pragma once
// Copies documents of the open archive, with their books, pages and files
// and extracted texts, into another archive, in one transaction of that
// archive. A document the other archive already holds (same company,
// reference, document date and amount) is updated there instead of added,
// and its pages and texts are replaced.
//
// The copier only reads the source connection (each document's rows in one
// short read transaction, when the connection has none open) and writes
// through the target connection; both are opened by the caller. Every value travels as
// a bound parameter. A failed write does not stop the walk: the remaining
// documents are still visited (without their pages once a write failed),
// and the whole run is rolled back at the end, leaving the target as it was.
// So is a run given up between two documents.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class Database;

namespace ArchiveCopy {

// One selected row of the document list: the document's book code (empty
// for none) and its ID in the source archive, as the list holds them.
struct Row
{
    QString bookCode;
    QString documentId;
};

struct Outcome
{
    bool ok = false;
    // The database's message of the last failed write (or of the failed
    // BEGIN or COMMIT) when ok is false.
    QString error;
    // The run was given up (ok is false, error empty).
    bool stopped = false;
};

class Copier
{
public:
    // books: the source archive's book names by code (keys match whatever
    // their letter case); a code that is no key is no known book, and its documents arrive without a book. start: the
    // moment the copy began; it stands in for a missing filing date and
    // document date, and becomes the target's change stamp. stop (optional)
    // is asked before each document; true gives the run up.
    Copier(Database &source, Database &target, QMap<QString, QString> books, QDateTime start,
           std::function<bool()> stop = {});

    // Copies the rows in their order. Commits only when every write
    // succeeded (the change stamp included) and the run was not given up;
    // otherwise, or when the commit fails, everything is rolled back.
    Outcome run(const QList<Row> &rows);

    // Tests: called on the copying thread after each document, given the
    // run's stop question.
    static inline std::function<void(const std::function<bool()> &stop)> documentDone;

private:
    struct State;
    Database &m_source;
    Database &m_target;
    QMap<QString, QString> m_books;
    QDateTime m_start;
    std::function<bool()> m_stop;
};

} // namespace ArchiveCopy
