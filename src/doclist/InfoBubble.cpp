/*
 * Computes the bubble's size, frame, outline and rows as pure functions of text and numbers.
 * infoText writes the line format that rows splits again, and heightFor counts the same lines.
 * popUpFrame and outline must agree on arrowPos: one shifts the body left by it, the other moves
 * the arrow right by it.
 */
#include "doclist/InfoBubble.h"

#include "texts/Languages.h"

#include <algorithm>

namespace InfoBubble {

QStringList lines(const QString &info)
{
    return info.split(QLatin1Char('\n'));
}

int heightFor(const QString &info)
{
    // An empty text still splits into one line and gives 100; the cap is reached at 17 lines (17 *
    // 20 + 80 = 420).
    return std::min(MaxHeight, int(lines(info).size()) * 20 + 80);
}

int widthFor(int titleWidth, const QList<int> &rowWidths)
{
    int widest = titleWidth;
    for (const int w : rowWidths)
        widest = std::max(widest, w);
    return std::max(Width, CanvasLeft + widest + CanvasRightGap);
}

QRect popUpFrame(const QString &info, int x, int y, int arrowPos, int width)
{
    const int h = heightFor(info);
    // With x 500, width 300 and arrowPos 40, left is 310; outline puts the arrow at 190, and 310 +
    // 190 is x again.
    const int left = int(x - width / 2.0 - arrowPos);
    return QRect(left, y - h, width, h);
}

Outline outline(int w, int h, int arrowPos)
{
    Outline o;
    o.right = std::max(w - 10, 120);
    o.bottom = std::max(h - 14, 60);
    o.arrowX = int(w / 2.0 + arrowPos);
    const int X = o.arrowX, B = o.bottom;
    o.arrow = {QPoint(X + 15, B - 6), QPoint(X + 12, B - 5), QPoint(X + 1, B + 6),
               QPoint(X - 1, B + 6),  QPoint(X - 12, B - 5), QPoint(X - 15, B - 6)};
    return o;
}

QList<Row> rows(const QString &info, const QString &totalTemplate)
{
    QList<Row> out;
    const QStringList all = lines(info);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QStringList fields = all[i].split(QLatin1Char('|'));
        Row r;
        r.label = Languages::replaceFirst(totalTemplate, QStringLiteral("USD"), fields.value(0))
                  + QStringLiteral(" :");
        r.amount = fields.value(1);
        r.striped = (i + 1) % 2 == 0;
        out << r;
    }
    return out;
}

QString infoText(const CurrencyTotals &totals)
{
    QStringList out;
    for (auto it = totals.constBegin(); it != totals.constEnd(); ++it)
        out << it.key() + QLatin1Char('|') + KtFormat::KtFormat(it.value(), false);
    return out.join(QLatin1Char('\n'));
}

} // namespace InfoBubble
