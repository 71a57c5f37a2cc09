#pragma once
// The company suggestion on an open archive: the stage-1 keyword index and
// the normalised company names are kept in memory and built again when the
// archive has changed since they were built (a write through the same
// connection, or one through any other connection or program). Nothing is
// stored in the archive.
//
// Belongs to one thread: the connection passed in is that thread's.

#include "textindex/CompanySuggestion.h"
#include "textindex/KeywordIndex.h"

#include <QList>
#include <QString>

class Database;

class CompanySuggester
{
public:
    // The suggestion for a page's normalised text.
    CompanySuggestion::Outcome suggest(Database &db, const QString &pageText);

    // Builds the indexes when the archive changed since they were built.
    void refresh(Database &db);
    // Forgets them: the next suggestion builds them (another archive was
    // opened, or the same file was replaced).
    void invalidate();

    const KeywordIndex &keywordIndex() const { return m_index; }
    const QList<CompanySuggestion::CompanyName> &names() const { return m_names; }
    // How long the last build took, in milliseconds.
    qint64 lastBuildMs() const { return m_buildMs; }

    // The archive's company names that have a plain normal form, each once.
    static QList<CompanySuggestion::CompanyName> readNames(Database &db);

private:
    struct Signature {
        const void *connection = nullptr;
        qint64 ownChanges = -1;
        qint64 otherChanges = -1;
        bool operator==(const Signature &) const = default;
    };
    static Signature signatureOf(Database &db);

    KeywordIndex m_index;
    QList<CompanySuggestion::CompanyName> m_names;
    Signature m_built;
    qint64 m_buildMs = 0;
};
