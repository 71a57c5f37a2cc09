#pragma once
// Frees a large structure (the rows of a long list, the texts kept for it)
// on a pool thread, so that the window does not wait for it. The pool
// thread starts once the event loop turns: what replaces the structure (the
// first rows of the next list) is made and painted first. Freed at the same
// time, the pool thread's frees and the window's new allocations contend for
// the allocator's lock and each slows the other down. Without an
// application object the pool thread starts at once.

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <memory>
#include <utility>

template <typename T>
void freeBehind(std::shared_ptr<T> data)
{
    if (!data)
        return;
    // Moved on at each step: the pool thread holds the last reference.
    auto start = [data = std::move(data)]() mutable {
        QThreadPool::globalInstance()->start([data = std::move(data)]() mutable { data.reset(); });
    };
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(start), Qt::QueuedConnection);
    else
        start();
}
