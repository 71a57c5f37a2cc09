/*
 * Fills a mask's shape with a colour and scales it into the target, leaving the painter's own
 * settings as they were.
 */
#include "controls/ControlColors.h"

#include "app/KtModule.h"

#include <QPainter>

namespace ControlColors {

void drawWithColor(QPainter &painter, const QImage &mask, const QColor &colour, const QRectF &target)
{
    if (mask.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, KtModule::tinted(mask, colour));
    painter.restore();
}

} // namespace ControlColors
