#include "platform/InstanceLock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

// A lock file that names no holder this long after it was written was left
// half-made; the holder writes its name right after creating it.
constexpr qint64 kDamagedAfterMs = 5000;
constexpr int kRetryMs = 100;

} // namespace

InstanceLock::InstanceLock(const QString &lockFilePath) : m_lock(lockFilePath), m_path(lockFilePath)
{
    // Never stale by age: the holder may run for weeks. A lock counts as
    // left behind only when the process it names no longer runs.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    if (m_first.valid())
        m_first.wait();
}

void InstanceLock::tryInBackground()
{
    if (m_first.valid())
        return;
    m_first = std::async(std::launch::async, [this] { return m_lock.tryLock(0); });
}

InstanceLock::Outcome InstanceLock::claim(const QStringList &documents,
                                          const std::function<bool(const QStringList &)> &handOver,
                                          int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    if (m_first.valid() && m_first.get())
        return Outcome::Holder;
    for (;;) {
        if (m_lock.tryLock(0))
            return Outcome::Holder;
        if (m_lock.error() != QLockFile::LockFailedError) {
            m_error = m_lock.error() == QLockFile::PermissionError
                          ? QStringLiteral("Permission denied: %1").arg(m_path)
                          : QStringLiteral("The lock file %1 cannot be made").arg(m_path);
            return Outcome::Unavailable;
        }
        if (handOver && handOver(documents))
            return Outcome::HandedOver;
        qint64 pid = 0;
        QString host, application;
        if (!m_lock.getLockInfo(&pid, &host, &application)) {
            const QDateTime written = QFileInfo(m_path).lastModified();
            if (written.isValid() && written.msecsTo(QDateTime::currentDateTime()) > kDamagedAfterMs
                && m_lock.removeStaleLockFile())
                continue;
        }
        if (deadline.hasExpired())
            return Outcome::NoAnswer;
        QThread::msleep(kRetryMs);
    }
}
