#include "filing/ScanFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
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
    // over and a torn picture in its middle; no text.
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
        // A picture torn in two: a frame with hills and a sun whose right
        // part has come loose along a jagged tear. It says "cannot be
        // read", not "locked": a damaged file, an unknown format or a
        // protected PDF.
        const auto picture = [&p, ink]() {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawRoundedRect(QRectF(100, 200, 170, 130), 8, 8);
            p.drawPolyline(QPolygonF({QPointF(108, 315), QPointF(155, 260), QPointF(185, 290), QPointF(220, 250),
                                      QPointF(262, 300)}));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(135, 235), 13, 13);
        };
        const QList<QPointF> tear{QPointF(196, 180), QPointF(176, 232), QPointF(204, 268), QPointF(180, 350)};
        QPolygonF left({QPointF(80, 350), QPointF(80, 180)});
        left << tear;
        QPolygonF right({QPointF(300, 180), QPointF(300, 350)});
        for (auto point = tear.crbegin(); point != tear.crend(); ++point)
            right << *point;
        QPainterPath leftPart;
        leftPart.addPolygon(left);
        p.setClipPath(leftPart);
        picture();
        QPainterPath rightPart;
        rightPart.addPolygon(right.translated(6, 0));
        p.translate(14, 12);
        p.rotate(4);
        p.setClipPath(rightPart.translated(-14, -12));
        picture();
        p.resetTransform();
        p.setClipping(false);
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
