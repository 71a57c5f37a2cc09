// Paint routines of the document list's two canvases.
//
// The list canvas paints in three steps: the set-up (painted range, grid
// division, the selection colour of this paint, the font), the painter of
// the view mode (list: columns, rows, status marks and column lines; table:
// one band per document with its picture, page badge and text lines; grid:
// thumbnail tiles), then the overlay scroll bar and the edge shadows over
// everything. The header canvas paints the column headings with the sort
// mark.
//
// Only the rows of the painted range are visited, so a paint costs the same
// for ten rows or a hundred thousand. Table mode asks the owner for what a
// visited row lacks (page count, picture, detail text); grid mode never asks
// while painting, it queues the missing keys for the loading timer. Pictures
// are drawn from copies scaled once to their drawn size, and drop shadows
// from blurred images made once per size and colour (ListPaintCache).
//
// The worker threads of the program are real threads, so the paint loops
// have nothing to yield to and never run the event loop.

#include "doclist/KtListBox.h"
#include "doclist/ListPaintCache.h"
#include "doclist/ListPaintMetrics.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "texts/SharedTexts.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

using namespace ListPaintMetrics;
using ListGeometry::truncInt;

namespace {

// A rounded rectangle given by its arc width and height (the corner is a
// quarter of an ellipse of that size).
void fillRounded(QPainter &g, const QRectF &r, double arcW, double arcH, const QColor &c)
{
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawRoundedRect(r, arcW / 2, arcH / 2);
    g.setBrush(Qt::NoBrush);
    g.setRenderHint(QPainter::Antialiasing, false);
}

// Outline of a rounded rectangle; dashed 3 points on, 3 off when asked.
void strokeRounded(QPainter &g, const QRectF &r, double arcW, double arcH, const QColor &c,
                   double width, bool dashed)
{
    QPen pen(c, width);
    if (dashed) {
        pen.setDashPattern({3.0 / width, 3.0 / width}); // Qt counts in pen widths
        // Square caps would lengthen every dash by a pen width at the cost of
        // the gap after it; the dashes are as long as their gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(r, arcW / 2, arcH / 2);
    g.setRenderHint(QPainter::Antialiasing, false);
}

void drawLine(QPainter &g, double x1, double y1, double x2, double y2, const QColor &c)
{
    g.setPen(QPen(c, 1));
    g.drawLine(QLineF(x1, y1, x2, y2));
}

// The side of the mark of a text not read yet over a picture of a table
// row or grid tile of height rowHeight: small beside a small picture.
double notReadMarkSide(int rowHeight)
{
    return std::clamp(rowHeight / 5.0, 12.0, 24.0);
}

const QImage &markIcon(Mark m)
{
    static const QImage none;
    switch (m) {
    case Mark::Check:
        return KtModule::IcCheck;
    case Mark::History:
        return KtModule::IcHistory;
    case Mark::Warning:
        return KtModule::IcWarning;
    case Mark::Delete:
        return KtModule::IcDel;
    case Mark::None:
        break;
    }
    return none;
}

// The part of the canvas that a paint updates: the region the window asks
// for (the system clip, in device pixels) and any clip set on the painter.
QRectF paintArea(QPainter &g, int width, int height)
{
    QRectF area(0, 0, width, height);
    if (const QPaintEngine *engine = g.paintEngine()) {
        const QRegion system = engine->systemClip();
        if (!system.isEmpty())
            area &= g.deviceTransform().inverted().mapRect(QRectF(system.boundingRect()));
    }
    if (g.hasClipping())
        area &= g.clipBoundingRect();
    return area;
}

// Everything one paint of the list canvas shares between its steps.
struct Paint
{
    KtListBox &l;
    QPainter &g;
    ListPaintCache &cache;
    double W;     // width of the graphics context
    double H;     // its height
    int rowOffset = 0;
    qreal ratio = 1;
    // The band of the canvas that this paint updates; rows and tiles outside
    // it are not drawn (their bookkeeping still runs).
    double clipTop = 0;
    double clipBottom = 0;
    // The colour of the selection mark: one value for the whole paint, so a
    // selected row that changes nothing of it keeps the previous row's.
    QColor selection = QColor(140, 168, 200);

    bool selected(int i) const { return i == l.ListIndex() || l.Selected(i); }
    bool shows(int y, int h) const { return y < clipBottom && y + h > clipTop; }
    bool inTrash(int i) const { return l.Items.CellView(i, 13) == u"X"; }

    // The selection colour of a selected row or tile: red in the trash, else
    // what the owner makes of the current colour, grey while the program is
    // in the background.
    QColor settleSelection(int i)
    {
        if (inTrash(i))
            selection = KtColor::KtListRedBackColor();
        else
            selection = l.raiseAccentColor(selection);
        if (!KtModule::AppActive)
            selection = KtColor::KtdisabledControlColor();
        return selection;
    }

    // A selected row or tile that this paint does not draw (outside the
    // updated band) still leaves its mark on the selection colour, so that a
    // row drawn after it gets the colour a whole paint would give it. The
    // owner is not asked for rows that are not drawn.
    void passSelection(int i)
    {
        if (!selected(i))
            return;
        if (inTrash(i))
            selection = KtColor::KtListRedBackColor();
        if (!KtModule::AppActive)
            selection = KtColor::KtdisabledControlColor();
    }

    // The plate of a selected row over its stripe: the selection colour as
    // it shows there, darkened where the row's white texts would not read
    // on it (a light or translucent accent, the grey one while the program
    // is in the background, a bright red), so the texts stay white.
    static QColor selectedPlate(const QColor &colour, const QColor &stripe, const QColor &ink = QColor(255, 255, 255))
    {
        return KtColor::plateUnder(ink, colour, stripe);
    }

    void setFont(int size, bool bold) { g.setFont(cache.font(size, bold)); }

    void text(double x, double baseline, const QString &s, const QColor &c)
    {
        if (s.isEmpty())
            return;
        g.setPen(c);
        g.drawText(QPointF(x, baseline), s);
    }

    // A text on one line within a width, ending in an ellipsis when cut.
    void condensed(double x, double baseline, const QString &s, double width, const QColor &c,
                   const QFontMetricsF &fm)
    {
        if (s.isEmpty() || width <= 0)
            return;
        if (fm.horizontalAdvance(s) <= width)
            text(x, baseline, s, c);
        else
            text(x, baseline, fm.elidedText(s, Qt::ElideRight, width), c);
    }

    // The mark of a document whose text is not read yet, side pixels wide,
    // its top left at (x, y); nothing for any other document. One look-up
    // per drawn row, none while no document is marked.
    void notReadMark(const QString &key, double x, double y, double side)
    {
        if (l.TextNotRead.isEmpty() || !l.TextNotRead.contains(key))
            return;
        const QImage &mark = KtModule::IcTextNotRead;
        if (mark.isNull())
            return;
        g.save();
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRectF(x, y, side, side), mark, QRectF(mark.rect()));
        g.restore();
    }

    void listMode();
    void listColumnWidths();
    void tableMode();
    void tableText(int i, int y, int labelWidth);
    void gridMode();
    void picture(const QString &key, const QImage &pic, int left, int top, const PictureFit &fit,
                 bool shadow, const QColor &shadowColour, int shadowStep);
    void pageBadge(const QString &key, int left, int top, const PictureFit &fit, int textSize);
    void scrollBarAndShadows();
};

// ---------------------------------------------------------------- list mode

void Paint::listColumnWidths()
{
    if (!l.NewWidth || l.ColumnCount() != ListColumns)
        return;
    const QFontMetricsF &fm = cache.metrics(13, false);
    ColumnInputs in;
    in.unit = fm.horizontalAdvance(QStringLiteral("AHZ-069")) / 7;
    in.canvasWidth = W;
    in.textLen = l.TextLen;
    in.hide = l.HideColumn;
    for (size_t k = 1; k < ListColumns; ++k)
        in.headingWidth[k] = fm.horizontalAdvance(l.Heading[k]);
    const auto widths = ListPaintMetrics::listColumnWidths(in);
    l.NewWidth = false;
    // The header is drawn again only when a width moved: asked for during
    // this paint, its update is a frame of its own after this one.
    if (std::equal(widths.begin(), widths.end(), l.ColWidth.begin()))
        return;
    std::copy(widths.begin(), widths.end(), l.ColWidth.begin());
    l.ColumnWidths(columnWidthsText(widths));
    l.CanvasHeader->update();
}

void Paint::listMode()
{
    listColumnWidths();
    const QFontMetricsF &fm13 = cache.metrics(13, false);
    const int rh = l.RowHeight;
    const int B = listBaseline(fm13.height(), rh);
    const auto &cw = l.ColWidth;
    const auto &hide = l.HideColumn;
    int x[10];
    x[0] = 0;
    for (int k = 1; k < 10; ++k)
        x[k] = x[k - 1] + cw[size_t(k - 1)];
    const QHash<QString, QImage> &icons = KtColor::KtdarkMode() ? l.dicIconDark : l.dicIcon;
    const QColor back = KtColor::KtListBackColor();
    const QColor altBack = KtColor::KtListAltBackColor();
    const QColor label = KtColor::KtlabelColor();
    const int count = l.ListCount();
    const auto &rows = l.Items;

    int n = 0;
    for (int i = l.startPos; i <= l.endPos; ++i, ++n) {
        const int y = n * rh - rowOffset;
        if (!shows(y, rh)) {
            if (i >= 0 && i < count)
                passSelection(i);
            continue;
        }
        const QColor &stripe = (i % 2 == 0) ? back : altBack;
        g.fillRect(QRectF(0, y, W, rh), stripe);
        if (i < 0 || i >= count)
            continue;

        const bool sel = selected(i);
        if (sel) {
            g.fillRect(QRectF(0, y, W, rh), selectedPlate(settleSelection(i), stripe));
        } else if (!hide[8]) {
            const QStringView kind = rows.CellView(i, 14);
            const QRect cell(x[8], y, cw[8], rh);
            if (kind == u"3")
                g.fillRect(cell, KtColor::rgbt(255, 204, 102, 127));
            if (kind == u"4")
                g.fillRect(cell, KtColor::rgbt(255, 102, 102, 127));
        }

        const QColor ink = sel ? QColor(255, 255, 255) : inTrash(i) ? QColor(255, 0, 0) : label;

        const auto icon = icons.constFind(rows.Cell(i, 0));
        if (icon != icons.cend())
            KtModule::DrawRetina(&g, *icon, 6, y + 2);
        // Over the book icon's lower right corner, within the first column
        // and the row.
        if (!l.TextNotRead.isEmpty())
            notReadMark(rows.Cell(i, ListRow::KeyColumn), 17, y + std::clamp(rh - 14, 0, 8), 12);

        const int base = y + B;
        condensed(x[1] + 6, base, rows.Cell(i, 1), cw[1] - 12, ink, fm13);
        if (cw[2] > 12)
            condensed(x[2] + 6, base, rows.Cell(i, 2), cw[2] - 12, ink, fm13);
        for (int c = 3; c <= 5; ++c)
            if (!hide[size_t(c)])
                condensed(x[c] + 6, base, rows.Cell(i, c), cw[size_t(c)] - 12, ink, fm13);
        text(x[6] + 6, base, rows.Cell(i, 12), ink);
        const QString amount = rows.Cell(i, 6);
        text(x[7] - fm13.horizontalAdvance(amount) - 6, base, amount, ink);

        // Warranty end and its mark: running or over.
        const QString warranty = rows.Cell(i, 7);
        if (!warranty.isEmpty() && !hide[7]) {
            text(x[7] + 6, base, warranty, ink);
            KtModule::DrawRetina(&g, rows.CellView(i, 10) == u"X" ? KtModule::IcCheck
                                                                   : KtModule::IcDel,
                                 x[8] - 25, y + 2);
        }

        // Contract: the mark of its kind, then its date or state.
        const QString contract = rows.Cell(i, 8);
        if (!contract.isEmpty() && !hide[8]) {
            const ContractCell cc = listContractCell(contract, rows.Cell(i, 14));
            KtModule::DrawRetina(&g, markIcon(cc.mark), x[8] + 4, y + 2);
            if (cc.smallText) {
                setFont(12, false);
                text(x[8] + 28, base, cc.text, ink);
                setFont(13, false);
            } else {
                text(x[8] + 28, base, cc.text, ink);
            }
        }
    }

    // Lines between the columns, over the whole height, over every row.
    g.setPen(QPen(KtColor::KtframeColor(), 0));
    for (int k = 1; k <= 7; ++k)
        g.drawLine(QLineF(x[k + 1], 0, x[k + 1], H));
}

// ---------------------------------------------------------------- pictures

void Paint::picture(const QString &key, const QImage &pic, int left, int top,
                    const PictureFit &fit, bool shadow, const QColor &shadowColour,
                    int shadowStep)
{
    const QSize size(std::max(1, int(std::lround(fit.width))),
                     std::max(1, int(std::lround(fit.height))));
    if (shadow) {
        const QImage &s = cache.shadows.shadow(size.width(), size.height(), shadowStep,
                                               shadowColour, ratio);
        const int m = ShadowCache::margin(shadowStep);
        g.drawImage(QPointF(left + shadowStep - m, top + shadowStep - m), s);
    }
    g.drawPixmap(QPointF(left, top), cache.thumbnail(key, pic, size, ratio));
}

void Paint::pageBadge(const QString &key, int left, int top, const PictureFit &fit, int t)
{
    const auto doc = l.RowDoc.constFind(key);
    if (doc == l.RowDoc.cend() || *doc <= 1)
        return;

    // The page curl over the picture's lower right corner, sized from the
    // drawn picture and kept within it.
    const int cs = curlSide(fit.width, fit.height);
    if (cs > 0) {
        const QRectF pictureRect(left, top, fit.width, fit.height);
        const QRectF curlRect(truncInt(left + fit.width - cs), truncInt(top + fit.height - cs), cs, cs);
        const QRectF shown = curlRect & pictureRect;
        const QPixmap &curl = cache.curl(KtModule::PicCurl(), cs, ratio);
        if (!curl.isNull() && !shown.isEmpty()) {
            const QRectF source((shown.x() - curlRect.x()) * ratio,
                                (shown.y() - curlRect.y()) * ratio, shown.width() * ratio,
                                shown.height() * ratio);
            g.drawPixmap(shown, curl, source);
        }
    }

    setFont(t, true);
    const QFontMetricsF &fm = cache.metrics(t, true);
    const QString number = QString::number(*doc);
    const double th = fm.boundingRect(QRectF(0, 0, 128, 100000), Qt::TextWordWrap, number).height();
    const Badge b = ListPaintMetrics::pageBadge(left, top, fit.width, fit.height, t,
                                                fm.horizontalAdvance(number), th);
    fillRounded(g, QRectF(b.x - 1, b.y - 1, b.width + 2, b.height + 2), t, 1.5 * t,
                QColor(192, 12, 12));
    fillRounded(g, QRectF(b.x, b.y, b.width, b.height), t, 1.5 * t, QColor(200, 50, 50));
    text(b.textX, b.y + t, number, QColor(255, 255, 255));
}

// ---------------------------------------------------------------- table mode

void Paint::tableMode()
{
    g.fillRect(QRectF(0, 0, W, H), KtColor::KtListBackColor());
    l.NewWidth = false;
    bool fetched = false;
    setFont(12, false);
    const int labelWidth = truncInt(cache.metrics(12, false).horizontalAdvance(Languages::Cons_TypeDoc()) + 6);
    const int t = badgeTextSize(l.RowHeight);
    const int c = tableShadowStep(l.RowHeight);
    const int rh = l.RowHeight;
    const double markSide = notReadMarkSide(rh);
    const QColor back = KtColor::KtListBackColor();
    const QColor altBack = KtColor::KtListAltBackColor();
    const int count = l.ListCount();

    int n = 0;
    for (int i = l.startPos; i <= l.endPos; ++i, ++n) {
        const int y = n * rh - rowOffset;
        if (i < 0 || i >= count)
            continue;
        const QString key = l.Items.Cell(i, ListRow::KeyColumn);
        if (!shows(y, rh)) {
            // Outside the updated band: only the caches are filled, so what
            // the paint asks of the owner does not depend on the band.
            if (!l.RowPicture.contains(key)) {
                l.FillRowCache(key);
                fetched = true;
            }
            passSelection(i);
            continue;
        }
        const QColor &stripe = (i % 2 == 0) ? back : altBack;
        g.fillRect(QRectF(0, y, W, rh), stripe);
        const bool sel = selected(i);
        // The plate suits the dimmer of the row's two text colours.
        if (sel)
            fillRounded(g, QRectF(5, y, W - 10, rh), 12, 12,
                        selectedPlate(settleSelection(i), stripe, QColor(248, 248, 248)));

        if (!l.RowPicture.contains(key)) {
            l.FillRowCache(key);
            fetched = true;
        }
        const auto entry = l.RowPicture.constFind(key);
        if (entry != l.RowPicture.cend()) {
            const QImage &pic = *entry;
            if (pic.isNull()) {
                // No picture: a dashed page shape in the middle of the square.
                strokeRounded(g, QRectF(rh / 4.0, y + rh / 6.0, rh - rh / 2.0, rh - rh / 3.0), 12,
                              12, sel ? QColor(255, 255, 255) : KtColor::KtpanelFrameColor(), 2,
                              true);
            } else {
                const PictureFit fit = fitPicture(pic.width(), pic.height(), rh);
                const int px = truncInt((rh - fit.width) / 2);
                const int py = truncInt((rh - fit.height) / 2);
                const QColor shadow = sel ? QColor() : l.raiseTypeColor(l.Items.Cell(i, 0));
                picture(key, pic, px, y + py, fit, !sel, shadow, c);
                g.setRenderHint(QPainter::Antialiasing, false);
                g.setPen(QPen(KtColor::KtframeColor(), 1));
                g.setBrush(Qt::NoBrush);
                g.drawRect(QRectF(px, y + py, fit.width, fit.height));
                pageBadge(key, px, y + py, fit, t);
            }
        } else {
            fetched = true;
        }
        notReadMark(key, 4, y + 4, markSide);
        tableText(i, y, labelWidth);
    }
    if (fetched) {
        l.TrimPicturesOutside(l.startPos - 5, l.endPos + 5);
    }
}

void Paint::tableText(int i, int y, int labelWidth)
{
    const auto &rows = l.Items;
    const TableLayout lay = tableLayout(l.RowHeight);
    const int x = lay.blockX;

    setFont(18, true);
    const QString amount = rows.Cell(i, 12) + QStringLiteral("  ") + rows.Cell(i, 6);
    const int aw = truncInt(cache.metrics(18, true).horizontalAdvance(amount) + 16);
    setFont(24, true);
    const QFontMetricsF &fm24 = cache.metrics(24, true);
    const QString company = rows.Cell(i, 1);
    const int nameWidth = truncInt(W - x - aw - 32);
    const int amountX = truncInt(std::min(W - aw, fm24.horizontalAdvance(company) + x + 42));

    const bool sel = selected(i);
    const QColor first = sel ? QColor(255, 255, 255) : KtColor::KtlabelColor();
    condensed(x, y + 32, company, nameWidth, first, fm24);
    setFont(18, true);
    text(amountX, y + 32, amount, first);

    const QColor second = selected(i) ? QColor(248, 248, 248)
                          : inTrash(i) ? QColor(227, 63, 63)
                                       : KtColor::KtsecondaryLabelColor();
    condensed(x, y + 55, rows.Cell(i, 2), W - x - 12, second, cache.metrics(18, true));

    setFont(12, false);
    const QFontMetricsF &fm12 = cache.metrics(12, false);
    const QString colon = QStringLiteral(":  ");
    auto line = [&](int lx, int baseline, const QString &caption, const QString &value) {
        text(lx, y + baseline, caption, second);
        text(lx + labelWidth, y + baseline, colon + value, second);
    };
    line(x, 80, Languages::Cons_TypeDoc(), cache.folderText(rows.Cell(i, 0)));
    text(x, y + 94, l.Heading[3], second);
    condensed(x + labelWidth, y + 94, colon + rows.Cell(i, 3), W - x - labelWidth - 12, second,
              fm12);
    line(x, 108, l.Heading[4], rows.Cell(i, 4));
    line(x, 122, l.Heading[5], rows.Cell(i, 5));

    const int gx = lay.group2X;
    const int gb = lay.group2Baseline;
    line(gx, gb, Languages::Cons_Tags(), rows.Cell(i, 17));
    line(gx, gb + 14, l.Heading[7], rows.Cell(i, 7));
    line(gx, gb + 28, l.Heading[8], tableContractText(rows.Cell(i, 8), rows.Cell(i, 14)));

    text(gx, y + gb + 42, Languages::Cons_Detail(), second);
    const QString key = rows.Cell(i, ListRow::KeyColumn);
    const auto detail = l.RowDetail.constFind(key);
    if (detail == l.RowDetail.cend())
        return;
    QString value = *detail;
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\n', u' ');
    value.replace(u'\r', u' ');
    value.prepend(colon);
    const QRectF clip(gx + labelWidth, y + lay.detailClipTop, W - gx - labelWidth - 32,
                      lay.detailClipHeight);
    if (clip.width() <= 0 || clip.height() <= 0)
        return;
    g.save();
    g.setClipRect(clip, Qt::IntersectClip);
    g.setPen(second);
    // First line on the label's baseline, 14 points below the clip's top.
    const QRectF box(clip.x(), clip.y() + 14 - fm12.ascent(), clip.width(), 100000);
    g.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
    g.restore();
}

// ---------------------------------------------------------------- grid mode

void Paint::gridMode()
{
    g.fillRect(QRectF(0, 0, W, H), KtColor::KtListGridBackColor());
    const int rh = l.RowHeight;
    const int t = badgeTextSize(rh);
    const int c = gridShadowStep(rh);
    const int gd = std::max(1, l.GridDivision);
    const int gw = l.GridWidth;
    const int count = l.ListCount();
    const QColor frame = KtColor::KtpanelFrameColor();
    const double markSide = notReadMarkSide(rh);

    int n = 0;
    for (int f = l.startPos; f <= l.endPos; f += gd, ++n) {
        const int y = n * rh - rowOffset;
        const bool visible = -rh < y && y < H;
        const bool drawn = shows(y, rh);
        for (int j = f; j <= f + gd - 1; ++j) {
            if (j < 0 || j >= count)
                continue;
            const int x = (j - f) * gw;
            const QString key = l.Items.Cell(j, ListRow::KeyColumn);
            const auto entry = l.RowPicture.constFind(key);
            if (!visible || !drawn) {
                if (entry == l.RowPicture.cend())
                    l.QueueGridTile(j, y, truncInt(H));
                else if (visible)
                    passSelection(j);
                continue;
            }
            if (entry == l.RowPicture.cend()) {
                strokeRounded(g, QRectF(x + 20, y + 5, rh - 40, rh - 10), 12, 12, frame, 2, true);
                l.QueueGridTile(j, y, truncInt(H));
                continue;
            }
            const bool sel = selected(j);
            if (entry->isNull()) {
                // The document has no thumbnail: the outline of a page.
                const double s = (rh - 16) / 520.0;
                const int px = truncInt(x + (gw - 420 * s) / 2);
                const int top = y + truncInt((rh - 520 * s) / 2);
                const QRectF r(px + 6, top + 6, 420 * s - 12, 520 * s - 12);
                if (sel)
                    strokeRounded(g, r, 12, 12, settleSelection(j), 6, false);
                else
                    strokeRounded(g, r, 12, 12, frame, 2, true);
                notReadMark(key, r.x() - markSide / 3, r.y() - markSide / 3, markSide);
                continue;
            }
            const QImage &pic = *entry;
            const PictureFit fit = fitPicture(pic.width(), pic.height(), rh);
            const int px = truncInt(x + (gw - fit.width) / 2);
            const int top = y + truncInt((rh - fit.height) / 2);
            if (sel) {
                fillRounded(g, QRectF(px - 8, top - 8, fit.width + 16, fit.height + 16), 12, 12,
                            settleSelection(j));
                picture(key, pic, px, top, fit, false, QColor(), c);
            } else {
                picture(key, pic, px, top, fit, true, l.raiseTypeColor(l.Items.Cell(j, 0)), c);
            }
            pageBadge(key, px, top, fit, t);
            // Over the picture's upper left corner, as the page count sits on
            // its lower right one.
            notReadMark(key, px - markSide / 3, top - markSide / 3, markSide);
        }
    }
}

// ---------------------------------------------------------------- scroll bar

void Paint::scrollBarAndShadows()
{
    const int hc = l.CanvasList->height();
    if (l.DisplayScrollBack) {
        g.fillRect(QRectF(W - 16, 0, 16, hc), KtColor::KtScrollBackColor());
        drawLine(g, W - 16, 0, W - 16, hc, KtColor::rgbt(128, 128, 128, 212));
    }
    if (l.Scroll.Visible) {
        // The appearance as the platform gives it now, not the cached flag.
        const bool dark = KtColor::isDarkPalette(QGuiApplication::palette());
        const int level = dark ? 162 : 76;
        const int y = l.DisplayMode == KtListBox::ViewModeList
                          ? l.Scroll.Top - l.CanvasHeader->height()
                          : l.Scroll.Top;
        fillRounded(g, QRectF(l.Scroll.Left, y, l.Scroll.Width, l.Scroll.Height), 8, 8,
                    KtColor::rgbt(level, level, level, l.Scroll.Alpha));
    }
    if (l.DisplayMode > 0 && !l.IcShadTop.isNull())
        g.drawImage(QRectF(0, 0, W, 8), l.IcShadTop, QRectF(0, 0, 16, 8));
    if (!l.IcShadBot.isNull())
        g.drawImage(QRectF(0, H - 8, W, 8), l.IcShadBot, QRectF(0, 0, 16, 8));
}

} // namespace

