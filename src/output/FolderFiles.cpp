#include "output/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned g_namings = FolderFiles::AllNamings;

constexpr char kTemporaryStart[] = ".vellumry-export-";
constexpr char kTemporaryEnd[] = ".part";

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

constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;

// A way of naming that this file system does not offer (rather than a
// refusal of this name): the next way is tried.
bool notOffered(int code)
{
    return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP || code == EPERM;
}

// Takes a lock on the whole of an open file, shared or not, without
// waiting; 0, or the system's reason.
int lockWhole(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

// Whether the entry of that name in the folder is the open file fd.
bool isNamed(int folder, const char *name, int fd)
{
    struct stat named, open;
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

} // namespace

void FolderFiles::setNamings(unsigned namings)
{
    g_namings = namings;
}

FolderFiles::FolderFiles(const QString &folder) : m_folder(folder), m_namings(g_namings)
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
    // A taken name is told before anything is written: the file that
    // replaces it is then written once, by replace().
    struct stat st;
    if (::fstatat(m_fd, encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return Placed::Exists;
    if (m_namings & UnnamedFile) {
        const std::optional<Placed> placed = writeUnnamed(encoded, bytes, error);
        if (placed)
            return *placed;
    }
    // Written whole under a temporary name first, then given its name only
    // where nothing bears it yet: a crash part way leaves no cut-off file
    // under the name.
    QByteArray temporary;
    const int fd = createTemporary(&temporary, error);
    if (fd < 0)
        return Placed::Failed;
    // The descriptor stays open, and so the file locked, until it has its name.
    int code = 0;
    const std::optional<Placed> placed =
        writeAll(fd, bytes, error) ? nameTemporary(temporary, encoded, &code) : std::nullopt;
    if (placed == Placed::Written)
        return closeNamed(fd, encoded, error);
    ::close(fd);
    discard(temporary);
    if (placed)
        return *placed;
    if (code != 0)
        *error = qt_error_string(code);
    return Placed::Failed;
}

// Gives the temporary file the name where nothing bears it, each way the
// file system allows in turn: Written, Exists (nothing changed), or nothing
// with the system's reason in *code. The temporary name is gone once the
// file has its name, except after a rename that never replaces.
std::optional<FolderFiles::Placed> FolderFiles::nameTemporary(const QByteArray &temporary, const QByteArray &encoded,
                                                              int *code)
{
    const char *from = temporary.constData();
    const char *to = encoded.constData();
    *code = EOPNOTSUPP;
    if (m_namings & RenameNoReplace) {
        if (::renameat2(m_fd, from, m_fd, to, RENAME_NOREPLACE) == 0)
            return Placed::Written;
        *code = errno;
        if (*code == EEXIST)
            return Placed::Exists;
        if (!notOffered(*code))
            return std::nullopt;
        m_namings &= ~RenameNoReplace;
    }
    if (m_namings & HardLink) {
        // A second name made where none is, then the temporary one dropped.
        if (::linkat(m_fd, from, m_fd, to, 0) == 0) {
            discard(temporary);
            return Placed::Written;
        }
        *code = errno;
        if (*code == EEXIST)
            return Placed::Exists;
        if (!notOffered(*code))
            return std::nullopt;
        m_namings &= ~HardLink;
    }
    if (m_namings & RenameWhereFree) {
        // No way that refuses a taken name: the rename right after the
        // name was found free (writeNew looked before the file was
        // written; it looks again now). Only an entry made in between
        // these two calls could be replaced.
        struct stat st;
        if (::fstatat(m_fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
            return Placed::Exists;
        if (::renameat(m_fd, from, m_fd, to) == 0)
            return Placed::Written;
        *code = errno;
    }
    return std::nullopt;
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
        m_namings &= ~UnnamedFile;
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
        if (code == ENOENT || code == EXDEV || code == ENOTDIR || code == EACCES || notOffered(code)) {
            // No process file system to link from, or no links at all: the other way.
            m_namings &= ~UnnamedFile;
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
    // What the name held until now is given up only for a file on the disk.
    bool written = writeAll(fd, bytes, error);
    if (written && ::fdatasync(fd) != 0) {
        *error = qt_error_string(errno);
        written = false;
    }
    if (!written || !moveInto(temporary, name, error)) {
        ::close(fd);
        discard(temporary);
        return false;
    }
    return closeNamed(fd, QFile::encodeName(name), error) == Placed::Written;
}

int FolderFiles::createTemporary(QByteArray *temporary, QString *error)
{
    int code = EEXIST;
    for (int attempt = 0; attempt < 32; ++attempt) {
        *temporary = kTemporaryStart + QByteArray::number(quint64(QRandomGenerator::global()->generate64()), 36)
                     + kTemporaryEnd;
        const int fd = ::openat(m_fd, temporary->constData(), kCreate, 0666);
        if (fd < 0) {
            code = errno;
            if (code == EEXIST)
                continue;
            break;
        }
        // Locked while this descriptor is open, so that removeLeftovers()
        // knows it for a live one. Between the creation and the lock it may
        // have been taken for a leftover: then another name is tried. A file
        // system without locks has its files left alone by removeLeftovers().
        const int locked = lockWhole(fd, F_WRLCK);
        if ((locked == EAGAIN || locked == EACCES) || (locked == 0 && !isNamed(m_fd, temporary->constData(), fd))) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    *error = qt_error_string(code);
    return -1;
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

void FolderFiles::removeLeftovers()
{
    const int listed = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR *dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    const size_t startLength = std::strlen(kTemporaryStart), endLength = std::strlen(kTemporaryEnd);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        const size_t length = std::strlen(name);
        if (length <= startLength + endLength || std::strncmp(name, kTemporaryStart, startLength) != 0
            || std::strcmp(name + length - endLength, kTemporaryEnd) != 0)
            continue;
        const int fd = ::openat(m_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Only a regular file that no writer holds locked, and still the
        // one of that name while this lock keeps writers away.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockWhole(fd, F_RDLCK) == 0 && isNamed(m_fd, name, fd))
            ::unlinkat(m_fd, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool FolderFiles::syncToDisk(QString *error)
{
    if (::syncfs(m_fd) == 0)
        return true;
    *error = qt_error_string(errno);
    return false;
}

bool FolderFiles::isReadOnlyFile(const QString &name) const
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat st;
    if (::fstatat(m_fd, encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::faccessat(m_fd, encoded.constData(), W_OK, 0) != 0;
}
