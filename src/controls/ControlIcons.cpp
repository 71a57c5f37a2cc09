/*
 * Renders named artwork through a cache that lasts as long as the program, and flattens pictures
 * onto white as masks.
 */
#include "controls/ControlIcons.h"

#include "texts/SvgPictures.h"

#include <QHash>
#include <QPainter>

namespace ControlIcons {

QImage picture(const QString &name, int width, int height)
{
    static QHash<QString, QImage> rendered;
    const QString key = QStringLiteral("%1 %2x%3").arg(name).arg(width).arg(height);
    if (const auto it = rendered.constFind(key); it != rendered.constEnd())
        return it.value();
    if (width < 1 || height < 1)
        return {};
    const QImage image = SvgPictures::render(QStringLiteral(":/controls/%1.svg").arg(name), QSize(width, height));
    if (image.isNull())
        return {};
    // Only successful renders are kept, so a missing picture is tried again at each call.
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
    // At a ratio of 2 the picture would be drawn at half size; ratio 1 on both sides copies pixel
    // for pixel.
    plain.setDevicePixelRatio(1);
    p.drawImage(0, 0, plain);
    return mask;
}

} // namespace ControlIcons
