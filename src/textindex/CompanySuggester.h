#pragma once
// The company suggestion on an open archive: the stage-1 keyword index and
// the normalised company names are kept in memory and built again when the
// archive has changed since they were built (a write through the same
// connection, or one through any other connection or program). Nothing is
// stored in the archive.
//
// The indexes can be built in the background: ready() answers at once
// whether they match the archive, and when they do not it has them built
// as a task behind the window (platform/Behind.h), with a connection of its
// own to the same file, read in short slices so that no writer waits long;
// cancelling the task's future is how a build is given up. The finished
// indexes are handed over on the owner's thread, where wake is then called;
// they are used only if the archive has not changed since the build began,
// otherwise ready() starts the next build. suggest() never answers from
// indexes that do not match the archive: it waits for a build in progress
// or builds on the caller's connection.
//
// The object and the connections passed in belong to one thread (the
// owner's); only the background build runs elsewhere, on its own data.

#include "textindex/CompanySuggestion.h"
#include "textindex/KeywordIndex.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Database;
class QObject;

class CompanySuggester
{
public:
    CompanySuggester();
    // Gives up the builds in progress and waits for their end.
    ~CompanySuggester();
    CompanySuggester(const CompanySuggester &) = delete;
    CompanySuggester &operator=(const CompanySuggester &) = delete;

    // The suggestion for a page's normalised text, from indexes that match
    // the archive as db sees it now.
    CompanySuggestion::Outcome suggest(Database &db, const QString &pageText);

    // Makes the indexes match the archive, on db's thread: takes a finished
    // background build when it matches, waits for one in progress, else
    // builds them here.
    void refresh(Database &db);
    // True when the indexes match the archive as db sees it now. Otherwise
    // false, and a background build is under way (started here unless one
    // for the same state runs); wake follows when it is handed over. While
    // db is inside a transaction no build starts: wake follows shortly, to
    // ask again. An archive another connection cannot open (an in-memory
    // one) is indexed here at once, as is one whose background build failed.
    bool ready(Database &db);
    bool building() const;
    // Called on the owner's thread when a background build was handed over
    // (matching or not) or a retry is due; ask ready() again.
    std::function<void()> wake;

    // Forgets the indexes and drops a build in progress: the next
    // suggestion builds them (another archive was opened, or the same file
    // was replaced).
    void invalidate();

    const KeywordIndex &keywordIndex() const;
    const QList<CompanySuggestion::CompanyName> &names() const;
    // How long the last build took, in milliseconds.
    qint64 lastBuildMs() const;

    // The archive's company names that have a plain normal form, each once,
    // in the order of SELECT Name FROM Item WHERE Name <> '' GROUP BY Name.
    // Empty on a failure or once cancelled (asked between slices) answers true.
    static QList<CompanySuggestion::CompanyName> readNames(Database &db, const std::function<bool()> &cancelled = {});

private:
    struct Signature {
        const void *connection = nullptr;
        qint64 ownChanges = -1;
        qint64 otherChanges = -1;
        bool operator==(const Signature &) const = default;
    };
    struct Indexes;
    struct Build;
    static Signature signatureOf(Database &db);
    // Null once cancelled answers true.
    static std::shared_ptr<Indexes> buildOn(Database &db, const Signature &sig,
                                            const std::function<bool()> &cancelled);

    void startBuild(Database &db, const Signature &sig);
    // Takes the finished background build, if any; waits for it first
    // when wait is set.
    void collect(bool wait);
    // Gives the build in progress up without waiting for its end.
    void stopBuild();

    std::shared_ptr<Indexes> m_current;
    std::unique_ptr<Build> m_build;
    QList<QFuture<std::shared_ptr<Indexes>>> m_retired; // given up, not yet ended
    // A failed background build of this state: the next one is made here.
    Signature m_failed;
    QObject *m_receiver = nullptr; // lives on the owner's thread
};
