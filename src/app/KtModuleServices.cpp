#include "app/KtModuleServices.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace KtModule {

void SHdelete(const QString &path)
{
    if (path.isEmpty())
        return;
    // The file is removed directly, never through a shell: every character
    // of the name stays part of the name. Folders are left alone.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return;
    QFile::remove(path);
}

QString UserGuideFile(const QString &languageCode)
{
    if (languageCode == QLatin1String("FR"))
        return QStringLiteral("UserGuideFR.pdf");
    if (languageCode == QLatin1String("DE"))
        return QStringLiteral("UserGuideDE.pdf");
    return QStringLiteral("UserGuideEN.pdf");
}

QPoint placeWithin(const QRect &mainFrame, const QSize &windowSize)
{
    const double left = mainFrame.left() + (mainFrame.width() - windowSize.width()) / 2.0;
    const double top =
        std::max(35.0, mainFrame.top() - 100 + (mainFrame.height() - windowSize.height()) / 2.0);
    return QPoint(static_cast<int>(std::trunc(left)), static_cast<int>(std::trunc(top)));
}

} // namespace KtModule
