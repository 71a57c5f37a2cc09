/*
 * Renders icons from SVG resources and paints them either with their own colours at half their
 * pixel size or as shapes in a chosen colour, and also builds two small pictures and places, shows
 * and opens windows and documents. AppIcon fills the shared images and picks light or dark
 * variants while loading, so a change of appearance shows only after it runs again. KtDrawIcon and
 * KtDrawWithColor both pass through drawTinted to tinted, which colours the mask from maskOf and
 * caches the result. That cache is static and has no lock, so tinting has to stay on one thread.
 */
#include "app/KtModule.h"

#include "app/DesktopOpen.h"

#include "app/KtColor.h"
#include "app/MainWindowLink.h"
#include "texts/SharedTexts.h"
#include "texts/SvgPictures.h"

#include <QCache>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <array>
#include <cmath>

namespace KtModule {
namespace {

// Renders one picture of the icon set from the resources at its pixel size.
QImage loadIcon(const QString &name, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    const QImage drawn = SvgPictures::render(QStringLiteral(":/app/icons/%1.svg").arg(name));
    if (drawn.isNull() || format == QImage::Format_ARGB32_Premultiplied)
        return drawn;
    // A picture without transparency lies on white.
    QImage image(drawn.size(), format);
    // A new QImage holds uninitialised pixels, so the white has to be laid down before the drawing
    // goes over it.
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(0, 0, drawn);
    return image;
}

// The target's size in points, whatever kind of device it is.
QSizeF logicalSize(const QPainter *g)
{
    const QPaintDevice *device = g->device();
    if (!device)
        return {};
    // Images and pixmaps report their size in pixels, so it is divided by the device pixel ratio:
    // 600 pixels at ratio 2 give 300 points. Other devices are taken at their reported width and
    // height.
    if (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap) {
        const qreal ratio = device->devicePixelRatioF();
        return QSizeF(device->width() / ratio, device->height() / ratio);
    }
    return QSizeF(device->width(), device->height());
}

// The picture is stretched to the size of the whole target, and the position only shifts it. On a
// target 16 points wide, x = 4 covers 4 to 20, and the last 4 points fall outside.
void drawTinted(QPainter *g, const QImage &picture, const QColor &colour, const QPointF &at)
{
    const QImage layer = tinted(picture, colour);
    const QSizeF size = logicalSize(g);
    g->save();
    g->setRenderHint(QPainter::SmoothPixmapTransform);
    g->drawImage(QRectF(at, size), layer, QRectF(0, 0, picture.width(), picture.height()));
    g->restore();
}

} // namespace

void AppIcon()
{
    const bool dark = KtColor::KtdarkMode();
    const QString variant = dark ? QStringLiteral("-dark") : QString();
    PicToolBkg = loadIcon(QStringLiteral("PicToolBkg") + variant, QImage::Format_RGB32);
    IcDB = loadIcon(QStringLiteral("IcDB") + variant);
    IcOk = loadIcon(QStringLiteral("IcOk") + variant);
    IcCheck = loadIcon(QStringLiteral("IcCheck") + variant);
    IcDel = loadIcon(QStringLiteral("IcDel"));
    IcTag = loadIcon(QStringLiteral("IcTag") + variant);
    IcTrash = loadIcon(QStringLiteral("IcTrash") + variant);
    IcTrashFull = loadIcon(QStringLiteral("IcTrashFull") + variant);
    IcWarning = loadIcon(QStringLiteral("IcWarning") + variant);

    IcBookmark = loadIcon(QStringLiteral("IcBookmark"));
    IcCal = loadIcon(QStringLiteral("IcCal"));
    IcCalAll = loadIcon(QStringLiteral("IcCalAll"));
    IcClose = loadIcon(QStringLiteral("IcClose"));
    IcContract = loadIcon(QStringLiteral("IcContract"));
    IcHistory = loadIcon(QStringLiteral("IcHistory"));
    IcTextNotRead = loadIcon(QStringLiteral("IcTextNotRead"));
    IcInfo = loadIcon(QStringLiteral("IcInfo"));
    PicColorMask = loadIcon(QStringLiteral("PicColorMask"));
}

const QImage &PicCurl()
{
    // Loaded on the first call and kept until the program ends. The name carries no variant, so
    // AppIcon does not need to reload it when the appearance changes.
    static const QImage curl = loadIcon(QStringLiteral("PicCurl"));
    return curl;
}

void DrawRetina(QPainter *g, const QImage &picture, int x, int y)
{
    if (picture.isNull() || !g)
        return;
    g->save();
    g->setRenderHint(QPainter::SmoothPixmapTransform);
    // Dividing by 2.0 keeps half points: a picture 45 pixels wide covers 22.5 points, where
    // DrawRetinaPic would truncate to 22.
    g->drawImage(QRectF(x, y, picture.width() / 2.0, picture.height() / 2.0), picture,
                 QRectF(0, 0, picture.width(), picture.height()));
    g->restore();
}

QImage DrawRetinaPic(const QImage &picture)
{
    const int w = picture.width() / 2;
    const int h = picture.height() / 2;
    if (picture.isNull() || w < 1 || h < 1)
        return {};
    QImage half(w, h, QImage::Format_ARGB32_Premultiplied);
    half.fill(Qt::transparent);
    QPainter p(&half);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, w, h), picture, QRectF(0, 0, picture.width(), picture.height()));
    return half;
}

