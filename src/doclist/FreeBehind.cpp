#include "doclist/FreeBehind.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QThreadPool>

#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QMutex waitingMutex;
std::vector<std::shared_ptr<void>> waiting; // guarded by waitingMutex
bool startAsked = false;                    // guarded by waitingMutex

} // namespace

void freeBehindNow()
{
    std::vector<std::shared_ptr<void>> taken;
    {
        QMutexLocker lock(&waitingMutex);
        taken.swap(waiting);
        startAsked = false;
    }
    if (taken.empty())
        return;
    // The pool thread holds the last references.
    QThreadPool::globalInstance()->start([taken = std::move(taken)]() mutable { taken.clear(); });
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
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}
