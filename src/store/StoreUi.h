#pragma once
// What the document database asks of the window while it works: messages,
// the upgrade wait window and a chance to keep the window responsive during
// long passes. The main window gives the real one; this base answers nothing
// (no messages, "no" to every question) for headless use.

#include <QElapsedTimer>
#include <QFuture>
#include <QString>
#include <QStringList>

class StoreUi
{
public:
    virtual ~StoreUi() = default;
    virtual void error(const QString &message, const QString &explanation) { Q_UNUSED(message) Q_UNUSED(explanation) }
    virtual void info(const QString &message, const QString &explanation) { Q_UNUSED(message) Q_UNUSED(explanation) }
    // Asks a yes / cancel question; true for yes.
    virtual bool askYes(const QString &message, const QString &explanation)
    {
        Q_UNUSED(message) Q_UNUSED(explanation)
        return false;
    }
    virtual void showUpgradeWait() {}
    // With the upgrade wait window shown, waits for the upgrade running
    // behind the window to end and answers true; the window's own waits
    // modally (the wait window turns, user input waits). This one answers
    // false at once: its caller then yields while it waits.
    virtual bool waitUpgrade(const QFuture<void> &upgrade)
    {
        Q_UNUSED(upgrade)
        return false;
    }
    virtual void closeUpgradeWait() {}
    // Lets the window handle its pending events (never user input).
    virtual void yield() {}
    virtual void setBusy(bool busy) { Q_UNUSED(busy) }
};

// Holds the first error back (title, text) for its caller to tell or
// drop; everything else reaches ui (none: nothing is asked or shown, for
// work on a thread other than the window's).
class HeldErrorsUi : public StoreUi
{
public:
    explicit HeldErrorsUi(StoreUi *ui = nullptr) : m_ui(ui) {}
    void error(const QString &message, const QString &explanation) override
    {
        if (title.isEmpty() && text.isEmpty()) {
            title = message;
            text = explanation;
        }
    }
    void info(const QString &message, const QString &explanation) override
    {
        if (m_ui)
            m_ui->info(message, explanation);
    }
    bool askYes(const QString &message, const QString &explanation) override
    {
        return m_ui && m_ui->askYes(message, explanation);
    }
    void showUpgradeWait() override
    {
        if (m_ui)
            m_ui->showUpgradeWait();
    }
    bool waitUpgrade(const QFuture<void> &upgrade) override { return m_ui && m_ui->waitUpgrade(upgrade); }
    void closeUpgradeWait() override
    {
        if (m_ui)
            m_ui->closeUpgradeWait();
    }
    void yield() override
    {
        if (m_ui)
            m_ui->yield();
    }
    void setBusy(bool busy) override
    {
        if (m_ui)
            m_ui->setBusy(busy);
    }

    QString title;
    QString text;

private:
    StoreUi *m_ui;
};

// Calls StoreUi::yield at most every 50 ms while a pass streams its rows, so
// the cost stays the same whatever the number of rows.
class PassYield
{
public:
    explicit PassYield(StoreUi *ui) : m_ui(ui) { m_timer.start(); }
    // Least time between two yields; tests set 0 to yield every 64 rows.
    static inline int intervalMs = 50;

    void operator()()
    {
        if (m_ui && ++m_count % 64 == 0 && m_timer.elapsed() >= intervalMs) {
            m_ui->yield();
            m_timer.restart();
        }
    }

private:
    StoreUi *m_ui;
    QElapsedTimer m_timer;
    unsigned m_count = 0;
};

// Keeps a whole-table pass from being started again while it runs (a yield
// may deliver an event that asks for the same pass).
class PassGuard
{
public:
    explicit PassGuard(bool &flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
    ~PassGuard()
    {
        if (m_entered)
            m_flag = false;
    }
    bool entered() const { return m_entered; }

private:
    bool &m_flag;
    bool m_entered;
};
