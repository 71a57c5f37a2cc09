#pragma once
// The controls' own artwork (SVG in the resources) made into pictures, and the
// template-icon helpers: a picture made into a mask over white, and a mask
// filled with a colour.

#include <QColor>
#include <QImage>
#include <QString>

namespace ControlIcons {

// The artwork `name` (":/controls/<name>.svg") rendered at width x height
// pixels with transparency; a null picture when it is missing.
QImage picture(const QString &name, int width, int height);

// The template picture drawn over opaque white: its dark pixels stay dark,
// its transparent ground becomes white. Null for a null picture.
QImage newMask(const QImage &picture);

// A picture of the mask's size filled with `colour`, the mask deciding the
// transparency (black opaque, white clear). Cached per mask and colour.
QImage tinted(const QImage &mask, const QColor &colour);

} // namespace ControlIcons
