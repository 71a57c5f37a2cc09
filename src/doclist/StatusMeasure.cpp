#include "doclist/StatusMeasure.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <optional>

namespace StatusMeasure {

double textWidth(const QString &text)
{
    // The scratch picture's metrics are taken once for each application
    // font: a painter begun for every status line cost more than the line.
    struct Cached
    {
        QFont applicationFont;
        std::optional<QFontMetricsF> metrics;
    };
    thread_local Cached cached;
    const QFont font = QGuiApplication::font();
    if (!cached.metrics || !(cached.applicationFont == font)) {
        QImage scratch(2, 2, QImage::Format_ARGB32);
        QPainter p(&scratch);
        cached.metrics.emplace(p.font(), &scratch);
        cached.applicationFont = font;
    }
    return cached.metrics->horizontalAdvance(text);
}

} // namespace StatusMeasure
