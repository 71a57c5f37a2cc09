#include "controls/ControlColors.h"

#include "controls/ControlIcons.h"

#include <QPainter>

namespace ControlColors {

void drawWithColor(QPainter &painter, const QImage &mask, const QColor &colour, const QRectF &target)
{
    if (mask.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, ControlIcons::tinted(mask, colour));
    painter.restore();
}

} // namespace ControlColors
