#pragma once
// The controls' own artwork (SVG in the resources) made into pictures, and a
// picture made into a template mask over white (KtModule::tinted fills a
// mask with a colour).

#include <QColor>
#include <QImage>
#include <QString>

namespace ControlIcons {

// The artwork `name` (":/controls/<name>.svg") rendered at width x height
// pixels with transparency; a null picture when it is missing. Rendered once
// per name and size: every edit label of the window shows the same pencil.
// For the window's thread.
QImage picture(const QString &name, int width, int height);

// The template picture drawn over opaque white: its dark pixels stay dark,
// its transparent ground becomes white. Null for a null picture.
QImage newMask(const QImage &picture);

} // namespace ControlIcons
