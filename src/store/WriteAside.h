#pragma once
// Runs a write on the archive on a thread of its own, through a read-write
// connection of its own, while the calling thread goes on with its own work
// (a window keeps painting). The connection is opened, used and closed on
// that thread only. What the work writes is its own business: a command
// makes it one transaction, as on any connection.

#include <QString>

#include <functional>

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

// Opens the archive at path (with that busy timeout) on a new thread and
// runs work there; the calling thread meanwhile calls wait() again and
// again (at least every 15 ms) until the work has ended. Returns once the
// thread has ended.
Codes run(const QString &path, int busyTimeoutMs, const std::function<void(Database &db)> &work,
          const std::function<void()> &wait);

} // namespace WriteAside
