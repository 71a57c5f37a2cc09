#pragma once
// Template-icon drawing of the controls that put an icon into part of their
// area (the palette itself is KtColor's; whole-area icons go through
// KtModule::KtDrawWithColor).

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace ControlColors {

// Paints `colour` through `mask` (black opaque, white clear, greys partly)
// into `target`. Nothing without a mask.
void drawWithColor(QPainter &painter, const QImage &mask, const QColor &colour, const QRectF &target);

} // namespace ControlColors
