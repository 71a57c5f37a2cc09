/*
 * Asks the file manager over D-Bus to show files or a folder, and opens the folder by its URL when
 * that fails. showFolder() and showFile() just prepare the arguments; showItems() tries the two
 * ways in turn and tells the user when both fail.
 */
#include "output/ShowInFileManager.h"

#include "output/OutputOpen.h"

#include "app/DesktopOpen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

namespace ShowInFileManager {

namespace {

// Asks the file manager service; false when there is none or it refuses.
bool callFileManager(const QString &method, const QStringList &paths)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QStringList uris;
    for (const QString &path : paths)
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    // Both methods take two arguments, the URIs and a startup id, so the second has to be sent as
    // well.
    call << uris << QString();
    // A file manager started on demand may take a moment to answer.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    // A refusal and a timeout both come back as an error message, hence false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool showItems(const QStringList &items, const QString &folder)
{
    // The folder is required even when items are given, because the second way opens it.
    if (folder.isEmpty())
        return false;
    if (callFileManager(items.isEmpty() ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"),
                        items.isEmpty() ? QStringList{folder} : items))
        return true;
    QString why;
    if (OutputOpen::openUrl(QUrl::fromLocalFile(folder), &why))
        return true;
    if (!why.isEmpty())
        DesktopOpen::tell(folder, why);
    return false;
}

void showFolder(const QString &path)
{
    showItems({}, path);
}

void showFile(const QString &path)
{
    if (!path.isEmpty())
        showItems({path}, QFileInfo(path).absolutePath());
}

} // namespace ShowInFileManager