QImage maskOf(const QImage &picture)
{
    // Unpremultiplied pixels are needed here, because qGray must see the true colour and alpha is
    // applied separately. Opaque black gives 255, black at alpha 128 gives 128, and opaque grey 55
    // gives 200.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage mask(picture.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *out = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            // Darkness of the pixel laid over white: transparent parts count
            // as white and hide the colour.
            out[x] = static_cast<uchar>(qAlpha(in[x]) * (255 - qGray(in[x])) / 255);
        }
    }
    return mask;
}

QImage tinted(const QImage &picture, const QColor &colour)
{
    if (picture.isNull())
        return {};
    // Controls tint the same few icons in the same few colours at every paint.
    static QCache<QPair<qint64, QRgb>, QImage> cache(64);
    // The cache key of a QImage changes when its pixels are modified or another image is assigned,
    // so a reloaded icon never meets an old layer. The colour goes in with its alpha, since that
    // changes the strengths too.
    const QPair<qint64, QRgb> key(picture.cacheKey(), colour.rgba());
    // Returned by value: the copy shares the pixels and stays valid even if the cache later evicts
    // its entry.
    if (const QImage *hit = cache.object(key))
        return *hit;
    const QImage mask = maskOf(picture);
    QImage layer(picture.size(), QImage::Format_ARGB32_Premultiplied);
    // One colour in 256 strengths: each pixel takes the one of its mask.
    const QRgb base = colour.rgb();
    // The mask scales the colour's own alpha: with alpha 128, mask 255 gives 128 and mask 100
    // gives 50. The shades are premultiplied because they are written straight into a
    // premultiplied layer.
    const int alpha = colour.alpha();
    std::array<QRgb, 256> shades;
    for (int m = 0; m < 256; ++m)
        shades[m] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), m * alpha / 255));
    for (int y = 0; y < layer.height(); ++y) {
        const uchar *m = mask.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            out[x] = shades[m[x]];
    }
    // The cache owns the new QImage and deletes it on eviction. Each entry costs 1, so at most 64
    // layers are held.
    cache.insert(key, new QImage(layer));
    return layer;
}

void KtDrawIcon(QPainter *g, const QImage &picture, int x, int y)
{
    if (picture.isNull() || !g)
        return;
    drawTinted(g, picture, g->pen().color(), QPointF(x, y));
}

