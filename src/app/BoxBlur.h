#pragma once
// Soft shadows: a shape's alpha blurred by repeated box passes, then drawn in
// one colour. A box pass costs the same whatever its radius (a running sum),
// so shadows of large controls stay cheap.

#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace BoxBlur {

// Blurs an 8-bit alpha image in place: `passes` box passes of `radius`
// pixels across, then down. Pixels beyond the image count as clear. A few
// passes come close to a gaussian of about passes x radius.
void blurAlpha(QImage &alpha, int radius, int passes);

// An alpha image drawn in one colour (premultiplied), the colour's own
// alpha scaling the image's.
QImage inColour(const QImage &alpha, const QColor &colour);

// The shadow of a shape: the path filled (antialiased) into an image of
// `size` pixels, blurred as blurAlpha does, in the colour.
QImage shadow(const QPainterPath &path, const QSize &size, const QColor &colour, int radius, int passes);

} // namespace BoxBlur
