#pragma once
// One piece of a window's work that runs behind the window (Behind::run),
// one run at a time, kept as a control of the window under its name. Run is
// the work: it is given its promise and asks promise.isCanceled() between
// its steps. Start starts a run when none is running; Stop asks the run to
// end and returns at once; stopAndWait asks and returns once the run has
// ended, through the run's future (the caller's thread blocks meanwhile and
// handles no event). A run stopped before the pool took it up never
// starts. ended is raised on the object's thread after every run, however
// it ended, unless the object is gone first.
//
// The run must not touch widgets, timers or a database connection of the
// window's thread; it opens its own connection.

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <functional>

class BehindTask : public QObject
{
    Q_OBJECT
public:
    explicit BehindTask(QObject *parent = nullptr);
    // Asks a running run to end and waits for it.
    ~BehindTask() override;

    std::function<void(QPromise<void> &promise)> Run;

    // Starts a run when none is running; false when one runs already.
    bool Start();
    // Asks the run to end at its next check; returns at once.
    void Stop();
    // Asks the run to end and waits until it has; true when one was running.
    bool stopAndWait();
    // Whether a run has been started and has not ended yet.
    bool isRunning() const { return !m_run.isFinished(); }

    Q_SIGNAL void ended();

private:
    QFuture<void> m_run;
};
