/*
 * Answers a shadow request from a hash; on a miss it fills an alpha rectangle in device pixels,
 * blurs it, colours it and stores it. The key holds the size in points, and the pixel ratio scales
 * it only for drawing.
 */
#include "doclist/ShadowCache.h"

#include "app/BoxBlur.h"

#include <algorithm>
#include <cmath>

QImage ShadowCache::blurredRectangle(int w, int h, int radius, int margin)
{
    QImage alpha(w + 2 * margin, h + 2 * margin, QImage::Format_Alpha8);
    alpha.fill(0);
    for (int y = margin; y < margin + h; ++y)
        std::fill_n(alpha.scanLine(y) + margin, w, uchar(255));
    // Three box passes each way come close to a gaussian of about the radius.
    BoxBlur::blurAlpha(alpha, std::max(1, radius / 2), radius > 0 ? 3 : 0);
    return alpha;
}

const QImage &ShadowCache::shadow(int w, int h, int blur, const QColor &colour, qreal pixelRatio)
{
    w = std::clamp(w, 0, 0xFFFF);
    h = std::clamp(h, 0, 0xFFFF);
    blur = std::clamp(blur, 0, 0xFF);
    // Ratios are kept in quarter steps: 1.3 becomes 5 and is drawn at 1.25.
    const int ratio4 = std::clamp(int(std::lround(pixelRatio * 4)), 1, 0xFF);
    // The clamps above keep each value inside its own bits, 16 for width and height, 8 for blur
    // and ratio; larger values would overlap and mix up keys.
    const Key key{quint64(w) | quint64(h) << 16 | quint64(blur) << 32 | quint64(ratio4) << 40,
                  colour.rgba()};
    auto it = m_images.constFind(key);
    if (it != m_images.cend())
        return *it;

    // A returned reference lasts only until the next call, which may empty or rehash the map.
    if (m_images.size() >= Limit)
        m_images.clear();
    const qreal dpr = ratio4 / 4.0;
    const int m = margin(blur);
    const QImage alpha = blurredRectangle(int(std::lround(w * dpr)), int(std::lround(h * dpr)),
                                          int(std::lround(blur * dpr)),
                                          int(std::lround(m * dpr)));
    QImage image = BoxBlur::inColour(alpha, colour);
    image.setDevicePixelRatio(dpr);
    return *m_images.insert(key, image);
}
