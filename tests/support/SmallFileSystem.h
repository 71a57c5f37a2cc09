#pragma once
// A small file system of the test's own (a tmpfs), for running into a full
// disk for real. It is mounted in the mount namespace the test process
// entered at its start (TestMain.cpp), so nothing outlives the process and
// every thread of it, and every program it starts, sees it. Where the test
// may not mount one, mounted() is false and the test is skipped.

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, const char *size) : m_folder(folder.toLocal8Bit())
    {
        QDir().mkpath(folder);
        const QByteArray options = QByteArray("size=") + size;
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }

    // Makes the mounted file system read-only, as a read-only disk or a
    // folder without write rights (which do not stop the superuser); true
    // when it is.
    bool makeReadOnly()
    {
        return m_mounted
               && ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                          nullptr)
                      == 0;
    }

    // Writes a file until the file system holds no more; true when it ended
    // full.
    static bool fill(const QString &path)
    {
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray chunk(4096, 'x');
        qint64 written = 0;
        ssize_t n = 0;
        while ((n = ::write(fd, chunk.constData(), chunk.size())) > 0)
            written += n;
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full && written > 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
