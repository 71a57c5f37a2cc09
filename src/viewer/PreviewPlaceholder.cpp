/*
 * Makes the placeholder in two stages: the bare picture, which may be drawn on another thread, and
 * the notice, which is painted over it. prepare starts the first stage, settle collects its
 * result, and image uses that result if it fits, adds the notice and keeps the whole.
 */
#include "viewer/PreviewPlaceholder.h"

#include "platform/Behind.h"
#include "texts/Pictures.h"
#include "viewer/PreviewText.h"

#include <QPainter>

#include <utility>

namespace {

const QString &pictureName()
{
    // Both the background thread and the caller may come here first; the language makes a local
    // static once even then.
    static const QString name = QStringLiteral("PicVellumry");
    return name;
}

} // namespace

QImage PreviewPlaceholder::picture(const Key &key)
{
    return Pictures::byNameAt(pictureName(), key.pixels, key.folder);
}

void PreviewPlaceholder::writeNotice(QImage &picture, const Key &key)
{
    const QSize full = Pictures::pixelsOf(pictureName());
    // At half the full size the notice's point (86, 354) lands on (43, 177).
    QPainter p(&picture);
    // The notice is placed in the picture's own pixels.
    p.scale(double(key.pixels.width()) / full.width(), double(key.pixels.height()) / full.height());
    p.setFont(PreviewText::font(&picture, 22, false));
    p.setPen(QColor::fromRgba(key.colour));
    p.drawText(QPointF(86, 354), PreviewText::makerNotice(key.year));
}

QImage PreviewPlaceholder::draw(const Key &key)
{
    QImage composed = picture(key);
    if (!composed.isNull())
        writeNotice(composed, key);
    return composed;
}

void PreviewPlaceholder::prepare(const Key &key)
{
    if (m_underWay || !m_image.isNull() || key.pixels.isEmpty())
        return;
    m_preparedKey = key;
    m_underWay = true;
    m_preparing = Behind::run([key] { return picture(key); });
}

void PreviewPlaceholder::settle()
{
    if (!m_underWay)
        return;
    m_underWay = false;
    m_preparing.waitForFinished();
    // A run that left no result gives a null picture, which makes image draw its own.
    m_prepared = m_preparing.resultCount() > 0 ? m_preparing.result() : QImage();
    // The future's result shares its pixels with m_prepared; held on to, it would force a copy
    // once the notice is painted.
    m_preparing = QFuture<QImage>();
}

const QImage &PreviewPlaceholder::image(const Key &key)
{
    if (!m_image.isNull() && m_key == key)
        return m_image;
    settle();
    // Taken whole, so that the notice is written into it without a copy.
    QImage composed = std::exchange(m_prepared, QImage());
    // Year and colour are not compared, since they matter only to the notice, which is written
    // below from the new key.
    if (composed.isNull() || m_preparedKey.pixels != key.pixels || m_preparedKey.folder != key.folder) {
        ++m_drawnHere;
        composed = picture(key);
    }
    if (!composed.isNull())
        writeNotice(composed, key);
    m_key = key;
    m_image = composed;
    return m_image;
}
