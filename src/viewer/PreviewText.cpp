/*
 * Measures and draws text for the pane. height and draw prepare the text alike and share layOut,
 * so the height measured for a text is the one it takes when drawn with the same font, device and
 * width; a change to the wrapping must stay in that shared part.
 */
#include "viewer/PreviewText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace PreviewText {

namespace {

// Lays the text out within width, lines one under another from 0; returns
// the height of all lines.
double layOut(QTextLayout &layout, int wrapWidth)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A canvas narrower than its margins gives a negative width, which is taken as 0.
        line.setLineWidth(std::max(0, wrapWidth));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

QString withLineBreaks(const QString &text)
{
    QString out = text;
    // The pair goes first; replaced singly, its two characters would make two line breaks. The
    // layout breaks lines at the separator, not at these characters.
    out.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    out.replace(QLatin1Char('\r'), QChar::LineSeparator);
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return out;
}

} // namespace

QFont font(const QPaintDevice *device, double size, bool bold)
{
    QFont f = QApplication::font();
    const double dpi = device ? device->logicalDpiY() : 96.0;
    // At 96 dpi, 16 pixels become 12 points. The floor of 0.5 is there because Qt refuses point
    // sizes of zero or less.
    f.setPointSizeF(std::max(0.5, size) * 72.0 / (dpi > 0 ? dpi : 96.0));
    f.setBold(bold);
    return f;
}

double width(const QPaintDevice *device, const QFont &font, const QString &text)
{
    return QFontMetricsF(font, device).horizontalAdvance(text);
}

double height(const QPaintDevice *device, const QFont &font, const QString &text, int wrapWidth)
{
    QTextLayout layout(withLineBreaks(text), font, device);
    return layOut(layout, wrapWidth);
}

void draw(QPainter &g, const QFont &font, const QString &text, int x, int baseline, int wrapWidth)
{
    QTextLayout layout(withLineBreaks(text), font, g.device());
    layOut(layout, wrapWidth);
    if (layout.lineCount() == 0)
        return;
    // The layout is placed by its top: a baseline of 100 with an ascent of 15 puts it at 85.
    layout.draw(&g, QPointF(x, baseline - layout.lineAt(0).ascent()));
}

QString makerNotice(int year)
{
    // The year 2031 gives the span 2009-2031.
    return QStringLiteral("© 2009-xxx Tervox Software · Vellumry").replace(QStringLiteral("xxx"), QString::number(year));
}

} // namespace PreviewText