void KtDrawWithColor(QPainter *g, const QImage &mask, const QColor &colour, double x)
{
    if (mask.isNull() || !g)
        return;
    drawTinted(g, mask, colour, QPointF(x, 0));
}

QImage KtSwitchIcon(bool on, int size)
{
    // A side of at least 1 keeps the image valid for a size of zero or less, since a QImage
    // without area is null.
    QImage image(std::max(size, 1), std::max(size, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size != 48)
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? KtColor::KtaccentColor() : KtColor::KtdisabledControlColor());
    p.drawRoundedRect(QRectF(1, 10, 46, 29), 14, 14);
    p.setBrush(QColor(255, 255, 255));
    // The knob touches one end of the track, which spans 1 to 47: it covers 20 to 47 when on and 1
    // to 28 when off.
    p.drawEllipse(QRectF(on ? 20 : 1, 11, 27, 27));
    return image;
}

QImage KtDragPic(const QString &text)
{
    QImage image(600, 36, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    image.setDevicePixelRatio(2.0); // drawing below is in points
    image.fill(Qt::transparent);

    QFont font = QGuiApplication::font();
    font.setPixelSize(11); // the small system size, in points of the picture
    font.setBold(false);
    const QFontMetricsF metrics(font, &image); // measured as drawn on the picture
    // The text width is capped at 290 so that, with 10 points of padding, the label never exceeds
    // the picture's 300 points. A text 100.4 wide gives a label of 110.
    double w = std::min(metrics.horizontalAdvance(text), 290.0);
    w = std::trunc(w + 10);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    const QRectF label(0, 0, w, 18);
    p.setPen(KtColor::KtpanelFrameColor());
    p.setBrush(KtColor::KtpanelBackColor());
    // The half-point inset keeps the one-point outline, which is centred on the path, inside the
    // label's edges.
    p.drawRoundedRect(label.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(KtColor::KttextColor());
    // Top-aligned text has its baseline one ascent below the rectangle's top, so subtracting the
    // ascent puts the first baseline at 13 points whatever the font.
    p.drawText(QRectF(5, 13 - metrics.ascent(), 290, 400), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               text);
    return image;
}

bool IsZoomed(const QWidget *window)
{
    return window && window->isMaximized();
}

QString ResourcesPath()
{
    const QDir exeDir(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(exeDir.filePath(QStringLiteral("../share/vellumry")));
}

void KtUserGuide()
{
    const QString path = QDir(ResourcesPath()).filePath(UserGuideFile(Languages::Cons_Lang(QString())));
    // Set beforehand because openLocal is skipped when the file does not exist, and tell then
    // still has a reason to report.
    QString why = DesktopOpen::missingReason();
    if (!QFileInfo(path).isFile() || !DesktopOpen::openLocal(path, &why))
        DesktopOpen::tell(path, why);
}

// The window is moved even when show is false, so a caller can position it and show it by other
// means.
void KtShowWithinMain(QWidget *window, bool show)
{
    if (!window)
        return;
    const QWidget *main = MainWindowLink::window();
    if (main && main->isVisible()) {
        const QSize size = window->frameGeometry().size();
        window->move(placeWithin(main->frameGeometry(), size));
    }
    if (!show)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    // A plain window: shown application-modal until it closes or is hidden.
    QPointer<QWidget> guard(window);
    // Modality has to be set before show(), as changing it on a visible window has no effect until
    // it is hidden and shown again.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    struct Watch : QObject
    {
        QEventLoop *loop;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                loop->quit();
            // The event is only observed; returning true would keep the window from handling its
            // own hide or close.
            return false;
        }
    } watch;
    watch.loop = &loop;
    window->installEventFilter(&watch);
    // A window deleted while the loop runs must end it as well, or the call might never return.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    // The window may be gone by now, in which case the guarded pointer is null and there is no
    // filter left to remove.
    if (guard)
        guard->removeEventFilter(&watch);
}

} // namespace KtModule
