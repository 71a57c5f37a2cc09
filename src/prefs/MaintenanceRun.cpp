/*
 * Advances the maintenance work as a state machine: each tick does the work of m_step and picks
 * the step that follows. The owner starts a run, ticks it until tick returns true, then reads the
 * first failure noted. An answer from the pass is tied to its run by a shared number, which start,
 * cancel and the destructor change so that old answers are dropped.
 */
#include "prefs/MaintenanceRun.h"

MaintenanceRun::MaintenanceRun(Operations operations) : m_ops(std::move(operations)) {}

// Runs are numbered from 2 up, so 0 matches none of them: a late answer, which holds its own share
// of the number, sees the change and leaves the destroyed object alone.
MaintenanceRun::~MaintenanceRun()
{
    *m_runNumber = 0;
}

void MaintenanceRun::start()
{
    ++*m_runNumber;
    m_waiting = false;
    m_step = UpdateText;
    m_running = true;
    m_bar = 0;
    m_barVisible = true;
    m_failure.reset();
}

void MaintenanceRun::follow()
{
    start();
    m_step = Follow;
    if (m_ops.threadProgress)
        m_bar = m_ops.threadProgress();
}

void MaintenanceRun::cancel()
{
    ++*m_runNumber;
    m_waiting = false;
    m_running = false;
    m_step = End;
    m_label.clear();
    m_bar = 0;
    m_barVisible = false;
}

void MaintenanceRun::note(const std::optional<QString> &failure)
{
    if (failure && !m_failure)
        m_failure = failure;
}

void MaintenanceRun::show()
{
    if (m_ops.shown)
        m_ops.shown();
}

bool MaintenanceRun::tick(bool box)
{
    // A long step may open a dialog whose event loop delivers further
    // ticks: they do nothing until the step has returned.
    if (!m_running || m_inTick)
        return false;
    m_inTick = true;
    // Without the box the three bar values are 20, 80 and 100; with it they are 2, 8 and 10.
    const int factor = box ? 1 : 10;
    int next = m_step;
    switch (m_step) {
    case UpdateText:
        m_label = QStringLiteral("Update DB index...");
        next = Update;
        break;
    case Update:
        if (m_waiting)
            break;
        m_bar = 2 * factor;
        show();
        next = VacuumText;
        if (m_ops.updateIndex) {
            // Set before the call because the pass may answer inside it: m_waiting is then false
            // again below and the run goes on to VacuumText, otherwise it stays at Update.
            m_waiting = true;
            m_ops.updateIndex([this, number = m_runNumber, run = *m_runNumber](const std::optional<QString> &failure) {
                // Compared before any member is touched, since the run object may be gone by now.
                if (*number != run)
                    return;
                note(failure);
                m_waiting = false;
                // Answered after its tick: the next tick goes on.
                if (!m_inTick)
                    m_step = VacuumText;
            });
            if (m_waiting)
                next = Update;
        }
        break;
    case VacuumText:
        m_label = QStringLiteral("Vacuum, please wait...");
        next = Vacuum;
        break;
    case Vacuum:
        m_bar = 8 * factor;
        show();
        // A failure is only noted, so ANALYZE still runs after a failed VACUUM.
        if (m_ops.execute)
            note(m_ops.execute(QStringLiteral("VACUUM")));
        next = AnalyzeText;
        break;
    case AnalyzeText:
        m_label = QStringLiteral("Analyze...");
        next = Analyze;
        break;
    case Analyze:
        m_bar = 10 * factor;
        show();
        if (m_ops.execute)
            note(m_ops.execute(QStringLiteral("ANALYZE")));
        next = Index;
        break;
    case Index:
        if (box) {
            m_label = QStringLiteral("Index PDF...");
            show();
            // 10 is where ANALYZE left the bar with the box ticked, so the bar does not jump back.
            if (m_ops.setThreadProgress)
                m_ops.setThreadProgress(10);
            if (m_ops.threadBusy && m_ops.threadBusy() && m_ops.stopThread)
                m_ops.stopThread();
            if (m_ops.startThread)
                m_ops.startThread();
            next = Follow;
        } else {
            next = End;
        }
        break;
    case Follow: {
        // Without a progress call 100 is assumed, which makes End the next step.
        const int progress = m_ops.threadProgress ? m_ops.threadProgress() : 100;
        if (m_bar != progress)
            m_bar = progress;
        // A thread that stopped short of 100 ends the run as well.
        const bool busy = m_ops.threadBusy && m_ops.threadBusy();
        if (progress >= 100 || !busy)
            next = End;
        break;
    }
    case End:
        m_label.clear();
        m_bar = 0;
        m_barVisible = false;
        m_running = false;
        // This case returns early and must clear m_inTick itself; left set, it would block every
        // tick of a later run.
        m_inTick = false;
        return true;
    default:
        break;
    }
    m_step = next;
    m_inTick = false;
    return false;
}
