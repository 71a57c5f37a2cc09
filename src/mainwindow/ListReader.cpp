#include "mainwindow/ListReader.h"

#include "platform/Database.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

#include <array>

namespace {

struct Setups
{
    QMutex mutex;
    QHash<QString, std::function<bool(Database &)>> byName;
};

Setups &setups()
{
    static Setups s;
    return s;
}

} // namespace

struct ListReader::Shared
{
    // The current generation of each channel: work of an older one is stale.
    std::array<std::atomic<quint64>, ChannelCount> generation{};
    // The generation whose done call is still to come (0: none).
    std::array<quint64, ChannelCount> waiting{};   // touched on the caller's thread only
};

ListReader::ListReader() : m_shared(std::make_shared<Shared>())
{
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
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

void ListReader::run(Channel channel, const QString &path, std::function<bool(Database &)> work, QObject *context,
                     std::function<void(bool)> done)
{
    const quint64 generation = m_shared->generation[channel].fetch_add(1, std::memory_order_acq_rel) + 1;
    m_shared->waiting[channel] = generation;
    QList<std::function<bool(Database &)>> prepare;
    {
        QMutexLocker lock(&setups().mutex);
        prepare = setups().byName.values();
    }
    std::shared_ptr<Shared> shared = m_shared;
    QMetaObject::invokeMethod(m_worker, [=, work = std::move(work), done = std::move(done)]() {
        auto current = [&]() { return shared->generation[channel].load(std::memory_order_acquire) == generation; };
        if (!current())
            return;
        bool ok = false;
        {
            Database db;
            if (db.open(path, Database::Mode::ReadOnly)) {
                ok = true;
                for (const auto &setup : prepare)
                    ok = ok && setup(db);
                // A statement of stale work stops at its next check.
                struct Check
                {
                    const std::atomic<quint64> *generation;
                    quint64 own;
                } check{&shared->generation[channel], generation};
                sqlite3_progress_handler(
                    db.handle(), 4000,
                    [](void *p) -> int {
                        const auto *c = static_cast<const Check *>(p);
                        return c->generation->load(std::memory_order_acquire) != c->own ? 1 : 0;
                    },
                    &check);
                ok = ok && work(db);
                sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
            }
        }
        if (!current())
            return;
        QMetaObject::invokeMethod(context, [shared, channel, generation, ok, done]() {
            if (shared->generation[channel].load(std::memory_order_acquire) != generation)
                return;
            shared->waiting[channel] = 0;
            done(ok);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
