#include "store/WriteAside.h"

#include "platform/Database.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace WriteAside {

Codes run(const QString &path, int busyTimeoutMs, const std::function<void(Database &db)> &work,
          const std::function<void()> &wait)
{
    Codes codes;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        {
            Database db;
            codes.open = db.open(path, Database::Mode::ReadWrite, busyTimeoutMs);
            // The changed pages stay in memory until the commit, so that the
            // other connections to the file (the window's) go on reading
            // until then instead of waiting for the write lock.
            if (codes.open)
                db.exec(QStringLiteral("PRAGMA cache_spill=OFF"));
            work(db);
            codes.error = db.errorCode();
            codes.system = db.systemErrorCode();
        }
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
    });
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(15), [&] { return done; }))
                break;
        }
        if (wait)
            wait();
    }
    worker.join();
    return codes;
}

} // namespace WriteAside
