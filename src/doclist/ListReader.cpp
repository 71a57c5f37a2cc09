#include "doclist/ListReader.h"

#include "platform/Behind.h"
#include "platform/Database.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPromise>
#include <QWaitCondition>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <deque>
#include <utility>

namespace {

struct Setups
{
    QMutex mutex;
    QHash<QString, std::function<bool(Database &)>> byName;
    quint64 generation = 0;   // grows with each setup registered
};

Setups &setups()
{
    static Setups s;
    return s;
}

// The file at a path, told apart from another file put there later.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    bool operator==(const FileIdentity &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode;
    }
};

FileIdentity identityOf(const QString &path)
{
    struct stat st{};
    FileIdentity id;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.exists = true;
    }
    return id;
}

// The lane's connections, kept from one piece to the next, made and touched
// on the lane's thread only. The first rows of a list have a connection of
// their own, so that the passes over every document (IDs, counts) do not
// push their pages out of its cache between two searches.
class Kept
{
public:
    enum Use { Passes = 0, FirstRows = 1, UseCount = 2 };

    // The connection of the slot to the archive at path, readied by the
    // setups; opened anew when another file lies there or the setups
    // changed since.
    Database *connection(Use slot, const QString &path, const QList<std::function<bool(Database &)>> &setups,
                         quint64 setupGeneration)
    {
        Slot &k = m_kept[slot];
        const FileIdentity file = identityOf(path);
        if (k.db.isOpen() && (k.path != path || !(k.file == file) || k.setups != setupGeneration))
            k.release();
        if (k.db.isOpen())
            return &k.db;
        if (!file.exists || !k.db.open(path, Database::Mode::ReadOnly))
            return nullptr;
        bool ok = true;
        for (const auto &setup : setups)
            ok = ok && setup(k.db);
        if (!ok) {
            k.release();
            return nullptr;
        }
        k.path = path;
        k.file = file;
        k.setups = setupGeneration;
        return &k.db;
    }

    // After a piece: a connection left inside a transaction would hold its
    // lock; it is closed instead.
    void afterPiece(Use slot)
    {
        Slot &k = m_kept[slot];
        if (k.db.isOpen() && k.db.inTransaction())
            k.release();
    }

    void release()
    {
        for (Slot &k : m_kept)
            k.release();
    }

private:
    struct Slot
    {
        Database db;
        QString path;
        FileIdentity file;
        quint64 setups = 0;
        void release()
        {
            db.close();
            path.clear();
            file = {};
        }
    };
    std::array<Slot, UseCount> m_kept;
};

} // namespace

struct ListReader::Piece
{
    Channel channel = Counts;
    QString path;
    std::function<bool(Database &)> work;
    QList<std::function<bool(Database &)>> setups;
    quint64 setupGeneration = 0;
    QPromise<bool> promise;
};

struct ListReader::Shared
{
    // The current generation of each channel: the answer of an older piece
    // is stale.
    std::array<quint64, ChannelCount> generation{};   // touched on the caller's thread only
    // The generation whose done call is still to come (0: none).
    std::array<quint64, ChannelCount> waiting{};      // the caller's thread only
    // Done calls kept while answers are held, with their context (the
    // caller's thread only).
    bool held = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> kept;

    // The lane's side, under mutex.
    QMutex mutex;
    QWaitCondition more;             // a piece came, or release or stop was asked
    std::deque<Piece> pieces;        // given, not begun
    bool laneRunning = false;
    bool release = false;            // close the kept connections
    bool stop = false;               // the reader is going
};

ListReader::ListReader() : m_shared(std::make_shared<Shared>())
{
}

ListReader::~ListReader()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->stop = true;
        m_shared->more.wakeAll();
    }
    for (int c = 0; c < ChannelCount; ++c)
        cancel(Channel(c));
    // The lane lets go of what it was given and closes its connections.
    m_lane.waitForFinished();
}

