#pragma once
// Makes the document list's indexes (StoreSchema::listIndexes) that an
// archive lacks, as a task behind the window (platform/Behind.h) with its
// own connection to the file, so that the thread that opened the archive
// goes on at once (on 100,000 documents the indexes take seconds to make).
// The list reads its first rows without them meanwhile and walks them from
// the first load that finds them made.
//
// The build holds the file's write lock while it runs. It lets go of it,
// rolling its work back, whenever the opening connection is about to write
// (it watches that connection: Database::Watcher), and tries again once
// that connection has not written for a while; so the opening thread's
// writes never wait for it nor fail because of it. A write the opening side
// runs through another connection (beforeWriteAside … afterWriteAside)
// holds the build back for the whole of it: a command and the change stamp
// written after it never find the lock taken between the two. Other
// connections that write wait for it with their busy timeout. Readers go on
// reading meanwhile: the build keeps its pages in memory until its commit,
// so the file is locked against them only for the commit itself. That lock
// is kept short: each index is made and committed on its own, and the
// commit's journal is flushed to the disk before the commit locks readers
// out.
//
// The opening side may choose when the build commits (Options::
// commitWhenAllowed): with an index made, the build then waits, readers
// going on, until setCommitAllowed(true) or for a few seconds at most; a
// window allows it while nothing of its own reads the file, so that no
// read of the window's waits for the commit.
//
// Nothing is written when the archive holds every index or is open for
// reading only. An index whose making fails (a full disk) is rolled back:
// the file stays as it was before it, and the next opening tries again.
// The build ends (its open transaction rolled back) when the opening
// connection closes or the object goes: its future is cancelled, which is
// its one way to be stopped, and both wait for its end.

#include "platform/Database.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class ListIndexBuild : public Database::Watcher
{
public:
    struct Options
    {
        // Runs on the build's thread with its connection before it starts
        // (tests: a latch, a page limit).
        std::function<void(Database &)> prepare;
        // Runs on the build's thread each time it has taken the write lock,
        // before it makes the indexes (tests); lettingGo() tells that the
        // build is asked to let go of the lock or to end.
        std::function<void(const std::function<bool()> &lettingGo)> holding;
        // How long the opening connection must not have written before the
        // build tries again after letting go of the lock.
        std::chrono::milliseconds quiet{1000};
        // How many tries the build makes in one opening.
        int tries = 8;
        // Each commit waits until setCommitAllowed(true), for at most
        // commitHoldMax (other connections' writes wait for it meanwhile).
        bool commitWhenAllowed = false;
        std::chrono::milliseconds commitHoldMax{2000};
    };

    // Starts the build for the archive open on db (the calling thread's
    // connection). nullptr when there is nothing to do: every index exists,
    // the connection reads only, or the file is no archive.
    static std::unique_ptr<ListIndexBuild> start(Database &db);
    static std::unique_ptr<ListIndexBuild> start(Database &db, Options options);

    // Ends the build and waits for its end.
    ~ListIndexBuild() override;
    ListIndexBuild(const ListIndexBuild &) = delete;
    ListIndexBuild &operator=(const ListIndexBuild &) = delete;

    // Asks the build to end (rolled back when not committed) and waits for
    // its end.
    void stop();
    // Waits for the build's end; true when the indexes were made.
    bool wait();
    // Whether the build has ended (made or not).
    bool ended() const { return m_future.isFinished(); }
    // Lets the build commit, or holds its next commit back (with
    // Options::commitWhenAllowed); from any thread. A commit under way
    // ends first.
    void setCommitAllowed(bool allowed);
    // The build has made an index and waits to be allowed to commit it.
    bool waitingToCommit() const;

    // The build waits for a write aside to end (beforeWriteAside without
    // its afterWriteAside yet) and holds no lock.
    bool waitingForWriteAside() const;

    void beforeWrite() override;
    void beforeClose() override;
    void beforeWriteAside() override;
    void afterWriteAside() override;

private:
    ListIndexBuild(Database &db, Options options);
    void run(QPromise<void> &promise);
    // The build is asked to end (on the build's thread).
    bool stopping() const { return m_promise && m_promise->isCanceled(); }
    // One try to make the index of sql in one transaction; *again when it
    // let go of the lock (or could not take it) and may try later.
    bool tryOnce(Database &own, const QString &sql, bool *again, bool *yielded);
    // Waits until the build may commit; false when it is to let go or end.
    bool waitForCommit();
    static int onBusy(void *self, int count);
    static int onProgress(void *self);

    Database *m_db;   // the opening connection; null once let go
    QString m_path;
    Options m_options;
    QStringList m_statements;
    QFuture<void> m_future;           // the opening side's handle of the build
    QPromise<void> *m_promise = nullptr; // the build's own end, while it runs

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;      // the build may hold the write lock
    bool m_committing = false;   // its COMMIT runs
    bool m_commitAllowed = false;
    bool m_waitingToCommit = false;
    int m_writesAside = 0;       // writes aside under way: no try begins
    bool m_waitingForWriteAside = false;
    // Not before then does the next try begin (the opening connection's
    // last write, the end of a write aside, or a try that could not commit,
    // plus the quiet time).
    std::chrono::steady_clock::time_point m_notBefore{};

    std::atomic<bool> m_yield{false};   // the opening connection is about to write
    std::atomic<bool> m_made{false};
    std::chrono::steady_clock::time_point m_busySince{};
};
