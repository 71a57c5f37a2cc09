#include "mainwindow/ListReader.h"

#include "platform/Database.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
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

// Lives on the reader's thread: the connections kept from one piece to the
// next, touched on that thread only. The first rows of a list have a
// connection of their own, so that the passes over every document (IDs,
// counts) do not push their pages out of its cache between two searches.
class Worker : public QObject
{
public:
    enum Slot { Passes = 0, FirstRows = 1, SlotCount = 2 };

    // The connection of the slot to the archive at path, readied by the
    // setups; opened anew when another file lies there or the setups
    // changed since.
    Database *connection(Slot slot, const QString &path, const QList<std::function<bool(Database &)>> &setups,
                         quint64 setupGeneration)
    {
        Kept &k = m_kept[slot];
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
    void afterPiece(Slot slot)
    {
        Kept &k = m_kept[slot];
        if (k.db.isOpen() && k.db.inTransaction())
            k.release();
    }

    void release()
    {
        for (Kept &k : m_kept)
            k.release();
    }

private:
    struct Kept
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
    std::array<Kept, SlotCount> m_kept;
};

} // namespace

struct ListReader::Shared
{
    // The current generation of each channel: work of an older one is stale.
    std::array<std::atomic<quint64>, ChannelCount> generation{};
    // The generation whose done call is still to come (0: none).
    std::array<quint64, ChannelCount> waiting{};   // touched on the caller's thread only
    // Done calls kept while answers are held, with their context (the
    // caller's thread only).
    bool held = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> kept;
};

ListReader::ListReader() : m_shared(std::make_shared<Shared>())
{
    auto *worker = new Worker;
    m_worker = worker;
    m_worker->moveToThread(&m_thread);
    // The kept connection is closed on its thread as the thread ends.
    QObject::connect(&m_thread, &QThread::finished, m_worker, [worker] { worker->release(); },
                     Qt::DirectConnection);
    m_thread.setObjectName(QStringLiteral("ListReader"));
    m_thread.start(QThread::LowPriority);
}

ListReader::~ListReader()
{
    for (int c = 0; c < ChannelCount; ++c)
        cancel(Channel(c));
    m_thread.quit();
    m_thread.wait();
    delete m_worker;   // its thread has ended: nothing runs for it any more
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
    auto *worker = static_cast<Worker *>(m_worker);
    QMetaObject::invokeMethod(m_worker, [worker] { worker->release(); }, Qt::QueuedConnection);
}

void ListReader::cancel(Channel channel)
{
    m_shared->generation[channel].fetch_add(1, std::memory_order_acq_rel);
    m_shared->waiting[channel] = 0;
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
    const quint64 generation = m_shared->generation[channel].fetch_add(1, std::memory_order_acq_rel) + 1;
    m_shared->waiting[channel] = generation;
    QList<std::function<bool(Database &)>> prepare;
    quint64 setupGeneration = 0;
    {
        QMutexLocker lock(&setups().mutex);
        prepare = setups().byName.values();
        setupGeneration = setups().generation;
    }
    std::shared_ptr<Shared> shared = m_shared;
    auto *worker = static_cast<Worker *>(m_worker);
    QMetaObject::invokeMethod(m_worker, [=, work = std::move(work), done = std::move(done)]() {
        auto current = [&]() { return shared->generation[channel].load(std::memory_order_acquire) == generation; };
        if (!current())
            return;
        bool ok = false;
        const Worker::Slot slot = channel == First ? Worker::FirstRows : Worker::Passes;
        if (Database *db = worker->connection(slot, path, prepare, setupGeneration)) {
            // A statement of stale work stops at its next check.
            struct Check
            {
                const std::atomic<quint64> *generation;
                quint64 own;
            } check{&shared->generation[channel], generation};
            sqlite3_progress_handler(
                db->handle(), 4000,
                [](void *p) -> int {
                    const auto *c = static_cast<const Check *>(p);
                    return c->generation->load(std::memory_order_acquire) != c->own ? 1 : 0;
                },
                &check);
            ok = work(*db);
            sqlite3_progress_handler(db->handle(), 0, nullptr, nullptr);
            worker->afterPiece(slot);
        }
        if (!current())
            return;
        QMetaObject::invokeMethod(context, [shared, channel, generation, ok, done, context]() {
            answerOrKeep(shared, context, [shared, channel, generation, ok, done]() {
                if (shared->generation[channel].load(std::memory_order_acquire) != generation)
                    return;
                shared->waiting[channel] = 0;
                done(ok);
            });
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
