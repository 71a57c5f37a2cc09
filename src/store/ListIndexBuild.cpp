#include "store/ListIndexBuild.h"

#include "platform/Behind.h"
#include "store/StoreSchema.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long the build's COMMIT waits for readers to finish: meanwhile no
// new reader may start, so it gives up soon and tries again later.
constexpr std::chrono::milliseconds kCommitWait{50};

bool hasAll(Database &db)
{
    return StoreSchema::hasListIndexes(db);
}

// Flushes the open transaction's journal beside the archive at path, and
// the folder that lists it, to the disk. The commit flushes both again
// while readers are locked out; done before, those flushes find next to
// nothing left to write (a busy disk makes the first flush of a new file
// slow). The archive's own file is never opened here: closing a second
// handle of it would drop the connection's locks. False when there is no
// journal: the transaction wrote nothing.
bool flushJournalAhead(const QString &path)
{
    const int journal = ::open(QFile::encodeName(path + QStringLiteral("-journal")).constData(), O_RDONLY | O_CLOEXEC);
    if (journal < 0)
        return false;
    ::fdatasync(journal);
    ::close(journal);
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace

std::unique_ptr<ListIndexBuild> ListIndexBuild::start(Database &db)
{
    return start(db, Options());
}

std::unique_ptr<ListIndexBuild> ListIndexBuild::start(Database &db, Options options)
{
    if (!db.isOpen() || db.isReadOnly() || sqlite3_db_readonly(db.handle(), "main") != 0
        || !db.tableExists(QStringLiteral("Item")) || hasAll(db)) {
        db.clearError();
        return nullptr;
    }
    std::unique_ptr<ListIndexBuild> build(new ListIndexBuild(db, std::move(options)));
    if (Database::Watcher *before = db.watcher()) {
        db.setWatcher(nullptr);
        before->beforeClose();
    }
    db.setWatcher(build.get());
    build->m_future = Behind::run([b = build.get()](QPromise<void> &promise) { b->run(promise); });
    return build;
}

ListIndexBuild::ListIndexBuild(Database &db, Options options)
    : m_db(&db), m_path(db.path()), m_options(std::move(options)), m_statements(StoreSchema::listIndexes())
{
}

ListIndexBuild::~ListIndexBuild()
{
    stop();
}

void ListIndexBuild::stop()
{
    m_future.cancel();
    {
        std::lock_guard lock(m_mutex);
    }
    m_changed.notify_all();
    wait();
}

bool ListIndexBuild::wait()
{
    m_future.waitForFinished();
    if (m_db && m_db->watcher() == this)
        m_db->setWatcher(nullptr);
    m_db = nullptr;
    return m_made.load(std::memory_order_acquire);
}

void ListIndexBuild::setCommitAllowed(bool allowed)
{
    {
        std::lock_guard lock(m_mutex);
        m_commitAllowed = allowed;
    }
    m_changed.notify_all();
}

bool ListIndexBuild::waitingToCommit() const
{
    std::lock_guard lock(m_mutex);
    return m_waitingToCommit;
}

bool ListIndexBuild::waitForCommit()
{
    std::unique_lock lock(m_mutex);
    m_waitingToCommit = true;
    m_changed.wait_for(lock, m_options.commitHoldMax, [this] {
        return !m_options.commitWhenAllowed || m_commitAllowed || stopping()
               || m_yield.load(std::memory_order_acquire);
    });
    m_waitingToCommit = false;
    if (stopping() || m_yield.load(std::memory_order_acquire))
        return false;
    // From here the commit runs: a window holding it back again waits for
    // its end.
    m_committing = true;
    return true;
}

void ListIndexBuild::beforeWrite()
{
    // Once ended the build has nothing to let go of: the connection need
    // not tell it any more.
    if (ended()) {
        if (m_db && m_db->watcher() == this)
            m_db->setWatcher(nullptr);
        m_db = nullptr;
        return;
    }
    const int timeout = m_db ? m_db->busyTimeout() : 0;
    std::unique_lock lock(m_mutex);
    m_notBefore = Clock::now() + m_options.quiet;
    if (!m_holding)
        return;
    // The build rolls back at its next step, or at once while it waits to
    // commit; a COMMIT under way ends first.
    m_yield.store(true, std::memory_order_release);
    m_changed.notify_all();
    m_changed.wait_for(lock, std::chrono::milliseconds(timeout), [this] { return !m_holding; });
}

void ListIndexBuild::beforeWriteAside()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_writesAside;
    }
    beforeWrite();
}

