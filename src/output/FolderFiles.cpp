#include "output/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all bytes to fd; false with the system's reason.
bool writeAll(int fd, QByteArrayView bytes, QString *error)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = qt_error_string(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Writes all bytes to fd and closes it; false with the system's reason.
bool writeAndClose(int fd, QByteArrayView bytes, QString *error)
{
    if (!writeAll(fd, bytes, error)) {
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    return true;
}

constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;

} // namespace

FolderFiles::FolderFiles(const QString &folder) : m_folder(folder)
{
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        m_openError = qt_error_string(errno);
}

FolderFiles::~FolderFiles()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FolderFiles::pathOf(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

FolderFiles::Placed FolderFiles::writeNew(const QString &name, QByteArrayView bytes, QString *error)
{
    const QByteArray encoded = QFile::encodeName(name);
    if (m_unnamedFiles) {
        const std::optional<Placed> placed = writeUnnamed(encoded, bytes, error);
        if (placed)
            return *placed;
    }
    struct stat st;
    if (::fstatat(m_fd, encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return Placed::Exists;
    // Written whole under a temporary name first, then given its name only
    // where nothing bears it yet: a crash part way leaves no cut-off file
    // under the name.
    QByteArray temporary;
    const int fd = createTemporary(&temporary, error);
    if (fd < 0)
        return Placed::Failed;
    if (!writeAndClose(fd, bytes, error)) {
        discard(temporary);
        return Placed::Failed;
    }
    if (::renameat2(m_fd, temporary.constData(), m_fd, encoded.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Written;
    int code = errno;
    if (code == EINVAL || code == ENOSYS) {
        // A file system without that rename: a second name made where none
        // is, then the temporary one dropped.
        if (::linkat(m_fd, temporary.constData(), m_fd, encoded.constData(), 0) == 0) {
            discard(temporary);
            return Placed::Written;
        }
        code = errno;
    }
    discard(temporary);
    if (code == EEXIST)
        return Placed::Exists;
    *error = qt_error_string(code);
    return Placed::Failed;
}

// Where the file system has them: the bytes written into a file without a
// name in the folder, which then gets its name by a link that fails on any
// entry already there (a link, dangling or not, too). Until then nothing of
// it can be seen, and a crash leaves nothing behind. Two calls fewer than a
// temporary name and a rename for every file. Nothing when the folder takes
// no such file: the caller writes it the other way (and so from then on).
std::optional<FolderFiles::Placed> FolderFiles::writeUnnamed(const QByteArray &encoded, QByteArrayView bytes,
                                                             QString *error)
{
    const int fd = ::openat(m_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file system without unnamed files; any other reason is met
        // again, and reported, the other way.
        m_unnamedFiles = false;
        return std::nullopt;
    }
    if (!writeAll(fd, bytes, error)) {
        ::close(fd);
        return Placed::Failed;
    }
    // The link is made from the descriptor itself where the system lets a
    // process name the files it opened (Linux 6.10 on); else through its
    // entry in the process file system.
    if (m_linkByDescriptor) {
        if (::linkat(fd, "", m_fd, encoded.constData(), AT_EMPTY_PATH) == 0)
            return closeNamed(fd, encoded, error);
        const int code = errno;
        if (code == EEXIST) {
            ::close(fd);
            return Placed::Exists;
        }
        if (code != ENOENT && code != EPERM && code != EINVAL && code != EACCES) {
            ::close(fd);
            *error = qt_error_string(code);
            return Placed::Failed;
        }
        m_linkByDescriptor = false;
    }
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, m_fd, encoded.constData(), AT_SYMLINK_FOLLOW) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EEXIST)
            return Placed::Exists;
        if (code == ENOENT || code == EPERM || code == EXDEV || code == ENOTDIR || code == EACCES) {
            // No process file system to link from: the other way.
            m_unnamedFiles = false;
            return std::nullopt;
        }
        *error = qt_error_string(code);
        return Placed::Failed;
    }
    return closeNamed(fd, encoded, error);
}

// Closes a file just given its name: a failing close takes the name away.
FolderFiles::Placed FolderFiles::closeNamed(int fd, const QByteArray &encoded, QString *error)
{
    if (::close(fd) != 0) {
        // The bytes may not all have reached the file: no name for it.
        *error = qt_error_string(errno);
        ::unlinkat(m_fd, encoded.constData(), 0);
        return Placed::Failed;
    }
    return Placed::Written;
}

bool FolderFiles::replace(const QString &name, QByteArrayView bytes, QString *error)
{
    QByteArray temporary;
    const int fd = createTemporary(&temporary, error);
    if (fd < 0)
        return false;
    if (!writeAndClose(fd, bytes, error)) {
        discard(temporary);
        return false;
    }
    return moveInto(temporary, name, error);
}

int FolderFiles::createTemporary(QByteArray *temporary, QString *error)
{
    int fd = -1;
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        *temporary = ".vellumry-export-" + QByteArray::number(quint64(QRandomGenerator::global()->generate64()), 36)
                     + ".part";
        fd = ::openat(m_fd, temporary->constData(), kCreate, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        *error = qt_error_string(errno);
    return fd;
}

bool FolderFiles::moveInto(const QByteArray &temporary, const QString &name, QString *error)
{
    // rename() replaces a file or a link itself, never what a link points to.
    if (::renameat(m_fd, temporary.constData(), m_fd, QFile::encodeName(name).constData()) == 0)
        return true;
    *error = qt_error_string(errno);
    discard(temporary);
    return false;
}

void FolderFiles::discard(const QByteArray &temporary)
{
    ::unlinkat(m_fd, temporary.constData(), 0);
}

bool FolderFiles::isReadOnlyFile(const QString &name) const
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat st;
    if (::fstatat(m_fd, encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::faccessat(m_fd, encoded.constData(), W_OK, 0) != 0;
}
