#include "sourcelist/BookIcons.h"

#include "texts/SvgPictures.h"

#include "app/KtModule.h"

#include <QPainter>

namespace BookIcons {

namespace {

constexpr int Side = 32;

// A template drawn at its own size; null when the artwork is missing.
QImage templateOf(const QString &name)
{
    return SvgPictures::render(QStringLiteral(":/sourcelist/") + name + QStringLiteral(".svg"), QSize(Side, Side), false);
}

struct Templates
{
    QImage folder = templateOf(QStringLiteral("folder"));
    QImage folderOutline = templateOf(QStringLiteral("folder-outline"));
    QImage sheet = templateOf(QStringLiteral("sheet"));
    QImage sheetOutline = templateOf(QStringLiteral("sheet-outline"));
};

const Templates &templates()
{
    static const Templates t;
    return t;
}

// The shape in the colour (its dark parts take it, the rest stays clear),
// and the same with the outline laid over it.
Pair tint(const QImage &shape, const QImage &outline, const QColor &colour)
{
    Pair p;
    QColor opaque = colour;
    opaque.setAlpha(255);
    p.light = KtModule::tinted(shape, opaque);
    p.dark = p.light.copy();
    if (!p.dark.isNull() && !outline.isNull()) {
        QPainter g(&p.dark);
        g.drawImage(QRect(0, 0, p.dark.width(), p.dark.height()), outline);
    }
    return p;
}

} // namespace

Pair folder(const QColor &colour)
{
    return tint(templates().folder, templates().folderOutline, colour);
}

Pair sheet(const QColor &colour)
{
    return tint(templates().sheet, templates().sheetOutline, colour);
}

} // namespace BookIcons
