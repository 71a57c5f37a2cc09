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
    // Drawn once: a light field, a sheet with its top right corner folded
    // over and a closed padlock in its middle; no text.
    static const QByteArray png = []() {
        QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_ARGB32);
        image.fill(QColor(245, 245, 245));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(120, 120, 120);
        const QPolygonF sheet({QPointF(70, 60), QPointF(250, 60), QPointF(310, 120), QPointF(310, 460),
                               QPointF(70, 460)});
        p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(252, 252, 252));
        p.drawPolygon(sheet);
        p.setBrush(QColor(228, 228, 228));
        p.drawPolygon(QPolygonF({QPointF(250, 60), QPointF(250, 120), QPointF(310, 120)}));
        // The padlock: a shackle over a body with a keyhole.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 12, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(155, 190, 70, 80), 0, 180 * 16);
        p.drawLine(QPointF(155, 230), QPointF(155, 250));
        p.drawLine(QPointF(225, 230), QPointF(225, 250));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(135, 245, 110, 90), 10, 10);
        p.setBrush(QColor(252, 252, 252));
        p.drawEllipse(QPointF(190, 280), 10, 10);
        p.drawRect(QRectF(186, 282, 8, 28));
        p.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return out;
    }();
    return png;
}

namespace {

QImage pdfFirstPage(const QString &path, QPdfDocument &doc)
{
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

QByteArray preview(const QString &path, bool *ok, QPdfDocument *pdf)
{
    QImage image;
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly)) {
        const bool isPdf = probe.peek(5) == QByteArrayLiteral("%PDF-");
        probe.close();
        if (!isPdf) {
            image = picture(path);
        } else if (pdf) {
            image = pdfFirstPage(path, *pdf);
        } else {
            QPdfDocument doc;
            image = pdfFirstPage(path, doc);
        }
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
