#include "platform/DocumentChannel.h"

#include "platform/AppFolders.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x56454C44; // "VELD"
constexpr quint32 kVersion = 1;
constexpr qint64 kMaxMessage = 4 * 1024 * 1024;
constexpr char kAck = 'K';

// The socket address of a path; false when the path does not fit in one.
bool addressOf(const QString &path, sockaddr_un *address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (native.isEmpty() || native.size() >= qsizetype(sizeof(address->sun_path)))
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// A new socket for the path's address, non-blocking; -1 when the path does
// not fit in an address or no socket can be had.
int socketFor(const QString &path, sockaddr_un *address)
{
    if (!addressOf(path, address))
        return -1;
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits until the socket is ready for `events`, or has an error or was hung
// up (which the next call on it reports), or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 60000)));
        if (r > 0)
            return true;
        if (r == 0 && deadline.hasExpired())
            return false;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

// The whole of `data` written before the deadline.
bool writeAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

void closeFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace

// One launch connected to the running program: its bytes until a whole
// message has come.
struct DocumentChannel::Peer {
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
    QByteArray received;
    bool done = false;
};

DocumentChannel::DocumentChannel(QObject *parent) : DocumentChannel(defaultServerName(), parent) {}

DocumentChannel::DocumentChannel(const QString &serverName, QObject *parent)
    : QObject(parent), m_name(serverName)
{
}

DocumentChannel::~DocumentChannel()
{
    close();
}

QString DocumentChannel::defaultServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(AppFolders::appPath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return folder + QStringLiteral("/vellumry-") + QString::fromLatin1(key);
}

QStringList DocumentChannel::pathsFromArguments(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &arg : arguments) {
        if (arg.isEmpty() || arg.startsWith(QLatin1Char('-')))
            continue;
        QString path = arg;
        if (arg.contains(QLatin1String("://"))) {
            // Only local files can be documents; other addresses are skipped.
            const QUrl url(arg);
            if (!url.isLocalFile())
                continue;
            path = url.toLocalFile();
        }
        paths << QFileInfo(path).absoluteFilePath();
    }
    return paths;
}

bool DocumentChannel::forwardToRunning(const QStringList &paths, int timeoutMs)
{
    sockaddr_un address;
    const int fd = socketFor(m_name, &address);
    if (fd < 0)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    const auto fail = [fd]() {
        closeFd(fd);
        return false;
    };
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return fail(); // nobody listens: no file, or one left behind
        int error = 0;
        socklen_t length = sizeof(error);
        if (!waitFor(fd, POLLOUT, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0
            || error != 0)
            return fail();
    }
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << kVersion << paths;
    }
    QByteArray framed;
    {
        QDataStream out(&framed, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << static_cast<quint32>(message.size());
    }
    framed += message;
    if (!writeAll(fd, framed, deadline))
        return fail();
    // The running program confirms once it has the paths.
    char ack = 0;
    for (;;) {
        const ssize_t n = ::recv(fd, &ack, 1, 0);
        if (n == 1)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLIN, deadline))
            continue;
        return fail();
    }
    closeFd(fd);
    return ack == kAck;
}

bool DocumentChannel::listen()
{
    if (m_listener >= 0)
        return true;
    sockaddr_un address;
    const int fd = socketFor(m_name, &address);
    if (fd < 0)
        return false;
    // Only the user may connect: the socket is made without rights for
    // anyone else.
    const mode_t mask = ::umask(0077);
    int bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    if (bound != 0 && errno == EADDRINUSE) {
        // Nobody answered on it (forwardToRunning failed first): a socket
        // file left behind by a program that ended abruptly.
        ::unlink(address.sun_path);
        bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    }
    ::umask(mask);
    if (bound != 0 || ::listen(fd, 16) != 0) {
        closeFd(fd);
        return false;
    }
    m_listener = fd;
    m_accepting = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &DocumentChannel::onNewConnection);
    return true;
}

bool DocumentChannel::isListening() const
{
    return m_listener >= 0;
}

void DocumentChannel::close()
{
    for (Peer *peer : std::as_const(m_peers)) {
        delete peer->notifier;
        closeFd(peer->fd);
        delete peer;
    }
    m_peers.clear();
    if (m_listener >= 0) {
        delete m_accepting;
        m_accepting = nullptr;
        closeFd(m_listener);
        m_listener = -1;
        sockaddr_un address;
        if (addressOf(m_name, &address))
            ::unlink(address.sun_path);
    }
}

void DocumentChannel::onNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none waiting (EAGAIN), or a failure that the next launch retries
        }
        auto *peer = new Peer;
        peer->fd = fd;
        peer->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        m_peers.append(peer);
        connect(peer->notifier, &QSocketNotifier::activated, this, [this, peer]() { onPeerReadable(peer); });
    }
}

void DocumentChannel::onPeerReadable(Peer *peer)
{
    bool ended = false;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(peer->fd, chunk, sizeof(chunk), 0);
        if (n > 0) {
            if (!peer->done)
                peer->received.append(chunk, n);
            if (peer->received.size() > 4 + kMaxMessage) {
                ended = true;
                break;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // 0: the launch hung up; otherwise nothing more for now, or a failure.
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (!peer->done && peer->received.size() >= 4) {
        QDataStream sizeIn(peer->received.left(4));
        sizeIn.setVersion(QDataStream::Qt_6_0);
        quint32 size = 0;
        sizeIn >> size;
        if (size > kMaxMessage) {
            ended = true;
        } else if (peer->received.size() >= 4 + qsizetype(size)) {
            QDataStream in(peer->received.mid(4, size));
            in.setVersion(QDataStream::Qt_6_0);
            quint32 magic = 0, version = 0;
            QStringList paths;
            in >> magic >> version >> paths;
            peer->done = true;
            peer->received.clear();
            if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion) {
                ended = true;
            } else {
                const char ack = kAck;
                (void)::send(peer->fd, &ack, 1, MSG_NOSIGNAL);
                emit documentsReceived(paths);
            }
        }
    }
    if (ended) {
        // Its notifier is the sender of this call: it goes once the call
        // has returned.
        m_peers.removeOne(peer);
        peer->notifier->setEnabled(false);
        peer->notifier->deleteLater();
        closeFd(peer->fd);
        delete peer;
    }
}
