#include "output/OutputOpen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>

namespace OutputOpen {

namespace {
std::function<bool(const QUrl &)> g_opener;
}

bool openUrl(const QUrl &url)
{
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(url);
}

void setOpenerForTest(std::function<bool(const QUrl &)> opener)
{
    g_opener = std::move(opener);
}

bool showInFileManager(const QStringList &items, const QString &folder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QStringList uris;
        for (const QString &item : items.isEmpty() ? QStringList{folder} : items)
            uris.append(QUrl::fromLocalFile(item).toString(QUrl::FullyEncoded));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"),
            items.isEmpty() ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"));
        call << uris << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return openUrl(QUrl::fromLocalFile(folder));
}

} // namespace OutputOpen
