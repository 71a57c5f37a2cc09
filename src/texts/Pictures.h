#pragma once
// The application's named pictures (toolbar and page button shapes, the
// illustrations windows draw). Each accessor loads its picture from the
// resources the first time it is asked and hands out the same picture from
// then on. Pictures have two pixels per point: PicOk, made to cover 128 × 128
// points, is 256 × 256 pixels. A picture that cannot be loaded comes back
// null and is tried again at the next call.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace Pictures {

#define VELLUMRY_PICTURE(name, file, width, height) QImage name();
#include "texts/PicturesTable.h"
#undef VELLUMRY_PICTURE

struct Info {
    QString name;  // accessor name, "PicOk"
    QString file;  // file base name, "PicOK"
    QSize points;  // the size it is made to cover
};
// Every picture, in table order.
const QList<Info> &all();
// A picture by its accessor name (null for an unknown name).
QImage byName(const QString &name);
// A picture's own size in pixels by its accessor name, without drawing it;
// empty for an unknown name.
QSize pixelsOf(const QString &name);
// A picture by its accessor name drawn afresh at a size in pixels, for one
// shown smaller than its own pixels: drawn at the size it is shown, it
// needs neither the full picture nor a pass that shrinks it. Not kept.
// Null for an unknown name, an empty size or a picture that cannot load.
QImage byNameAt(const QString &name, const QSize &pixels);
// The same, read from a given folder rather than the current one: safe on
// any thread, as nothing kept is read or written.
QImage byNameAt(const QString &name, const QSize &pixels, const QString &folder);

// Where pictures are read from: ":/pictures" unless a test points elsewhere.
// A file "<base>.svg" is rendered at twice the picture's size in points; a
// "<base>.png" is taken as it is. Changing the folder forgets what was loaded.
void setFolder(const QString &folder);
QString folder();

} // namespace Pictures
