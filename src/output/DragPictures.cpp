/*
 * Paints the two drag pictures in plain pixel coordinates on transparent canvases and marks them
 * as double-density only once painting is over. The document picture is built in layers from
 * bottom to top: page picture, clipped preview, corner, extension, then the count badge. The
 * over-limit panel is a framed box with a picture, a title cut to one line and a wrapped text.
 */
#include "output/DragPictures.h"

#include "app/KtColor.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace DragPictures {

namespace {

// 144 pixels per inch in pixels per metre.
constexpr int Retina = 5669;

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without the fill, stray content would show wherever
    // nothing is painted.
    image.fill(Qt::transparent);
    return image;
}

QImage finished(QImage image)
{
    image.setDotsPerMeterX(Retina);
    image.setDotsPerMeterY(Retina);
    // Set after painting: a painter opened on an image of ratio 2 would double every coordinate,
    // and the layout would overrun its canvas.
    image.setDevicePixelRatio(2.0);
    return image;
}

QFont systemFont(int pixelSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

int badgeWidth(qint64 fileCount)
{
    // Must use the font the badge is painted with. A text 22 wide gives max(48, 33) + 2 = 50, one
    // 40 wide gives 60 + 2 = 62.
    const double sw = QFontMetricsF(systemFont(20, true)).horizontalAdvance(QString::number(fileCount));
    return int(std::trunc(std::max(48.0, 1.5 * sw))) + 2;
}

QImage documentPicture(const QImage &preview, qint64 fileCount, const QString &extension)
{
    // The page: the preview inside the sheet's outline, cut along the fold.
    QImage page = canvas(128, 128);
    {
        QPainter g(&page);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath outline;
        outline.addPolygon(QPolygonF({QPointF(20, 5), QPointF(20, 118), QPointF(108, 118), QPointF(108, 32),
                                      QPointF(78, 5), QPointF(20, 5)}));
        g.setClipPath(outline);
        if (preview.isNull())
            g.fillRect(QRect(0, 0, 128, 128), Qt::white);
        else
            g.drawImage(QRectF(20, 5, 88, 113), preview, QRectF(0, 0, preview.width(), preview.height()));
    }

    QImage picture = canvas(128, 128);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    g.drawImage(0, 0, Pictures::PicDragPage());
    g.drawImage(0, 0, page);
    g.drawImage(0, 0, Pictures::PicDragCorner());

    const QFont font = systemFont(20, true);
    g.setFont(font);
    if (fileCount == 1) {
        QString text = extension;
        if (text.startsWith(QLatin1Char('.')))
            text.remove(0, 1);
        g.setPen(Qt::black);
        g.drawText(QPointF(20, 120), text.toUpper());
    }

    const QString count = QString::number(fileCount);
    const double sw = QFontMetricsF(font).horizontalAdvance(count);
    const int w = badgeWidth(fileCount);
    // Centres the count: with w 50 and sw 22 this is 15, so the text runs from x 87 to 109 in a
    // badge spanning 72 to 122.
    const int tx = int(std::trunc(1 + (w - sw) / 2));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(192, 12, 12));
    // The darker shape reaches two pixels further left, up and down than the lighter one; both end
    // at x 122, so no rim shows there.
    g.drawRoundedRect(QRectF(120 - w, 90, w + 2, 32), 14, 16);
    g.setBrush(QColor(200, 50, 50));
    g.drawRoundedRect(QRectF(122 - w, 92, w, 28), 14, 16);
    g.setPen(Qt::white);
    g.drawText(QPointF(122 - w + tx, 114), count);
    g.end();
    return finished(picture);
}

QImage overLimitPicture()
{
    QImage picture = canvas(640, 200);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    g.setPen(KtColor::KtframeColor());
    g.setBrush(KtColor::KtcontrolColor());
    g.drawRoundedRect(QRectF(0.5, 0.5, 639, 199), 12, 12);
    g.drawImage(20, 30, Pictures::PicDragInfo());

    g.setPen(KtColor::KttextColor());
    const QFont title = systemFont(24, true);
    g.setFont(title);
    g.drawText(QPointF(180, 60), QFontMetricsF(title).elidedText(Languages::Cons_DragExport(), Qt::ElideRight, 460));

    // The advice wraps into lines of at most 440 pixels, the first on the
    // baseline at y 100.
    QTextLayout layout(Languages::Cons_DragExportMsg(), systemFont(20, false));
    layout.beginLayout();
    double y = 0;
    double firstAscent = -1;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes first: it lays out the line's text, on which its ascent and height
        // depend.
        line.setLineWidth(440);
        if (firstAscent < 0)
            firstAscent = line.ascent();
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // The layout is placed by its top, not its baseline: a first ascent of 19 puts the top at 81
    // and the baseline at 100.
    layout.draw(&g, QPointF(180, 100 - firstAscent));
    g.end();
    return finished(picture);
}

} // namespace DragPictures
