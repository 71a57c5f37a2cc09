#include "platform/DocumentChannel.h"

#include "platform/AppFolders.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr quint32 kMagic = 0x56454C44; // "VELD"
constexpr quint32 kVersion = 1;
constexpr qint64 kMaxMessage = 4 * 1024 * 1024;
constexpr char kAck = 'K';

} // namespace

DocumentChannel::DocumentChannel(QObject *parent) : DocumentChannel(defaultServerName(), parent) {}

DocumentChannel::DocumentChannel(const QString &serverName, QObject *parent)
    : QObject(parent), m_name(serverName)
{
}

DocumentChannel::~DocumentChannel() = default;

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
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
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
    socket.write(framed);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running program confirms once it has the paths.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char ack = 0;
    socket.getChar(&ack);
    socket.disconnectFromServer();
    return ack == kAck;
}

bool DocumentChannel::listen()
{
    if (m_server && m_server->isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &DocumentChannel::onNewConnection);
    }
    if (m_server->listen(m_name))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on it (forwardToRunning failed first): a socket
        // file left behind by a program that ended abruptly.
        QLocalServer::removeServer(m_name);
        return m_server->listen(m_name);
    }
    return false;
}

bool DocumentChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void DocumentChannel::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            if (socket->property("done").toBool())
                return;
            if (socket->bytesAvailable() < 4)
                return;
            QDataStream sizeIn(socket->peek(4));
            sizeIn.setVersion(QDataStream::Qt_6_0);
            quint32 size = 0;
            sizeIn >> size;
            if (size > kMaxMessage) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < 4 + static_cast<qint64>(size))
                return;
            socket->read(4);
            const QByteArray message = socket->read(size);
            QDataStream in(message);
            in.setVersion(QDataStream::Qt_6_0);
            quint32 magic = 0, version = 0;
            QStringList paths;
            in >> magic >> version >> paths;
            if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion) {
                socket->abort();
                return;
            }
            socket->setProperty("done", true);
            socket->putChar(kAck);
            socket->flush();
            emit documentsReceived(paths);
        });
    }
}
