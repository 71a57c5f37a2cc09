#pragma once
// Runs a write on the archive behind the window (Behind), through a
// read-write connection of its own, while the window's thread goes on with
// its events. The connection is opened, used and closed on the pool's
// thread only. What the work writes is its own business: a command makes
// it one transaction, as on any connection.

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class Database;

namespace WriteAside {

// The outcome codes of the connection the work ran on, read once the work
// has ended: what the caller tells a failure by (a full disk, a read-only
// file …). open false: the archive could not be opened, and the work ran
// on a closed connection.
struct Codes
{
    bool open = false;
    int error = 0;
    int system = 0;
};

using Work = std::function<void(Database &db)>;
using Done = std::function<void(const Codes &codes)>;

// Opens the archive at path (with that busy timeout) on a thread of the
// program's pool and runs work there; the future gives the connection's
// codes once the work has ended and the connection is closed.
QFuture<Codes> run(const QString &path, int busyTimeoutMs, Work work);

// How a part of the window asks for a write on the open archive: the work
// runs (behind the window on a large archive), then done(codes) on the
// window's thread.
using Link = std::function<void(Work work, Done done)>;

// Runs work (a value from work(db)) through link, then done(value, codes)
// on the window's thread. The work may run on another thread after the
// caller has returned: it holds what it needs by value.
template <typename Work, typename Done>
void through(const Link &link, Work work, Done done)
{
    using Result = std::decay_t<std::invoke_result_t<Work &, Database &>>;
    auto result = std::make_shared<Result>();
    link([result, work = std::move(work)](Database &db) mutable { *result = work(db); },
         [result, done = std::move(done)](const Codes &codes) mutable { done(std::move(*result), codes); });
}

} // namespace WriteAside
