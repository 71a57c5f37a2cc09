/*
 * Gathers shared references in one list under a mutex and drops them on a pool task.
 * freeBehindLater adds to the list and posts a single freeBehindNow to the event loop until that
 * call has run; freeBehindNow takes the whole list at once. Each task is counted in running, which
 * freesDone waits on, so data still in the list does not count as pending there.
 */
#include "doclist/FreeBehind.h"

#include "platform/Behind.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QWaitCondition>

#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QMutex waitingMutex;
std::vector<std::shared_ptr<void>> waiting; // guarded by waitingMutex
bool startAsked = false;                    // guarded by waitingMutex
int running = 0;                            // tasks started, not ended; guarded by waitingMutex
QWaitCondition ended;                       // running went down

// Runs work on a task of the program's pool, counted in running.
template <typename Work>
void runCounted(Work &&work)
{
    {
        QMutexLocker lock(&waitingMutex);
        // Counted before the hand-over, so a freesDone called right afterwards already sees this
        // task.
        ++running;
    }
    Behind::run([work = std::forward<Work>(work)]() mutable {
        // Runs without the mutex: a destructor called here may itself use freeBehindLater, which
        // locks it.
        work();
        QMutexLocker lock(&waitingMutex);
        --running;
        ended.wakeAll();
    });
}

} // namespace

void freeBehindNow()
{
    std::vector<std::shared_ptr<void>> taken;
    {
        QMutexLocker lock(&waitingMutex);
        taken.swap(waiting);
        // Lets the next freeBehindLater post again; a call still queued may then find the list
        // empty and returns below.
        startAsked = false;
    }
    if (taken.empty())
        return;
    // The task holds the last references.
    runCounted([taken = std::move(taken)]() mutable { taken.clear(); });
}

void freeBehindLater(std::shared_ptr<void> data)
{
    if (!data)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    bool ask = false;
    {
        QMutexLocker lock(&waitingMutex);
        waiting.push_back(std::move(data));
        ask = app && !startAsked;
        startAsked = startAsked || ask;
    }
    if (!app)
        freeBehindNow();
    else if (ask)
        QMetaObject::invokeMethod(app, &freeBehindNow, Qt::QueuedConnection);
}

void giveBackFreeMemory()
{
#if defined(__GLIBC__)
    runCounted([] { malloc_trim(0); });
#endif
}

bool freesDone(int ms)
{
    QDeadlineTimer deadline(ms);
    QMutexLocker lock(&waitingMutex);
    while (running > 0) {
        if (!ended.wait(&waitingMutex, deadline))
            return running == 0;
    }
    return true;
}
