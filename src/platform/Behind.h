#pragma once
// The one way work runs behind the window.
//
// Behind::run starts a task on the program's pool of background threads and
// returns its QFuture. A task that can be given up takes a QPromise<T>& as
// its first argument, asks promise.isCanceled() between its steps and adds
// its result with promise.addResult(); future.cancel() asks it to stop. A
// task without a promise simply returns its result.
//
// Behind::then hands the result to an object's thread (the window's, for a
// part of the window) once the task has ended: done(result) runs there
// unless the task was cancelled, gave no result, or the object is gone
// first. Behind::ended runs its call there whatever the outcome, with the
// future to look at. Either way the answer arrives as a queued call between
// two events of that thread, never in the middle of a command.
//
// The pool is the program's own, not Qt's global one, so a long read here
// never keeps a thread from the work Qt itself hands to the global pool,
// and the other way round.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>
#include <utility>

namespace Behind {

QThreadPool &pool();

template <typename Work, typename... Args>
auto run(Work &&work, Args &&...args)
{
    return QtConcurrent::run(&pool(), std::forward<Work>(work), std::forward<Args>(args)...);
}

// Calls onEnd(future) on context's thread once future has ended (finished
// or cancelled), unless context is deleted first.
template <typename T, typename OnEnd>
void ended(const QFuture<T> &future, QObject *context, OnEnd &&onEnd)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, onEnd = std::forward<OnEnd>(onEnd)]() mutable {
                         watcher->deleteLater();
                         onEnd(watcher->future());
                     });
    watcher->setFuture(future);
}

// Calls done(result) (done() for a QFuture<void>) on context's thread once
// future has ended with a result; nothing when it was cancelled without one
// or context was deleted first.
template <typename T, typename Done>
void then(const QFuture<T> &future, QObject *context, Done &&done)
{
    ended(future, context, [done = std::forward<Done>(done)](const QFuture<T> &f) mutable {
        if constexpr (std::is_void_v<T>) {
            if (!f.isCanceled())
                done();
        } else {
            if (f.resultCount() > 0)
                done(f.result());
        }
    });
}

// Waits at most ms for every task of the pool to end; true when they have.
// For the program's last moment and for tests: the window never waits here.
bool waitForAll(int ms);

} // namespace Behind
