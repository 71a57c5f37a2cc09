#pragma once
// A worker thread as the windows declare one: a priority (5 normal, lower
// values lower, higher values higher), a stack size (0: the system's), a
// name for debuggers, and a Run hook that does the work. The run is a task
// behind the window (platform/Behind.h) on the program's pool; it is never
// killed: Stop cancels the task's future, which the run asks for between
// its steps (stopRequested) and then returns. ThreadState tells whether it
// runs.
//
// The priority and the stack size are kept as declared but not applied:
// the pool's threads have the system's stack, and on Linux the priority of
// a normal thread changes nothing.
//
// The run must not touch widgets, timers or a database connection of the
// main thread; it reports through queued signals and opens its own
// connection.

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>

class WorkerThread : public QObject
{
    Q_OBJECT
public:
    enum State { Running = 0, Waiting = 1, Paused = 2, Sleeping = 3, NotRunning = 4 };

    explicit WorkerThread(QObject *parent = nullptr);
    // Asks the run to stop and waits for it to return.
    ~WorkerThread() override;

    int Priority = 5;
    qint64 StackSize = 0;
    QString DebugIdentifier;   // kept for debuggers

    // The work, behind the window; the worker is its argument.
    std::function<void(WorkerThread *thread)> Run;

    // Starts the run when none runs; false when it runs already.
    bool Start();
    // Asks the run to end at its next check; returns at once.
    void Stop();
    // On the run: it is asked to end.
    bool stopRequested() const;
    State ThreadState() const { return isRunning() ? Running : NotRunning; }
    // Whether the run has not ended yet.
    bool isRunning() const { return !m_run.isFinished(); }
    // Waits at most ms (no limit: -1) for the run to end; true when it has.
    bool wait(int ms = -1);

    // The thread priority a priority value stands for.
    static QThread::Priority qtPriority(int priority);

private:
    // What the run and the waiters share; the run may outlive a wait.
    struct End {
        QMutex mutex;
        QWaitCondition ended;
        QPromise<void> *promise = nullptr; // the run's, while it runs
        bool done = false;                  // the last run has returned
    };
    QFuture<void> m_run;
    std::shared_ptr<End> m_end = std::make_shared<End>();
};
