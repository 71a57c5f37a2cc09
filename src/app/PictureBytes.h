#pragma once
// Pictures held in memory (the archive's thumbnails, pictures built into the
// program) decoded by the reader of their own format. A reader left to find
// the format itself asks every image-format plugin installed, loading each
// with its libraries the first time (TIFF, WebP, ...), even for a PNG or a
// JPEG; that is some ten milliseconds where the window waits for it.

#include <QByteArray>
#include <QImage>

namespace PictureBytes {

// The picture of PNG or JPEG bytes, known by their signature; any other
// bytes are read by whichever reader recognises them. A null image when no
// reader can read them.
QImage decode(const QByteArray &bytes);

} // namespace PictureBytes
