#pragma once
// One running program per data folder. The first start takes a lock file in
// the application folder and holds it until it ends; a start that finds the
// lock held hands its documents over to the holder and ends. This is settled
// before anything of the folder is read or written, so two starts at the same
// moment can never both work on the same settings and archives.
//
// A lock left behind by a program that no longer runs (it crashed or was
// killed) is taken over; so is a lock file too damaged to name its holder,
// once it is a few seconds old.

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>

class InstanceLock
{
public:
    // The lock file's name in the application folder.
    static constexpr auto FileName = "Vellumry.lock";

    explicit InstanceLock(const QString &lockFilePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    enum class Outcome {
        Holder,      // this program holds the lock and runs
        HandedOver,  // another one runs and took the documents: end
        NoAnswer,    // another one holds the lock but did not take them in time: end
        Unavailable, // no lock can be made here (no folder, no right to write)
    };

    // Takes the lock, or hands the documents to its holder: handOver(documents)
    // answers whether the running program took them. While the lock is held
    // by a program that does not answer yet (it may be starting), both are
    // tried again until `patienceMs` have passed.
    Outcome claim(const QStringList &documents,
                  const std::function<bool(const QStringList &documents)> &handOver, int patienceMs);

    // Makes the first attempt at the lock on a thread of its own, so that
    // making the file and writing it through to the disk (which waits on the
    // disk's journal, long when the disk is busy) run beside the rest of the
    // start; claim() takes its outcome before trying again itself.
    void tryInBackground();

    bool isHeld() const { return m_lock.isLocked(); }
    // The file system's reason when the outcome was Unavailable.
    QString errorText() const { return m_error; }

private:
    QLockFile m_lock;
    QString m_path;
    QString m_error;
    // The attempt of tryInBackground(); it ends before the lock goes.
    std::future<bool> m_first;
};
