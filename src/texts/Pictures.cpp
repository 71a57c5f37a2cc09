/*
 * Finds pictures by name in a table, reads them from the current folder as SVG or PNG, and keeps
 * those loaded at their standard size. The table header is expanded twice here, into the rows of
 * all() and into one accessor function per row, so both stay in step. Accessors and byName go
 * through the cache, while byNameAt loads directly. Folder and cache are globals without a lock;
 * the byNameAt that takes a folder uses neither.
 */
#include "texts/Pictures.h"

#include "texts/SvgPictures.h"

#include <QFileInfo>
#include <QHash>

namespace Pictures {
namespace {

QString g_folder = QStringLiteral(":/pictures");
QHash<QString, QImage> g_cache; // accessor name → loaded picture (only successes)

// The pointer leads into the static list of all(), so it stays valid; null for an unknown name.
const Info *find(const QString &name)
{
    for (const Info &info : all())
        if (info.name == name)
            return &info;
    return nullptr;
}

// The picture at a size in pixels (twice its points unless said), from a
// folder (the current one unless said).
QImage load(const Info &info, QSize pixels = QSize(), const QString &folder = g_folder)
{
    // The default QSize() counts as empty and means the standard size.
    if (pixels.isEmpty())
        pixels = info.points * 2;
    const QString base = folder + QLatin1Char('/') + info.file;
    const QString svg = base + QStringLiteral(".svg");
    // An SVG wins over a PNG of the same name, and if rendering fails the PNG is not tried.
    if (QFileInfo::exists(svg)) {
        return SvgPictures::render(svg, pixels);
    }
    QImage png(base + QStringLiteral(".png"));
    if (png.isNull() || png.width() < 1 || png.height() < 1)
        return {};
    png = png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At the standard size a PNG keeps its own pixels; any other size is met exactly, stretching
    // if the proportions differ.
    if (pixels != info.points * 2)
        return png.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return png;
}

QImage cached(const QString &name)
{
    const auto it = g_cache.constFind(name);
    if (it != g_cache.constEnd())
        return it.value();
    const Info *info = find(name);
    if (!info)
        return {};
    const QImage image = load(*info);
    if (!image.isNull())
        g_cache.insert(name, image);
    return image;
}

} // namespace

const QList<Info> &all()
{
    static const QList<Info> infos = {
#define VELLUMRY_PICTURE(name, file, width, height) {QStringLiteral(#name), QStringLiteral(file), QSize(width, height)},
#include "texts/PicturesTable.h"
#undef VELLUMRY_PICTURE
    };
    return infos;
}

QImage byName(const QString &name)
{
    return cached(name);
}

QSize pixelsOf(const QString &name)
{
    const Info *info = find(name);
    return info ? info->points * 2 : QSize();
}

QImage byNameAt(const QString &name, const QSize &pixels)
{
    return byNameAt(name, pixels, g_folder);
}

QImage byNameAt(const QString &name, const QSize &pixels, const QString &folder)
{
    const Info *info = find(name);
    // An empty size must stop here, because load would take it as the standard size.
    if (!info || pixels.isEmpty())
        return {};
    return load(*info, pixels, folder);
}

void setFolder(const QString &folder)
{
    g_folder = folder.isEmpty() ? QStringLiteral(":/pictures") : folder;
    // Cache keys hold no folder, so without this the old folder's pictures would still be handed
    // out.
    g_cache.clear();
}

QString folder()
{
    return g_folder;
}

#define VELLUMRY_PICTURE(name, file, width, height)                                                \
    QImage name()                                                                                  \
    {                                                                                              \
        return cached(QStringLiteral(#name));                                                      \
    }
#include "texts/PicturesTable.h"
#undef VELLUMRY_PICTURE

} // namespace Pictures
