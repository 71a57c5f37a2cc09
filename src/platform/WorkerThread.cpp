/*
 * Runs the caller's hook on a thread that ends by a polled flag; the destructor raises the flag
 * before waiting, so a run that never checks it blocks destruction.
 */
#include "platform/WorkerThread.h"

WorkerThread::WorkerThread(QObject *parent) : QThread(parent)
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
    // Cleared before start(), so a Stop() that follows at once is not lost.
    m_stop.store(false, std::memory_order_release);
    if (StackSize > 0)
        setStackSize(uint(StackSize));
    start(qtPriority(Priority));
    return true;
}

void WorkerThread::Stop()
{
    m_stop.store(true, std::memory_order_release);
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

void WorkerThread::run()
{
    if (Run)
        Run(this);
}
