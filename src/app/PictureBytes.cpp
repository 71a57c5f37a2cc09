/*
 * Turns picture bytes into a QImage, choosing the decoder itself for PNG and JPEG signatures and
 * leaving other content to Qt's detection.
 */
#include "app/PictureBytes.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureBytes {

QImage decode(const QByteArray &bytes)
{
    QByteArray format;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (bytes.startsWith("\xff\xd8\xff"))
        format = "jpeg";
    if (format.isEmpty())
        return QImage::fromData(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Holds the reader to the format named above.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace PictureBytes
