/*
 * Paints one source-list cell in two passes that share the row's cells and a State. background
 * fills the whole cell, so it has to run before foreground, which draws icon, badge and caption on
 * top. foreground reads the row's kind, count and mark once and passes them to the helpers. The
 * badge's width comes back from its helper and shortens the caption, so the badge is drawn first.
 * Headings take a shorter path with text alone.
 */
#include "sourcelist/SourceListPaint.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/SourceListModel.h"
#include "sourcelist/SourceNodes.h"
#include "sourcelist/SourceTargets.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace SourceListPaint {

namespace {

using namespace SourceNodes;

// The list's fonts: its own font for captions, a larger bold one for the
// headings and a small bold one for the counts.
QFont headingFont(const QFont &list)
{
    // Scales in points, so a 13 pt list font gives a 14 pt heading; a font sized in pixels has no
    // point size to scale.
    QFont f = list;
    f.setPointSizeF(f.pointSizeF() * 14.0 / 13.0);
    f.setBold(true);
    return f;
}

QFont badgeFont(const QFont &list)
{
    // The same scaling downwards: a 13 pt list font gives 11 pt counts.
    QFont f = list;
    f.setPointSizeF(f.pointSizeF() * 11.0 / 13.0);
    f.setBold(true);
    return f;
}

void drawIcon(QPainter &g, const QImage &icon, int x, int y)
{
    // y is the caption's baseline, not the top of the row, hence the step of 13 upwards.
    KtModule::DrawRetina(&g, icon, x + 8, y - 13);
}

QPainterPath rounded(const QRectF &r)
{
    // Qt limits each radius to half the side: the 16 high outer shape gets the full 8, the 14 high
    // inner one 7, so both ends are fully round.
    QPainterPath p;
    p.addRoundedRect(r, 7, 8);
    return p;
}

// The icons drawn before the badge.
void firstIcons(QPainter &g, const QString &kind, qint64 count, int x, int y, const State &state)
{
    // The tests do not exclude each other; a kind matching several would get its pictures on top
    // of one another at the same place.
    if (same(kind, AllData))
        drawIcon(g, KtModule::IcDB, x, y);
    if (state.bookIcons && state.bookIcons->contains(kind))
        drawIcon(g, state.bookIcons->value(kind), x, y);
    // The table holds pointers, so no picture is copied when it is built on each call.
    const struct
    {
        QLatin1StringView kind;
        const QImage *icon;
    } fixed[] = {{Warranties, &KtModule::IcOk},         {Contracts, &KtModule::IcContract},
                 {QLatin1StringView("CNT1"), &KtModule::IcCheck}, {QLatin1StringView("CNT2"), &KtModule::IcHistory},
                 {QLatin1StringView("CNT3"), &KtModule::IcWarning}, {QLatin1StringView("CNT4"), &KtModule::IcDel},
                 {Categories, &KtModule::IcBookmark},   {Category, &KtModule::IcBookmark},
                 {Tags, &KtModule::IcTag},              {Tag, &KtModule::IcTag}};
    for (const auto &f : fixed) {
        if (same(kind, f.kind))
            drawIcon(g, *f.icon, x, y);
    }
    // An empty or unreadable count cell arrives here as 0 and shows the empty trash.
    if (same(kind, Trash))
        drawIcon(g, count > 0 ? KtModule::IcTrashFull : KtModule::IcTrash, x, y);
}

void secondIcons(QPainter &g, const QString &kind, int x, int y)
{
    // These share the place of the first icons, so a kind should have its picture in one of the
    // two functions.
    if (same(kind, AllDates))
        drawIcon(g, KtModule::IcCalAll, x, y);
    if (same(kind, Period) || same(kind, Year))
        drawIcon(g, KtModule::IcCal, x, y);
    if (same(kind, InWarranty))
        drawIcon(g, KtModule::IcCheck, x, y);
    if (same(kind, WarrantyEnded))
        drawIcon(g, KtModule::IcDel, x, y);
}

// The count badge at the right end of the cell; its width (0 for none).
int badge(QPainter &g, const QRect &cell, const QString &kind, bool marked, qint64 count, int y, const State &state)
{
    // The 0 also tells the caller that the caption loses no room to a badge.
    if (count <= 0)
        return 0;
    const QString number = QString::number(count);
    const QFont font = badgeFont(state.font);
    const double sw = QFontMetricsF(font).horizontalAdvance(number);
    const int w = SourceTargets::badgeWidth(sw);
    const int o = SourceTargets::badgeNumberOffset(sw, w);
    // Left plus width, because QRect::right() is one less. With right at 200 and w at 20 the inner
    // plate spans 174 to 194 and the outer one 173 to 195, a rim of 1 on each side.
    const int right = cell.left() + cell.width();
    const QRectF outer(right - w - 7, cell.top() + 2, w + 2, 16);
    const QRectF inner(right - w - 6, cell.top() + 3, w, 14);
    // Keeps the antialiasing, pen, brush and font set here from reaching what is drawn next.
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    // The number reads on its badge at 4.5 : 1 at least, the outline of an
    // unmarked badge stands out from the list's ground.
    QColor text;
    if (marked && state.active) {
        // Date rows get a brown plate and other marked rows a blue one, so the two marks differ in
        // the badge too.
        const bool date = same(kind, Period) || same(kind, Year);
        g.fillPath(rounded(outer), date ? QColor(150, 70, 10) : QColor(0, 84, 150));
        g.fillPath(rounded(inner), date ? QColor(176, 88, 28) : QColor(40, 110, 170));
        text = QColor(255, 255, 255);
    } else if (marked) {
        // While the application is in the background the plate is grey and has no rim.
        g.fillPath(rounded(inner), QColor(168, 168, 168));
        text = QColor(48, 48, 48);
    } else {
        text = KtColor::KtSideListBadgeColor();
        g.setPen(QPen(text, 1));
        g.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1 wide pen on whole pixels, so the outline stays sharp
        // and inside the outer shape.
        g.drawPath(rounded(outer.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    g.setFont(font);
    g.setPen(text);
    g.drawText(QPointF(right - w - 6 + o, y - 1), number);
    g.restore();
    return w;
}

} // namespace

void background(QPainter &g, const QRect &cell, const SourceListModel &rows, int row, const State &state)
{
    g.fillRect(cell, KtColor::KtsideListColor());
    if (row < 0 || row >= rows.ListCount())
        return;
    const QString kind = rows.Cell(row, SourceRow::NodeKind);
    if (!isHeadingKind(kind)) {
        // A marked row's caption is white: its plate is darkened where
        // white would not read on it.
        const QString mark = rows.Cell(row, SourceRow::FilterMark);
        // Either condition failing turns both kinds of mark to the disabled colour.
        const bool lit = state.active && state.enabled;
        const QColor ground = KtColor::KtsideListColor();
        const QColor white(255, 255, 255);
        if (mark == QLatin1String("1"))
            g.fillRect(cell, KtColor::plateUnder(white, lit ? KtColor::KtSideListSelectColor()
                                                            : KtColor::KtdisabledControlColor(), ground));
        else if (mark == QLatin1String("2"))
            g.fillRect(cell, KtColor::plateUnder(white, lit ? KtColor::KtSideListFilterColor()
                                                            : KtColor::KtdisabledControlColor(), ground));
    }
    // Painted last, so it also covers a mark's plate. A dragTarget of -1 matches no row, since
    // negative rows have returned above.
    if (row == state.dragTarget) {
        const int level = state.dark ? 232 : 32;
        g.fillRect(cell, KtColor::rgbt(level, level, level, 212));
    }
}

void foreground(QPainter &g, const QRect &cell, const SourceListModel &rows, int row, int x, int y,
                const State &state)
{
    if (row < 0 || row >= rows.ListCount())
        return;
    const QString kind = rows.Cell(row, SourceRow::NodeKind);
    const QString caption = rows.Cell(row, SourceRow::Caption);
    const int width = cell.width();
    g.save();
    if (isHeadingKind(kind)) {
        QString text = caption;
        // Other heading kinds keep their caption even when the archive's name is shown.
        if (same(kind, Heading) && state.showDBName) {
            // Cuts at the first occurrence of the file ending in any case, so the file name of an
            // archive called Home shows as Home; a name without the ending is shown whole.
            const qsizetype end = state.openDB.indexOf(QLatin1String(".vellumrydb"), 0, Qt::CaseInsensitive);
            text = end < 0 ? state.openDB : state.openDB.left(end);
        }
        const QFont font = headingFont(state.font);
        g.setFont(font);
        g.setPen(KtColor::KtsystemGrayColor());
        g.drawText(QPointF(cell.left() + x, y),
                   QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0, width - x)));
        g.restore();
        return;
    }
    // Text that is no number gives 0, which means no badge.
    const qint64 count = rows.Cell(row, SourceRow::NodeCount).trimmed().toLongLong();
    // Any mark, "1" or "2", turns the caption white; background supplies the darkened plate it is
    // read on.
    const bool marked = !rows.Cell(row, SourceRow::FilterMark).isEmpty();
    firstIcons(g, kind, count, cell.left() + x, y, state);
    const int w = badge(g, cell, kind, marked, count, y, state);
    secondIcons(g, kind, cell.left() + x, y);
    const QFont &font = state.font;
    g.setFont(font);
    g.setPen(marked ? QColor(255, 255, 255) : KtColor::KtlabelColor());
    // The caption starts 32 in and stops 12 plus the badge width before the cell's end. With a
    // cell of 220, x 10 and a badge of 24 it gets 142 and ends at 184, while the badge's rim
    // begins at 189. A cell too narrow gives width 0, not a negative one.
    g.drawText(QPointF(cell.left() + x + 32, y),
               QFontMetricsF(font).elidedText(caption, Qt::ElideRight, std::max(0, width - x - 32 - w - 12)));
    g.restore();
}

} // namespace SourceListPaint