void ListIndexBuild::afterWriteAside()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_writesAside > 0)
            --m_writesAside;
        // The write's end counts as the opening side's last write.
        m_notBefore = std::max(m_notBefore, Clock::now() + m_options.quiet);
    }
    m_changed.notify_all();
}

bool ListIndexBuild::waitingForWriteAside() const
{
    std::lock_guard lock(m_mutex);
    return m_waitingForWriteAside;
}

void ListIndexBuild::beforeClose()
{
    // The connection has forgotten this watcher already.
    m_db = nullptr;
    stop();
}

int ListIndexBuild::onBusy(void *self, int count)
{
    auto *b = static_cast<ListIndexBuild *>(self);
    if (b->stopping() || b->m_yield.load(std::memory_order_acquire))
        return 0;
    bool committing;
    {
        std::lock_guard lock(b->m_mutex);
        committing = b->m_committing;
    }
    if (committing) {
        // The COMMIT holds the pending lock: no reader may start while it waits.
        if (count == 0)
            b->m_busySince = Clock::now();
        else if (Clock::now() - b->m_busySince >= kCommitWait)
            return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(count == 0 ? 1 : 5));
    return 1;
}

int ListIndexBuild::onProgress(void *self)
{
    auto *b = static_cast<ListIndexBuild *>(self);
    return b->stopping() || b->m_yield.load(std::memory_order_acquire) ? 1 : 0;
}

bool ListIndexBuild::tryOnce(Database &own, const QString &sql, bool *again, bool *yielded)
{
    *again = false;
    *yielded = false;
    {
        std::unique_lock lock(m_mutex);
        while (!stopping()) {
            if (m_writesAside > 0) {
                m_waitingForWriteAside = true;
                m_changed.wait(lock);
            } else if (Clock::now() < m_notBefore) {
                m_changed.wait_until(lock, m_notBefore);
            } else {
                break;
            }
        }
        m_waitingForWriteAside = false;
        if (stopping())
            return false;
        m_holding = true;
        m_yield.store(false, std::memory_order_release);
    }
    sqlite3_progress_handler(own.handle(), 1000, &ListIndexBuild::onProgress, this);
    bool ok = own.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (ok && m_options.holding)
        m_options.holding([this] { return onProgress(this) != 0; });
    ok = ok && own.exec(sql);
    // A transaction that wrote nothing (the index was there) has no
    // journal and locks nobody out when it ends.
    if (ok)
        ok = (!flushJournalAhead(m_path) || waitForCommit()) && own.exec(QStringLiteral("COMMIT"));
    const int code = own.errorCode() & 0xff;
    sqlite3_progress_handler(own.handle(), 0, nullptr, nullptr);
    // A failed COMMIT leaves the transaction open: nothing of it stays.
    if (!ok && own.inTransaction())
        own.exec(QStringLiteral("ROLLBACK"));
    own.clearError();
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
        m_committing = false;
        *yielded = m_yield.load(std::memory_order_acquire);
        if (!ok)
            m_notBefore = std::max(m_notBefore, Clock::now() + m_options.quiet);
    }
    m_changed.notify_all();
    if (ok)
        return true;
    *again = !stopping()
             && (*yielded || code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_INTERRUPT);
    return false;
}

void ListIndexBuild::run(QPromise<void> &promise)
{
    m_promise = &promise;
    bool made = false;
    {
        Database own;
        if (own.open(m_path, Database::Mode::ReadWrite, 0)) {
            sqlite3_busy_handler(own.handle(), &ListIndexBuild::onBusy, this);
            // The new index pages stay in memory until the commit: the file
            // is locked against readers only while the commit writes them.
            own.exec(QStringLiteral("PRAGMA cache_spill=OFF"));
            if (m_options.prepare)
                m_options.prepare(own);
            // One index per transaction: each commit writes half the pages.
            int failures = 0;
            made = true;
            for (const QString &sql : std::as_const(m_statements)) {
                bool indexMade = false;
                while (!stopping()) {
                    bool again = false;
                    bool yielded = false;
                    if (tryOnce(own, sql, &again, &yielded)) {
                        indexMade = true;
                        break;
                    }
                    // Letting the opening connection write costs no try.
                    if (!again || (!yielded && ++failures >= m_options.tries))
                        break;
                }
                if (!indexMade) {
                    made = false;
                    break;
                }
            }
        }
    }
    m_made.store(made, std::memory_order_release);
    m_promise = nullptr;
}
