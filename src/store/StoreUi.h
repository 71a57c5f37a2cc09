#pragma once
// What the document database asks of the window while it works: messages,
// the upgrade wait window and the busy cursor. The main window gives the
// real one; this base answers nothing (no messages, "no" to every question)
// for headless use.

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
    // With the upgrade wait window shown, may wait for the upgrade running
    // behind the window to end and answer true. This one answers false at
    // once: its caller then waits for the end itself. (The window's
    // commands wait for nothing: they go on in a call once the upgrade has
    // ended, VersionCheck::checkThen.)
    virtual bool waitUpgrade(const QFuture<void> &upgrade)
    {
        Q_UNUSED(upgrade)
        return false;
    }
    virtual void closeUpgradeWait() {}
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

// Keeps a whole-table pass from being started again while it runs (a
// dialog it shows may deliver an event that asks for the same pass).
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
