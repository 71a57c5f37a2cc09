#include "filing/ScanFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

#include <cerrno>

namespace ScanFiles {

QSize previewSize(const QSize &source)
{
    if (source.isEmpty())
        return QSize();
    if (source.width() <= kPreviewWidth && source.height() <= kPreviewHeight)
        return source;
    return source.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QByteArray jpeg(const QImage &image)
{
    // JPEG has no transparency: lay the picture on white first.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "JPEG", 100);
    return out;
}

QByteArray placeholder()
{
    QImage image(190, 260, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.setPen(QPen(QColor(160, 160, 160), 4));
    p.drawRect(30, 30, 130, 200);
    for (int y = 70; y < 200; y += 20)
        p.drawLine(50, y, 140, y);
    p.end();
    return jpeg(image);
}

namespace {

QImage pdfFirstPage(const QString &path)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() < 1)
        return QImage();
    const QSize size = previewSize(doc.pagePointSize(0).toSize());
    if (size.isEmpty())
        return QImage();
    return doc.render(0, size);
}

QImage picture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = previewSize(reader.size());
    if (size.isValid() && size != reader.size())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    const QSize fitted = previewSize(image.size());   // after the orientation was applied
    if (fitted != image.size())
        image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

QByteArray preview(const QString &path, bool *ok)
{
    QImage image;
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly)) {
        const bool pdf = probe.peek(5) == QByteArrayLiteral("%PDF-");
        probe.close();
        image = pdf ? pdfFirstPage(path) : picture(path);
    }
    if (ok)
        *ok = !image.isNull();
    return image.isNull() ? placeholder() : jpeg(image);
}

QByteArray readWhole(const QString &path, bool *ok, QString *stage, int *code)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        if (stage)
            *stage = QStringLiteral("Open");
        if (code)
            *code = errno ? errno : int(file.error());
        return QByteArray();
    }
    errno = 0;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (ok)
            *ok = false;
        if (stage)
            *stage = QStringLiteral("Read");
        if (code)
            *code = errno ? errno : int(file.error());
        return QByteArray();
    }
    if (ok)
        *ok = true;
    return data;
}

} // namespace ScanFiles