void KtListBox::CanvasHeader_Open()
{
    SepHeader = QImage(2, 46, QImage::Format_ARGB32_Premultiplied);
    SepHeader.fill(Qt::transparent);
}

void KtListBox::CanvasList_Paint(QPainter &g, int width, int height)
{
    ListPaintCache &cache = ListPaintCache::of(*this);
    Paint p{*this, g, cache, double(width), double(height)};
    p.ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
    const QRectF area = paintArea(g, width, height);
    p.clipTop = area.top();
    p.clipBottom = area.bottom();

    PaintSetUp(width, height);
    if (DisplayMode == ViewModeGrid)
        p.rowOffset = truncInt(ScrollValue - std::floor(double(startPos) * RowHeight /
                                                     std::max(1, GridDivision)));
    else
        p.rowOffset = ScrollValue - startPos * RowHeight;
    p.setFont(13, false);

    if (DisplayMode == ViewModeList)
        p.listMode();
    if (DisplayMode == ViewModeTable)
        p.tableMode();
    if (DisplayMode == ViewModeGrid)
        p.gridMode();
    p.scrollBarAndShadows();

    if (cache.thumbnailCount() > RowPicture.size())
        cache.pruneThumbnails(RowPicture);
}

void KtListBox::CanvasHeader_Paint(QPainter &g, int width, int height)
{
    const double W = width;
    const double H = height;
    g.fillRect(QRectF(0, 0, W, H), KtColor::KtheaderColor());
    QFont f = g.font();
    f.setPixelSize(11);
    f.setBold(true);
    g.setFont(f);
    const QFontMetricsF fm(f);
    const QColor ink = KtColor::KttextColor();
    const QColor separator = KtColor::KtseparatorColor();

    int x = 0;
    const int columns = std::min(ColumnCount(), ColumnEntries);
    for (int i = 0; i < columns; ++i) {
        if (HideColumn[size_t(i)])
            continue;
        const int w = ColWidth[size_t(i)];
        const int direction = ColumnSortDirection(i);
        if (SortedColumn == i && direction != 0)
            g.fillRect(QRectF(x, 0, w, H - 1), KtColor::rgbt(32, 32, 32, 192));
        const QString heading = Heading[size_t(i)];
        if (!heading.isEmpty() && w > 0) {
            g.setPen(ink);
            g.drawText(QPointF(x + 7, 17),
                       fm.horizontalAdvance(heading) <= w
                           ? heading
                           : fm.elidedText(heading, Qt::ElideRight, w));
        }
        x += w;
        if (SortedColumn == i) {
            const int cx = x - 12;
            if (direction == 1) {
                drawLine(g, cx - 3, 13, cx, 10, ink);
                drawLine(g, cx, 10, cx + 3, 13, ink);
            } else if (direction == -1) {
                drawLine(g, cx - 3, 10, cx, 13, ink);
                drawLine(g, cx, 13, cx + 3, 10, ink);
            }
        }
        drawLine(g, x, 0, x, H, separator);
    }
    if (!IcShadTop.isNull())
        g.drawImage(QRectF(0, 0, W, 8), IcShadTop, QRectF(0, 0, 16, 8));
    drawLine(g, 0, H - 1, W, H - 1, KtColor::KtframeColor());
}
