#include "platform/TrashFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace TrashFolder {

QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

bool moveToTrash(const QString &path, QString *reason)
{
    const QString trash = homeTrash();
    const auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Without its Trash folder the framework's move may put the file into
    // the current folder: the folders must stand first.
    for (const QString &sub : {QStringLiteral("files"), QStringLiteral("info")}) {
        const QString folder = trash + QLatin1Char('/') + sub;
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            return fail(QDir::toNativeSeparators(trash));
    }
    QFile file(path);
    if (!file.moveToTrash()) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        return fail(QDir::toNativeSeparators(path) + (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
    }
    const QString inTrash = file.fileName();
    // Only ever into a Trash folder: anything else goes back at once.
    const QFileInfo landed(inTrash);
    if (!landed.isAbsolute() || !landed.absolutePath().endsWith(QLatin1String("/files"))
        || !landed.absolutePath().contains(QLatin1String("Trash"))) {
        QFile::rename(inTrash, path);
        return fail(QDir::toNativeSeparators(trash));
    }
    return true;
}

} // namespace TrashFolder
