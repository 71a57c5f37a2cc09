#include "platform/Behind.h"

namespace Behind {

QThreadPool &pool()
{
    // Tasks here include reads that wait on a disk or a worker process for
    // long stretches; enough threads that one of those never holds back a
    // quick one. Idle threads end after the pool's usual expiry.
    static QThreadPool *const threads = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(qMax(16, QThread::idealThreadCount() * 2));
        return p;
    }();
    return *threads;
}

bool waitForAll(int ms)
{
    return pool().waitForDone(ms);
}

} // namespace Behind
