/*
 * Measures a text's advance width without a widget, using a painter's default font on a scratch
 * image.
 */
#include "mainwindow/StatusMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace StatusMeasure {

double textWidth(const QString &text)
{
    QImage scratch(2, 2, QImage::Format_ARGB32);
    QPainter p(&scratch);
    return QFontMetricsF(p.font(), &scratch).horizontalAdvance(text);
}

} // namespace StatusMeasure
