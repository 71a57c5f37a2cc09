#include "platform/WorkerThread.h"

#include "platform/Behind.h"

#include <QDeadlineTimer>

WorkerThread::WorkerThread(QObject *parent) : QObject(parent)
{
}

WorkerThread::~WorkerThread()
{
    Stop();
    wait();
}

bool WorkerThread::Start()
{
    if (isRunning())
        return false;
    {
        QMutexLocker lock(&m_end->mutex);
        m_end->done = false;
    }
    m_run = Behind::run([this, end = m_end](QPromise<void> &promise) {
        {
            QMutexLocker lock(&end->mutex);
            end->promise = &promise;
        }
        if (Run)
            Run(this);
        QMutexLocker lock(&end->mutex);
        end->promise = nullptr;
        end->done = true;
        end->ended.wakeAll();
    });
    return true;
}

void WorkerThread::Stop()
{
    m_run.cancel();
}

bool WorkerThread::stopRequested() const
{
    QMutexLocker lock(&m_end->mutex);
    return m_end->promise && m_end->promise->isCanceled();
}

bool WorkerThread::wait(int ms)
{
    QDeadlineTimer limit(QDeadlineTimer::Forever);
    if (ms >= 0)
        limit.setRemainingTime(ms);
    QMutexLocker lock(&m_end->mutex);
    // A run cancelled before it began never runs and tells no end: then
    // its future says so, looked at between short waits.
    while (!m_end->done && isRunning()) {
        if (limit.hasExpired())
            return false;
        const qint64 left = limit.remainingTime();
        m_end->ended.wait(&m_end->mutex, QDeadlineTimer(left < 0 ? 20 : qMin<qint64>(left, 20)));
    }
    // The run has returned; its future ends a moment later.
    lock.unlock();
    m_run.waitForFinished();
    return true;
}

QThread::Priority WorkerThread::qtPriority(int priority)
{
    if (priority <= 1)
        return QThread::LowestPriority;
    if (priority < 5)
        return QThread::LowPriority;
    if (priority == 5)
        return QThread::NormalPriority;
    if (priority < 10)
        return QThread::HighPriority;
    return QThread::HighestPriority;
}
