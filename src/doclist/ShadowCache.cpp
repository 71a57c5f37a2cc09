#include "doclist/ShadowCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box-blur pass over a line of alpha values, `stride` apart.
void boxLine(uchar *data, int count, int stride, int radius, std::vector<int> &scratch)
{
    scratch.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? scratch[size_t(i)] : 0;
    for (int i = 0; i < count; ++i) {
        data[i * stride] = uchar(sum / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        if (out >= 0)
            sum -= scratch[size_t(out)];
        if (in < count)
            sum += scratch[size_t(in)];
    }
}

} // namespace

QImage ShadowCache::blurredRectangle(int w, int h, int radius, int margin)
{
    QImage alpha(w + 2 * margin, h + 2 * margin, QImage::Format_Alpha8);
    alpha.fill(0);
    for (int y = margin; y < margin + h; ++y)
        std::fill_n(alpha.scanLine(y) + margin, w, uchar(255));
    if (radius <= 0)
        return alpha;
    // Three box passes each way come close to a gaussian of about the radius.
    const int r = std::max(1, radius / 2);
    std::vector<int> scratch;
    const int stride = int(alpha.bytesPerLine());
    uchar *bits = alpha.bits();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxLine(bits + y * stride, alpha.width(), 1, r, scratch);
        for (int x = 0; x < alpha.width(); ++x)
            boxLine(bits + x, alpha.height(), stride, r, scratch);
    }
    return alpha;
}

const QImage &ShadowCache::shadow(int w, int h, int blur, const QColor &colour, qreal pixelRatio)
{
    w = std::clamp(w, 0, 0xFFFF);
    h = std::clamp(h, 0, 0xFFFF);
    blur = std::clamp(blur, 0, 0xFF);
    const int ratio4 = std::clamp(int(std::lround(pixelRatio * 4)), 1, 0xFF);
    const Key key{quint64(w) | quint64(h) << 16 | quint64(blur) << 32 | quint64(ratio4) << 40,
                  colour.rgba()};
    auto it = m_images.constFind(key);
    if (it != m_images.cend())
        return *it;

    if (m_images.size() >= Limit)
        m_images.clear();
    const qreal dpr = ratio4 / 4.0;
    const int m = margin(blur);
    const QImage alpha = blurredRectangle(int(std::lround(w * dpr)), int(std::lround(h * dpr)),
                                          int(std::lround(blur * dpr)),
                                          int(std::lround(m * dpr)));
    QImage image(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    const int r = colour.red(), g = colour.green(), b = colour.blue(), a = colour.alpha();
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = alpha.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int o = in[x] * a / 255;
            out[x] = qRgba(r * o / 255, g * o / 255, b * o / 255, o);
        }
    }
    image.setDevicePixelRatio(dpr);
    return *m_images.insert(key, image);
}
