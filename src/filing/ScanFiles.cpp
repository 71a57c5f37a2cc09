#include "filing/ScanFiles.h"

#include "platform/PdfWorker.h"
#include "viewer/WebPictures.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace ScanFiles {

QSize previewSize(const QSize &source)
{
    return PdfJob::fitInto(source, QSize(kPreviewWidth, kPreviewHeight));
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

// A PDF's first page, or a picture file's first picture: both are files
// from outside, decoded by the worker where a bomb or a loop cannot hold
// the window.
PdfJob::Request firstPageRequest(const QString &path, bool withText)
{
    PdfJob::Request request;
    if (isPdf(path))
        request.want = PdfJob::Request::Picture | (withText ? quint32(PdfJob::Request::Text) : 0u);
    else
        request.want = PdfJob::Request::Image;
    request.path = path;
    request.box = QSize(kPreviewWidth, kPreviewHeight);
    return request;
}

// The PDF worker's latest thumbnails by file as it lay (a few hundred of
// them at most), so that filing a page already shown asks nothing again.
QCache<QString, QByteArray> &made()
{
    static QCache<QString, QByteArray> thumbnails(32 * 1024 * 1024);
    return thumbnails;
}

QMutex &madeMutex()
{
    static QMutex mutex;
    return mutex;
}

void rememberThumbnail(const QString &key, const QByteArray &thumbnail)
{
    const QMutexLocker lock(&madeMutex());
    made().insert(key, new QByteArray(thumbnail), std::max<qsizetype>(1, thumbnail.size()));
}

} // namespace

bool isPdf(const QString &path)
{
    QFile probe(path);
    return probe.open(QIODevice::ReadOnly) && probe.peek(5) == QByteArrayLiteral("%PDF-");
}

QByteArray preview(const QString &path, bool *ok, QString *text, PdfJob::Answer::Failure *failure)
{
    QImage image;
    if (text)
        text->clear();
    if (failure)
        *failure = PdfJob::Answer::Failure::None;
    if (QFileInfo(path).isFile()) {
        const bool pdf = isPdf(path);
        const PdfJob::Answer answer = PdfWorker::shared().ask(firstPageRequest(path, text != nullptr));
        image = WebPictures::pdfPicture(answer);
        if (text && pdf)
            *text = answer.text; // the password marker for a locked one
        if (failure)
            *failure = answer.failure;
    }
    if (ok)
        *ok = !image.isNull();
    return image.isNull() ? placeholder() : jpeg(image);
}

void previewLater(const QString &path, QObject *context, std::function<void(const QByteArray &, bool)> done)
{
    if (!QFileInfo(path).isFile()) {
        bool ok = false;
        const QByteArray thumbnail = preview(path, &ok);
        done(thumbnail, ok);
        return;
    }
    firstPageLater(path, false, context, [done = std::move(done)](const FirstPage &page) { done(page.thumbnail, page.ok); },
                   false);
}

void firstPageLater(const QString &path, bool withText, QObject *context, std::function<void(const FirstPage &)> done,
                    bool first)
{
    // Known by the file as it was asked for: a file changed meanwhile
    // leaves nothing behind for its new content.
    const QString key = PdfWorker::fileKey(path);
    PdfJob::Request request = firstPageRequest(path, withText);
    const quint32 want = request.want;
    PdfWorker::shared().ask(
        std::move(request), context,
        [key, want, done = std::move(done)](const PdfJob::Answer &answer) {
            const QImage image = WebPictures::pdfPicture(answer);
            FirstPage page;
            page.ok = !image.isNull();
            page.thumbnail = page.ok ? jpeg(image) : placeholder();
            // The password marker for a locked PDF; a picture has no text
            // (its answer names its format).
            if (want != PdfJob::Request::Image)
                page.text = answer.text;
            page.failure = answer.failure;
            if (page.ok)
                rememberThumbnail(key, page.thumbnail);
            done(page);
        },
        first);
}

std::optional<QByteArray> madeThumbnail(const QString &path)
{
    const QString key = PdfWorker::fileKey(path);
    const QMutexLocker lock(&madeMutex());
    if (const QByteArray *thumbnail = made().object(key))
        return *thumbnail;
    return std::nullopt;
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
