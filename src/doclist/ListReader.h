#pragma once
// Reads for the document list behind the window, through read-only
// connections of their own to the archive, so that statements that pass over
// every document (the source list's counts, the IDs of a whole list) leave
// the window free to answer meanwhile.
//
// Work is given on a channel. Work given later on the same channel, or the
// channel cancelled, replaces it: an earlier piece not yet begun is skipped,
// one that runs is interrupted, and its done call never comes. Each piece
// has its future: cancelling the channel cancels it, and the done call is
// handed to the context object's thread (Behind::then) once the piece has
// ended (none when the context is gone), so a result is taken there only
// while it is still the one asked for.
//
// The pieces run one after the other, in the order given, on one task of
// the program's pool (Behind::run), the reader's lane. The lane keeps its
// connections from one piece to the next while it has work, and a while
// after (IdleMs), so that their pages and schema stay read (a piece on a
// large archive costs its statements, not an opening and a cold cache); it
// opens, uses and closes them on its own thread only: they never cross
// threads. Once idle that long it closes them and ends; the next piece
// starts a lane again. The First channel has its own connection, whose cache
// the passes over every document leave alone. A connection is opened anew
// when the piece names another path, when another file now lies at the path
// (an archive restored or replaced), and when a setup was registered since;
// release() closes them. A kept connection holds no lock between pieces: a
// piece that leaves a transaction open has its connection closed. SQLite
// re-reads a schema changed by another connection by itself. Setups
// registered for the connections (SQL functions the conditions call) run on
// each once it is opened.

#include <QFuture>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class Database;

class ListReader
{
public:
    // How long the lane waits for the next piece, its connections kept,
    // before it closes them and ends.
    static constexpr int IdleMs = 30000;

    ListReader();
    // Cancels every channel and waits for the running piece to stop.
    ~ListReader();
    ListReader(const ListReader &) = delete;
    ListReader &operator=(const ListReader &) = delete;

    // First: the first rows of a list whose statement may pass over every
    // document (a search of the extracted texts). Mend: the look for
    // documents an opened archive must mend before they can be listed.
    // Suggestions: the values filed before that the entry form offers for
    // the text typed last. CompanyFill: what the documents of the company
    // taken last give the entry form. TextNotRead: the documents whose text
    // is not read yet, which the list marks.
    enum Channel {
        Counts = 0,
        Ids = 1,
        Tags = 2,
        First = 3,
        Mend = 4,
        Suggestions = 5,
        CompanyFill = 6,
        TextNotRead = 7,
        ChannelCount = 8
    };

    // Runs work on the reader's lane with the archive at path opened
    // read-only; then done(ok) on the context's thread, unless the channel
    // was given other work or cancelled meanwhile. ok is false when the
    // archive could not be opened or the work answered false (an
    // interrupted statement answers false). The context outlives the
    // reader (the reader is destroyed first).
    void run(Channel channel, const QString &path, std::function<bool(Database &db)> work, QObject *context,
             std::function<void(bool ok)> done);
    // Drops the channel's work: skipped, interrupted, never done.
    void cancel(Channel channel);
    // Closes the kept connections once the piece that runs (if any) is over;
    // the next piece opens one again. For an archive closed by the window.
    void release();
    // Work given on the channel whose done call has not come yet.
    bool isWaiting(Channel channel) const;
    // While held, done calls that come are kept (their channels still
    // waiting) instead of made: the window's connection must not read
    // while a write of another connection commits. Letting go gives the
    // kept ones, in the order they came, each by a queued call; work
    // replaced or cancelled meanwhile still never reports.
    void holdAnswers(bool hold);

    // Readies every connection a reader opens (SQL functions); the setup
    // registered last under a name replaces the earlier one. false from a
    // setup fails the piece.
    static void registerSetup(const QString &name, std::function<bool(Database &db)> setup);
    // Opens the archive at path read-only on this thread and readies it as
    // the reader readies its own connections; false (closed) when it cannot.
    static bool openReady(Database &db, const QString &path);
    // Grows each time a setup is registered: a connection readied before
    // lacks it.
    static quint64 setupGeneration();

private:
    struct Shared;
    struct Piece;
    // Runs the pieces given, one after the other, until none has come for
    // IdleMs or the reader stops.
    static void lane(const std::shared_ptr<Shared> &shared);
    // Makes answer now, or keeps it while answers are held.
    static void answerOrKeep(const std::shared_ptr<Shared> &shared, QObject *context, const std::function<void()> &answer);
    std::shared_ptr<Shared> m_shared;
    std::array<QFuture<bool>, ChannelCount> m_pieces;   // each channel's last piece
    QFuture<void> m_lane;
};
