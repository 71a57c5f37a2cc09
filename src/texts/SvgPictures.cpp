/*
 * Supplies SVG files as images, preferring a picture drawn beforehand and kept as a resource.
 * render looks up the kept picture by name and decodes it, and falls back on drawing the SVG if
 * there is none, its data does not fit or its size differs from the one asked for. toKept and
 * fromKept share one byte layout and must change together.
 */
#include "texts/SvgPictures.h"

#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

#include <cstring>

namespace SvgPictures {

namespace {

constexpr char Magic[4] = {'V', 'S', 'P', '1'};
// Four bytes each for Magic, width and height.
constexpr int HeaderSize = 12;
constexpr int MaxSide = 4096;

// Copies the bytes because the address need not be aligned for a quint32.
quint32 readU32(const char *at)
{
    quint32 v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}

} // namespace

QImage draw(const QString &path, QSize pixels, bool antialiased)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    if (pixels.isEmpty())
        pixels = renderer.defaultSize();
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (antialiased) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
    p.end();
    return image;
}

QString keptName(const QString &resource, bool antialiased)
{
    if (!resource.startsWith(QLatin1String(":/")))
        return {};
    // ":/icons/a.svg" with antialiasing becomes ":/drawn/icons/a.svg.aa".
    return QStringLiteral(":/drawn/") + resource.mid(2) + keptSuffix(antialiased);
}

QString keptSuffix(bool antialiased)
{
    return antialiased ? QStringLiteral(".aa") : QStringLiteral(".plain");
}

QByteArray toKept(const QImage &picture)
{
    if (picture.isNull() || picture.width() > MaxSide || picture.height() > MaxSide)
        return {};
    const QImage rows = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const quint32 w = quint32(rows.width());
    const quint32 h = quint32(rows.height());
    QByteArray out;
    out.reserve(HeaderSize + int(w * h * 4));
    out.append(Magic, sizeof Magic);
    out.append(reinterpret_cast<const char *>(&w), sizeof w);
    out.append(reinterpret_cast<const char *>(&h), sizeof h);
    // Goes row by row so that only w * 4 bytes of each are stored, without padding.
    for (int y = 0; y < rows.height(); ++y)
        out.append(reinterpret_cast<const char *>(rows.constScanLine(y)), int(w * 4));
    return out;
}

QImage fromKept(const QByteArray &kept)
{
    if (kept.size() < HeaderSize || std::memcmp(kept.constData(), Magic, sizeof Magic) != 0)
        return {};
    const quint32 w = readU32(kept.constData() + 4);
    const quint32 h = readU32(kept.constData() + 8);
    // The length must match exactly: 16 by 16 pixels need 12 + 1024 = 1036 bytes. This keeps the
    // copying below inside the data.
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide || qsizetype(kept.size()) != HeaderSize + qsizetype(w) * h * 4)
        return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const char *from = kept.constData() + HeaderSize;
    for (int y = 0; y < int(h); ++y, from += w * 4)
        std::memcpy(image.scanLine(y), from, w * 4);
    return image;
}

QImage render(const QString &path, QSize pixels, bool antialiased)
{
    const QString name = keptName(path, antialiased);
    if (!name.isEmpty()) {
        const QResource kept(name);
        if (kept.isValid()) {
            const QImage image = fromKept(kept.uncompressedData());
            // An empty size accepts the kept picture at whatever size it has.
            if (!image.isNull() && (pixels.isEmpty() || pixels == image.size()))
                return image;
        }
    }
    return draw(path, pixels, antialiased);
}

} // namespace SvgPictures
