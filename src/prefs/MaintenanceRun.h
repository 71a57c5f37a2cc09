#pragma once
// The database maintenance run of the preferences' database page, without
// widgets or timer: the maintenance pass over all documents, VACUUM,
// ANALYZE and, when asked, a new text index of the stored PDF files built
// by the main window's index thread, whose progress the run follows. The
// owner calls tick() every 250 ms; each tick performs one step, and the step
// text is set one tick before each long step so the window shows it first.
//
// Steps and what they show:
//   0   "Update DB index..."             1   bar 2 x f, the maintenance pass
//   2   "Vacuum, please wait..."         3   bar 8 x f, VACUUM
//   4   "Analyze..."                     5   bar 10 x f, ANALYZE
//   10  with the box ticked: "Index PDF...", progress 10, the thread
//       stopped when busy and started again, then 100; otherwise 200
//   100 the bar follows the thread's progress until it is 100 or the
//       thread no longer runs
//   200 the end: no text, bar 0 and hidden
// f is 1 while the box is ticked (the thread fills 10 to 100), else 10.
//
// The run keeps the first failure of the pass, VACUUM or ANALYZE, and
// reports that one, so a failed VACUUM is never read as a success.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MaintenanceRun
{
public:
    struct Operations
    {
        // Starts the maintenance pass over all documents; it answers done
        // with the failure's message once it has ended (at once or later,
        // on the owner's thread).
        std::function<void(std::function<void(const std::optional<QString> &failure)> done)> updateIndex;
        // Runs a statement on the open archive; the failure's message.
        std::function<std::optional<QString>(const QString &sql)> execute;
        // The index thread: busy (running, waiting or paused), its stop
        // (cooperative, waits until it has ended), its start and its
        // progress in percent.
        std::function<bool()> threadBusy;
        std::function<void()> stopThread;
        std::function<void()> startThread;
        std::function<int()> threadProgress;
        std::function<void(int percent)> setThreadProgress;
        // The text or the bar changed and a long step follows: the owner
        // shows them now.
        std::function<void()> shown;
    };

    enum Step : int {
        UpdateText = 0, Update = 1, VacuumText = 2, Vacuum = 3, AnalyzeText = 4, Analyze = 5,
        Index = 10, Follow = 100, End = 200
    };

    explicit MaintenanceRun(Operations operations = {});
    ~MaintenanceRun();
    MaintenanceRun(const MaintenanceRun &) = delete;
    MaintenanceRun &operator=(const MaintenanceRun &) = delete;
    void setOperations(Operations operations) { m_ops = std::move(operations); }

    // Starts a run at step 0 with the bar shown at 0.
    void start();
    // Follows an index thread that was busy when the window opened (step
    // 100): nothing runs beside it on the archive.
    void follow();
    // Ends a run at once (the database is about to change); no message.
    void cancel();

    // One step; box is whether the new text index is asked for. True when
    // this tick ended the run: the owner then refreshes and reports. While
    // the maintenance pass has not answered, a tick does nothing; its answer
    // readies the next step.
    bool tick(bool box);

    bool running() const { return m_running; }
    int step() const { return m_step; }
    QString label() const { return m_label; }
    int bar() const { return m_bar; }
    bool barVisible() const { return m_barVisible; }
    // The first failure of the run, none after a success.
    const std::optional<QString> &failure() const { return m_failure; }

private:
    void note(const std::optional<QString> &failure);
    void show();

    Operations m_ops;
    int m_step = UpdateText;
    bool m_running = false;
    bool m_inTick = false;
    bool m_waiting = false;   // the maintenance pass has not answered yet
    // The number of the current run, shared with the pass's answer: an
    // answer to a run cancelled, started anew or gone is dropped.
    std::shared_ptr<quint64> m_runNumber = std::make_shared<quint64>(1);
    QString m_label;
    int m_bar = 0;
    bool m_barVisible = false;
    std::optional<QString> m_failure;
};
