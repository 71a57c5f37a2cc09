/*
 * Makes a soft shadow in three steps: shadow() fills the path into a cleared 8-bit image,
 * blurAlpha() smooths that in place, and inColour() turns it into premultiplied pixels. Rows and
 * columns go through the same boxLine(), which steps by 1 along a row and by the bytes per line
 * down a column. One scratch vector is reused for each line of a blur.
 */
#include "app/BoxBlur.h"

#include <QPainter>
#include <vector>

namespace {

// One box pass over a line of alpha values, `stride` apart: each value
// becomes the mean of the 2 x radius + 1 values around it.
void boxLine(uchar *data, int count, int stride, int radius, std::vector<int> &scratch)
{
    // The copy is needed because data is overwritten while the running sum still has to subtract
    // the old values behind it.
    scratch.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    // The window around index 0; with radius 1, the values 0, 90, 0 give a sum of 90 and become
    // 30, 30, 30.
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

namespace BoxBlur {

void blurAlpha(QImage &alpha, int radius, int passes)
{
    if (radius <= 0 || passes <= 0 || alpha.isNull())
        return;
    if (alpha.format() != QImage::Format_Alpha8)
        alpha = alpha.convertToFormat(QImage::Format_Alpha8);
    std::vector<int> scratch;
    const int stride = int(alpha.bytesPerLine());
    uchar *bits = alpha.bits();
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxLine(bits + y * stride, alpha.width(), 1, radius, scratch);
        for (int x = 0; x < alpha.width(); ++x)
            boxLine(bits + x, alpha.height(), stride, radius, scratch);
    }
}

QImage inColour(const QImage &alpha, const QColor &colour)
{
    const QImage in8 = alpha.format() == QImage::Format_Alpha8 ? alpha : alpha.convertToFormat(QImage::Format_Alpha8);
    QImage image(in8.size(), QImage::Format_ARGB32_Premultiplied);
    const int r = colour.red(), g = colour.green(), b = colour.blue(), a = colour.alpha();
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = in8.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Truncation keeps each colour channel at or below o, as premultiplied pixels require:
            // 128 at alpha 128 gives 64.
            const int o = in[x] * a / 255;
            out[x] = qRgba(r * o / 255, g * o / 255, b * o / 255, o);
        }
    }
    return image;
}

QImage shadow(const QPainterPath &path, const QSize &size, const QColor &colour, int radius, int passes)
{
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        // The block ends the painter before the blur touches the pixels.
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, Qt::black);
    }
    blurAlpha(alpha, radius, passes);
    return inColour(alpha, colour);
}

} // namespace BoxBlur
