#include "platform/BehindTask.h"

#include "platform/Behind.h"

BehindTask::BehindTask(QObject *parent) : QObject(parent)
{
}

BehindTask::~BehindTask()
{
    stopAndWait();
}

bool BehindTask::Start()
{
    if (isRunning())
        return false;
    // The work as it stands at the start: a later change of Run reaches the next run.
    m_run = Behind::run([work = Run](QPromise<void> &promise) {
        if (work)
            work(promise);
    });
    Behind::ended(m_run, this, [this](const QFuture<void> &) { emit ended(); });
    return true;
}

void BehindTask::Stop()
{
    m_run.cancel();
}

bool BehindTask::stopAndWait()
{
    if (!isRunning())
        return false;
    m_run.cancel();
    // A run not yet taken up by the pool ends here at once, as cancelled;
    // one under way ends at its next check of the promise.
    m_run.waitForFinished();
    return true;
}
