/*
 * Decides from an address alone what may load: nothing here opens a page or keeps state between
 * calls. WebView asks allowed() during a navigation and opensOutside() once that navigation is
 * refused. For local files the answer rests on isInside(), which compares cleaned paths as text.
 */
#include "viewer/WebNavigation.h"

#include "app/FileTypes.h"

#include <QDir>
#include <QFileInfo>

namespace WebNavigation {

bool isInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps siblings out: with base "/a/caches", "/a/caches/x.png" matches, while
    // "/a/caches2/x.png" and the folder itself do not.
    return file.startsWith(base + QLatin1Char('/'));
}

bool allowed(const QUrl &url, bool mainFrame, bool ownLoad, const QString &cachesFolder,
             const QStringList &droppedFiles)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        const QString path = url.toLocalFile();
        if (isInside(path, cachesFolder))
            return true;
        const QString clean = QDir::cleanPath(path);
        for (const QString &dropped : droppedFiles) {
            // A dropped file is judged by its type here, so a match of another type is refused
            // without trying the rest.
            if (QDir::cleanPath(dropped) == clean)
                return ScanType::contains(fileTypeName(QFileInfo(clean).fileName()));
        }
        return false;
    }
    if (url == QUrl(QStringLiteral("about:blank")))
        return true;
    // A followed data link in the main frame is refused.
    if (scheme == QLatin1String("data"))
        return ownLoad || !mainFrame;
    if (!mainFrame)
        return scheme == QLatin1String("blob") || scheme == QLatin1String("chrome-extension")
               || scheme == QLatin1String("qrc");
    return false;
}

bool opensOutside(const QUrl &url, bool mainFrame, bool linkClicked)
{
    if (!mainFrame || !linkClicked || !url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace WebNavigation
