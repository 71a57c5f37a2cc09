#pragma once
// Drop shadows of the document list's pictures, blurred once and kept.
//
// A picture's shadow is the shadow of its opaque rectangle: a rectangle of
// the shadow colour, softened by a blur of a few points. Blurring costs far
// more than drawing, and a list shows many pictures of the same few sizes in
// the same few colours, so each (size, blur, colour, pixel ratio) is blurred
// once and drawn from this cache afterwards.

#include <QColor>
#include <QHash>
#include <QImage>

class ShadowCache
{
public:
    // The shadow of a w x h rectangle (points), blurred by `blur` points, in
    // the colour, for a device of the given pixel ratio. The image reaches
    // margin(blur) points beyond the rectangle on every side; its pixel
    // ratio is set, so drawing it at a point gives it its size in points.
    const QImage &shadow(int w, int h, int blur, const QColor &colour, qreal pixelRatio);

    // Extra room around the rectangle that the blurred image covers.
    static int margin(int blur) { return 2 * blur + 1; }

    int size() const { return int(m_images.size()); }
    void clear() { m_images.clear(); }

    // The blurred alpha of a w x h rectangle inside a (w + 2m) x (h + 2m)
    // image, in device pixels (exposed for tests).
    static QImage blurredRectangle(int w, int h, int radius, int margin);

private:
    struct Key
    {
        quint64 shape = 0;
        QRgb colour = 0;
        bool operator==(const Key &o) const { return shape == o.shape && colour == o.colour; }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.shape, k.colour); }

    // More sizes than a list ever shows at once; beyond that the cache starts
    // again rather than growing without end.
    static constexpr int Limit = 512;
    QHash<Key, QImage> m_images;
};
