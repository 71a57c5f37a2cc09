#include "platform/PageCache.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads [from, to) of the file, in steps of the buffer, until stopped; the
// bytes read.
qint64 readRange(int fd, qint64 from, qint64 to, std::vector<char> &buffer, const std::atomic<bool> *stop)
{
    qint64 read = 0;
    while (from < to && !(stop && stop->load(std::memory_order_relaxed))) {
        const size_t step = static_cast<size_t>(std::min<qint64>(to - from, static_cast<qint64>(buffer.size())));
        const ssize_t n = ::pread(fd, buffer.data(), step, from);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        from += n;
        read += n;
    }
    return read;
}

} // namespace

namespace PageCache {

qint64 warm(const QString &path, const std::atomic<bool> *stop)
{
    const QByteArray name = path.toLocal8Bit();
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    qint64 read = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const qint64 size = info.st_size;
        std::vector<char> buffer(1 << 20);
        const long page = ::sysconf(_SC_PAGESIZE);
        // Which pages are in memory: the file mapped, never touched, only
        // to ask. Without that answer the whole file is read.
        void *map = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
        std::vector<unsigned char> resident(static_cast<size_t>((size + page - 1) / page));
        if (map != MAP_FAILED && ::mincore(map, static_cast<size_t>(size), resident.data()) == 0) {
            size_t i = 0;
            while (i < resident.size()) {
                if (resident[i] & 1) {
                    ++i;
                    continue;
                }
                size_t end = i;
                while (end < resident.size() && !(resident[end] & 1))
                    ++end;
                read += readRange(fd, qint64(i) * page, std::min<qint64>(qint64(end) * page, size), buffer, stop);
                i = end;
            }
        } else {
            read = readRange(fd, 0, size, buffer, stop);
        }
        if (map != MAP_FAILED)
            ::munmap(map, static_cast<size_t>(size));
    }
    ::close(fd);
    return read;
}

QStringList loadedLibraries()
{
    QStringList files;
    ::dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            // The program itself has an empty name; the kernel's shared
            // object no file.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &files);
    files.removeDuplicates();
    return files;
}

} // namespace PageCache
