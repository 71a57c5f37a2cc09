#pragma once
// A worker thread as the windows declare one: a priority (5 normal, lower
// values lower, higher values higher), a stack size (0: the system's), a
// name for debuggers, and a Run hook that does the work on the thread. It
// is never killed: Stop raises a flag that the run asks for between its
// steps and then returns. ThreadState tells whether it runs.
//
// The run must not touch widgets, timers or a database connection of the
// main thread; it reports through queued signals and opens its own
// connection.

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class WorkerThread : public QThread
{
    Q_OBJECT
public:
    enum State { Running = 0, Waiting = 1, Paused = 2, Sleeping = 3, NotRunning = 4 };

    explicit WorkerThread(QObject *parent = nullptr);
    // Asks the run to stop and waits for it to return.
    ~WorkerThread() override;

    int Priority = 5;
    qint64 StackSize = 0;
    QString DebugIdentifier;   // kept for debuggers; the thread keeps its object name

    // The work, on the thread; the thread is its argument.
    std::function<void(WorkerThread *thread)> Run;

    // Starts the run when the thread is not running (the stop flag is
    // cleared first); false when it runs already.
    bool Start();
    // Asks the run to end at its next check; returns at once.
    void Stop();
    bool stopRequested() const { return m_stop.load(std::memory_order_acquire); }
    State ThreadState() const { return isRunning() ? Running : NotRunning; }

    // The thread priority a priority value stands for.
    static QThread::Priority qtPriority(int priority);

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
};
