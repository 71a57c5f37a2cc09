/*
 * Sizes, places and paints the drag label. InfoText stores the texts, measures them, sets the
 * frame through frameFor and repaints; paintEvent then draws from the stored texts and the current
 * size alone, choosing its colours anew for the appearance at each paint.
 */
#include "sourcelist/KtDragInfo.h"

#include "app/KtColor.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int WrapWidth = 640;

} // namespace

KtDragInfo::KtDragInfo(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Leaves the corners outside the rounded panel clear.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QRect KtDragInfo::frameFor(double textWidth, double nameWidth, double height, int x, int y)
{
    // With widths 100.4 and 50.3, height 16 and the pointer at 200, 50, the frame is at 190, 146
    // and measures 170 x 26, fractions being cut off.
    return QRect(x - 10, y + 96, int(std::floor(textWidth + nameWidth + 20)), int(std::floor(height + 10)));
}

void KtDragInfo::InfoText(const QString &text, const QString &name, int x, int y)
{
    myInfoText = text;
    myInfoName = name;
    // Measured on a scratch picture in the default font of its painter.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter g(&scratch);
    QFont font = g.font();
    const double textWidth = QFontMetricsF(font, &scratch).horizontalAdvance(text);
    font.setBold(true);
    const QFontMetricsF bold(font, &scratch);
    const double nameWidth = bold.horizontalAdvance(name);
    // The height of 1e6 is only a bound that the wrapped lines do not reach.
    const double height =
        bold.boundingRect(QRectF(0, 0, WrapWidth, 1e6), Qt::TextWordWrap, text + name).height();
    g.end();
    setGeometry(frameFor(textWidth, nameWidth, height, x, y));
    show();
    raise();
    // Paints before returning, where update() would wait for the event loop.
    repaint();
}

void KtDragInfo::paintEvent(QPaintEvent *)
{
    if (isHidden())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const bool dark = KtColor::KtdarkMode();
    const QColor fill = dark ? KtColor::rgbt(255, 255, 255) : KtColor::rgbt(42, 42, 42);
    const QColor outline = dark ? KtColor::rgbt(32, 32, 32, 192) : KtColor::rgbt(172, 172, 172, 128);
    const QColor letters = dark ? KtColor::rgbt(0, 0, 0) : KtColor::rgbt(255, 254, 254);

    QPainterPath panel;
    // The half-pixel inset puts the one-wide outline on pixel centres, so its straight edges stay
    // sharp.
    panel.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 6, 6);
    g.fillPath(panel, fill);
    g.setPen(outline);
    g.drawPath(panel);

    // Both parts on one baseline 8 above the bottom edge, each cut short
    // with an ellipsis beyond the wrap width.
    const int baseline = height() - 8;
    QFont font = g.font();
    g.setPen(letters);
    const QFontMetricsF plain(font, this);
    g.drawText(QPointF(10, baseline), plain.elidedText(myInfoText, Qt::ElideRight, WrapWidth));
    const double textWidth = plain.horizontalAdvance(myInfoText);
    font.setBold(true);
    g.setFont(font);
    // The name starts where the plain text ends, measured in the plain font before the switch to
    // bold.
    g.drawText(QPointF(10 + textWidth, baseline),
               QFontMetricsF(font, this).elidedText(myInfoName, Qt::ElideRight, WrapWidth));
}