void ListReader::lane(const std::shared_ptr<Shared> &shared)
{
    Kept kept;
    QMutexLocker lock(&shared->mutex);
    for (;;) {
        if (std::exchange(shared->release, false)) {
            lock.unlock();
            kept.release();
            lock.relock();
            continue;
        }
        if (shared->stop)
            break;
        if (shared->pieces.empty()) {
            if (!shared->more.wait(&shared->mutex, QDeadlineTimer(IdleMs)) && shared->pieces.empty()
                && !shared->release)
                break;
            continue;
        }
        {
            Piece piece = std::move(shared->pieces.front());
            shared->pieces.pop_front();
            lock.unlock();
            // Skipped when it was replaced or cancelled before it began: its
            // promise ends cancelled as it goes.
            if (!piece.promise.isCanceled()) {
                bool ok = false;
                const Kept::Use use = piece.channel == First ? Kept::FirstRows : Kept::Passes;
                if (Database *db = kept.connection(use, piece.path, piece.setups, piece.setupGeneration)) {
                    // A statement of a piece given up stops at its next check.
                    sqlite3_progress_handler(
                        db->handle(), 4000,
                        [](void *p) -> int { return static_cast<QPromise<bool> *>(p)->isCanceled() ? 1 : 0; },
                        &piece.promise);
                    ok = piece.work(*db);
                    sqlite3_progress_handler(db->handle(), 0, nullptr, nullptr);
                    kept.afterPiece(use);
                }
                // Given up meanwhile: no result, no answer.
                piece.promise.addResult(ok);
                piece.promise.finish();
            }
            // What the work holds is let go of here, off the window's thread.
        }
        lock.relock();
    }
    // Pieces still given are let go of (their promises end cancelled).
    shared->pieces.clear();
    shared->laneRunning = false;
}

void ListReader::registerSetup(const QString &name, std::function<bool(Database &)> setup)
{
    QMutexLocker lock(&setups().mutex);
    setups().byName.insert(name, std::move(setup));
    ++setups().generation;
}

bool ListReader::openReady(Database &db, const QString &path)
{
    QList<std::function<bool(Database &)>> prepare;
    {
        QMutexLocker lock(&setups().mutex);
        prepare = setups().byName.values();
    }
    if (!db.open(path, Database::Mode::ReadOnly))
        return false;
    for (const auto &setup : prepare) {
        if (!setup(db)) {
            db.close();
            return false;
        }
    }
    return true;
}

quint64 ListReader::setupGeneration()
{
    QMutexLocker lock(&setups().mutex);
    return setups().generation;
}

void ListReader::release()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->release = true;
    m_shared->more.wakeAll();
}

void ListReader::cancel(Channel channel)
{
    ++m_shared->generation[channel];
    m_shared->waiting[channel] = 0;
    m_pieces[channel].cancel();
}

bool ListReader::isWaiting(Channel channel) const
{
    return m_shared->waiting[channel] != 0;
}

void ListReader::answerOrKeep(const std::shared_ptr<Shared> &shared, QObject *context,
                              const std::function<void()> &answer)
{
    if (shared->held)
        shared->kept.append({context, answer});
    else
        answer();
}

void ListReader::holdAnswers(bool hold)
{
    m_shared->held = hold;
    if (hold)
        return;
    // Held again before a kept one comes: it is kept again.
    const auto kept = std::exchange(m_shared->kept, {});
    for (const auto &[context, answer] : kept) {
        if (context)
            QMetaObject::invokeMethod(
                context.data(), [shared = m_shared, context, answer]() { answerOrKeep(shared, context, answer); },
                Qt::QueuedConnection);
    }
}

void ListReader::run(Channel channel, const QString &path, std::function<bool(Database &)> work, QObject *context,
                     std::function<void(bool)> done)
{
    cancel(channel);
    const quint64 generation = m_shared->generation[channel];
    m_shared->waiting[channel] = generation;
    Piece piece;
    piece.channel = channel;
    piece.path = path;
    piece.work = std::move(work);
    {
        QMutexLocker lock(&setups().mutex);
        piece.setups = setups().byName.values();
        piece.setupGeneration = setups().generation;
    }
    piece.promise.start();
    m_pieces[channel] = piece.promise.future();
    std::shared_ptr<Shared> shared = m_shared;
    Behind::then(m_pieces[channel], context, [shared, channel, generation, done = std::move(done), context](bool ok) {
        answerOrKeep(shared, context, [shared, channel, generation, ok, done]() {
            if (shared->generation[channel] != generation)
                return;
            shared->waiting[channel] = 0;
            done(ok);
        });
    });
    QMutexLocker lock(&shared->mutex);
    shared->pieces.push_back(std::move(piece));
    if (shared->laneRunning) {
        shared->more.wakeAll();
        return;
    }
    shared->laneRunning = true;
    m_lane = Behind::run(&ListReader::lane, shared);
}
