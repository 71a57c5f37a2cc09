#include "controls/ControlIcons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace ControlIcons {

QImage picture(const QString &name, int width, int height)
{
    static QHash<QString, QImage> rendered;
    const QString key = QStringLiteral("%1 %2x%3").arg(name).arg(width).arg(height);
    if (const auto it = rendered.constFind(key); it != rendered.constEnd())
        return it.value();
    QSvgRenderer renderer(QStringLiteral(":/controls/%1.svg").arg(name));
    if (!renderer.isValid())
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, width, height));
    p.end();
    rendered.insert(key, image);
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

} // namespace ControlIcons
