#include "viewer/WebPictures.h"

#include "app/FileNames.h"
#include "texts/Languages.h"
#include "viewer/ViewerPages.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace WebPictures {

namespace {

// The formats the web engine decodes itself (as QImageReader names them).
bool drawnByTheWebView(const QByteArray &format)
{
    static const QList<QByteArray> formats{"jpeg", "jpg", "png", "gif", "bmp", "webp"};
    return formats.contains(format.toLower());
}

// A stored page holds a few pages, a scan of a whole file some hundreds;
// beyond that the rest is left out rather than filling the caches folder.
constexpr int kMostPages = 500;

} // namespace

QString unreadableText()
{
    // No file name: the viewer shows a temporary copy, whose name means
    // nothing to the user.
    return Languages::lookup(QStringLiteral("WebPictures.Cons_Unreadable"),
                             QStringLiteral("Cette page est une image dans un format que Vellumry ne sait pas afficher "
                                            "(par exemple PICT). Elle reste entière dans l’archive : ouvrez-la dans "
                                            "une autre application pour la voir."));
}

Shown forWebView(const QString &file, const QString &folder)
{
    Shown shown;
    const QString name = QFileInfo(file).fileName();
    QImageReader probe(file);
    probe.setDecideFormatFromContent(true);
    const QByteArray format = probe.format();
    if (drawnByTheWebView(format)) {
        shown.files << file;
        return shown;
    }
    if (!format.isEmpty() && probe.canRead()) {
        const int count = std::clamp(probe.imageCount(), 1, kMostPages);
        for (int page = 0; page < count; ++page) {
            QImageReader reader(file, format);
            reader.setAutoTransform(true);
            if (page > 0 && !reader.jumpToImage(page))
                break;
            const QImage image = reader.read();
            if (image.isNull())
                break;
            const QString target = folder.isEmpty() ? QString()
                                                    : FileNames::freeTarget(QDir(folder).filePath(
                                                          name + QLatin1Char('.') + QString::number(page + 1) + QStringLiteral(".png")));
            QImageWriter writer(target, "png");
            if (target.isEmpty() || !writer.write(image)) {
                // No room for the copy (a full disk): said as the system says it.
                shown.files.clear();
                shown.message = QDir::toNativeSeparators(target) + QLatin1Char('\n') + writer.errorString();
                return shown;
            }
            shown.files << target;
        }
        if (!shown.files.isEmpty())
            return shown;
    }
    shown.message = unreadableText();
    return shown;
}

} // namespace WebPictures
