/*
 * Turns a colour number into a QColor through BookColors::of() and paints the menu icon from it,
 * under the mask KtModule holds.
 */
#include "tags/BookColorMenu.h"

#include "app/KtModule.h"
#include "tags/BookColors.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace BookColorMenu {

QColor colour(int number)
{
    const BookColors::Hsv c = BookColors::of(number);
    return QColor::fromHsvF(float(c.hue), float(c.saturation), float(c.value));
}

QIcon swatch(int number)
{
    QImage image(32, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour(number));
    if (!KtModule::PicColorMask.isNull()) {
        // The painter ends with this block, before the image is converted; without a mask the
        // swatch stays a plain rectangle.
        QPainter g(&image);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRectF(0, 0, 32, 18), KtModule::PicColorMask, QRectF(KtModule::PicColorMask.rect()));
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace BookColorMenu
