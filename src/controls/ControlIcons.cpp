#include "controls/ControlIcons.h"

#include <QCache>
#include <QPainter>
#include <QSvgRenderer>

namespace ControlIcons {

QImage picture(const QString &name, int width, int height)
{
    QSvgRenderer renderer(QStringLiteral(":/controls/%1.svg").arg(name));
    if (!renderer.isValid())
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, width, height));
    return image;
}

QImage newMask(const QImage &source)
{
    if (source.isNull())
        return {};
    QImage mask(source.size(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(1);
    mask.fill(Qt::white);
    QPainter p(&mask);
    QImage plain = source;
    plain.setDevicePixelRatio(1);
    p.drawImage(0, 0, plain);
    return mask;
}

QImage tinted(const QImage &mask, const QColor &colour)
{
    if (mask.isNull())
        return {};
    static QCache<QPair<qint64, QRgb>, QImage> cache(64);
    const QPair<qint64, QRgb> key(mask.cacheKey(), colour.rgba());
    if (QImage *hit = cache.object(key))
        return *hit;

    const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const int r = colour.red(), g = colour.green(), b = colour.blue(), a = colour.alpha();
    for (int y = 0; y < out.height(); ++y) {
        const uchar *src = grey.constScanLine(y);
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = a * (255 - src[x]) / 255;
            dst[x] = qPremultiply(qRgba(r, g, b, alpha));
        }
    }
    cache.insert(key, new QImage(out));
    return out;
}

} // namespace ControlIcons
