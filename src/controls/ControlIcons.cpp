#include "controls/ControlIcons.h"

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

} // namespace ControlIcons
