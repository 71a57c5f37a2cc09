/*
 * Maps colour numbers to hues and greys and builds the colour menu from them. The number travels
 * in each entry's tag, written by menu() and read back by numberOfTag(), so both must keep the
 * same "HSV|" form.
 */
#include "tags/BookColors.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace BookColors {

Hsv of(int n)
{
    if (n < 127) {
        // Wraps the hue: 120 gives 0.2, while -30 leaves -0.3 from fmod() and becomes 0.7.
        double hue = std::fmod(n / 100.0, 1.0);
        if (hue < 0)
            hue += 1.0;
        return {hue, 1.0, 0.85};
    }
    return {0.0, 0.0, std::min(1.0, (n - 127) / 100.0)};
}

QList<int> hueNumbers()
{
    QList<int> out;
    for (int i = 0; i <= 99; i += 4)
        out << i;
    return out;
}

QList<int> greyNumbers()
{
    QList<int> out;
    for (int i = 0; i <= 99; i += 20)
        out << i + 127;
    return out;
}

QList<Item> menu(const QString &colorWord, const QString &greyWord,
                 const std::function<bool(int number)> &isCurrent)
{
    QList<Item> items;
    auto add = [&](const QString &word, const QList<int> &numbers) {
        // Starts again on each call of add, so the greys count from 1 too.
        int k = 1;
        for (int number : numbers)
            items << Item{word + QStringLiteral("  ") + QString::number(k++),
                          QStringLiteral("HSV|") + QString::number(number), number,
                          isCurrent && isCurrent(number), false};
    };
    add(colorWord, hueNumbers());
    items << Item{QStringLiteral("-"), QString(), -1, false, true};
    add(greyWord, greyNumbers());
    return items;
}

int numberOfTag(const QString &tag)
{
    const QStringList fields = tag.split(QLatin1Char('|'));
    // Fields after the second are ignored: "HSV|8|x" gives 8.
    if (fields.size() < 2 || fields.at(0) != QLatin1String("HSV"))
        return -1;
    bool ok = false;
    const int n = fields.at(1).toInt(&ok);
    return ok ? n : -1;
}

} // namespace BookColors
