#include "output/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all bytes to fd and closes it; false with the system's reason.
bool writeAndClose(int fd, QByteArrayView bytes, QString *error)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = qt_error_string(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        data += n;
        left -= n;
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
