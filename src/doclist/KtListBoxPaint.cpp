// Paint routines of the document list's two canvases. This is the plain
// form: background, rows as text lines (list mode), picture rows (table
// mode) and picture tiles (grid mode), the overlay thumb, and the headings
// with their sort mark. Every paint keeps the bookkeeping that the model and
// the input handlers rely on: PaintSetUp first, the column widths when
// NewWidth is set, the row caches in table mode and the work list in grid
// mode.

#include "doclist/KtListBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>

namespace {

bool darkAppearance(const QWidget *w)
{
    return w->palette().color(QPalette::Window).lightness() < 128;
}

// Colours of the list carry a transparency (0 opaque); Qt's alpha is opacity.
QColor withTransparency(QColor c, int transparency)
{
    c.setAlpha(255 - std::clamp(transparency, 0, 255));
    return c;
}

} // namespace

void KtListBox::CanvasHeader_Open()
{
    SepHeader = QImage(2, 46, QImage::Format_ARGB32_Premultiplied);
    SepHeader.fill(Qt::transparent);
}

void KtListBox::CanvasList_Paint(QPainter &g, int width, int height)
{
    PaintSetUp(width, height);
    const QPalette pal = palette();
    g.fillRect(0, 0, width, height, pal.color(QPalette::Base));
    const QColor accent = raiseAccentColor(pal.color(QPalette::Highlight));
    const QColor text = pal.color(QPalette::Text);
    const int count = ListCount();
    const int rh = RowHeight;

    if (DisplayMode == ViewModeList) {
        if (NewWidth) {
            // Visible columns share the width by the length of their texts.
            const int columns = std::min(9, ColumnCount());
            int weightSum = 0;
            std::array<int, ColumnEntries> weight{};
            int fixed = 0;
            for (int c = 0; c < columns; ++c) {
                if (HideColumn[size_t(c)])
                    continue;
                if (c == 0) {
                    fixed = 32;
                    continue;
                }
                weight[size_t(c)] = std::max({TextLen[size_t(c)],
                                              int(Heading[size_t(c)].size()), 4});
                weightSum += weight[size_t(c)];
            }
            ColWidth.fill(0);
            const int rest = std::max(0, width - fixed);
            for (int c = 0; c < columns; ++c) {
                if (HideColumn[size_t(c)])
                    continue;
                ColWidth[size_t(c)] = c == 0 ? fixed
                                             : (weightSum ? rest * weight[size_t(c)] / weightSum : 0);
            }
            CanvasHeader->update();
            NewWidth = false;
        }
        for (int i = startPos; i <= endPos && i < count; ++i) {
            const int y = i * rh - ScrollValue;
            if (Selected(i))
                g.fillRect(0, y, width, rh, accent);
            g.setPen(Selected(i) ? pal.color(QPalette::HighlightedText) : text);
            int x = 0;
            for (int c = 0; c < std::min(9, ColumnCount()); ++c) {
                const int w = ColWidth[size_t(c)];
                if (w <= 0)
                    continue;
                if (c > 0) {
                    const QString s = g.fontMetrics().elidedText(Items.Cell(i, c), Qt::ElideRight,
                                                                 std::max(0, w - 8));
                    g.drawText(QRect(x + 4, y, w - 8, rh), Qt::AlignVCenter | Qt::AlignLeft, s);
                }
                x += w;
            }
        }
    } else if (DisplayMode == ViewModeGrid) {
        const int gd = std::max(1, GridDivision);
        for (int i = startPos; i <= endPos && i < count; ++i) {
            const int y = (i / gd) * rh - ScrollValue;
            const QRect tile((i % gd) * GridWidth, y, GridWidth, rh);
            const QString key = Items.RowKey(i).toString();
            if (Selected(i))
                g.fillRect(tile.adjusted(2, 2, -2, -2), accent);
            const auto pic = RowPicture.constFind(key);
            if (pic == RowPicture.cend()) {
                QueueGridTile(i, y, height);
                g.fillRect(tile.adjusted(12, 12, -12, -12), pal.color(QPalette::Midlight));
            } else if (!pic->isNull()) {
                const QSize fit = pic->size().scaled(tile.adjusted(12, 12, -12, -12).size(),
                                                     Qt::KeepAspectRatio);
                QRect box(QPoint(0, 0), fit);
                box.moveCenter(tile.center());
                g.drawImage(box, *pic);
            } else {
                g.setPen(pal.color(QPalette::Mid));
                g.drawRect(tile.adjusted(12, 12, -13, -13));
            }
        }
    } else {
        NewWidth = false;
        bool fetched = false;
        for (int i = startPos; i <= endPos && i < count; ++i) {
            const int y = i * rh - ScrollValue;
            const QString key = Items.RowKey(i).toString();
            if (!RowPicture.contains(key)) {
                FillRowCache(key);
                fetched = true;
            }
            if (Selected(i))
                g.fillRect(0, y, width, rh, accent);
            const QImage pic = RowPicture.value(key);
            const QRect box(8, y + 8, rh - 16, rh - 16);
            if (!pic.isNull()) {
                QRect fit(QPoint(0, 0), pic.size().scaled(box.size(), Qt::KeepAspectRatio));
                fit.moveCenter(box.center());
                g.drawImage(fit, pic);
            }
            g.setPen(Selected(i) ? pal.color(QPalette::HighlightedText) : text);
            const QRect lines(rh, y + 8, std::max(0, width - rh - 8), rh - 16);
            g.drawText(lines, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       Items.Cell(i, 1) + u'\n' + Items.Cell(i, 2) + u'\n' + RowDetail.value(key));
        }
        if (fetched)
            TrimPicturesOutside(startPos - 5, endPos + 5);
    }

    if (Scroll.Visible) {
        const bool dark = darkAppearance(this);
        const int top = DisplayMode == ViewModeList ? Scroll.Top - CanvasHeader->height()
                                                    : Scroll.Top;
        g.setRenderHint(QPainter::Antialiasing);
        if (DisplayScrollBack)
            g.fillRect(width - 16, 0, 16, height,
                       withTransparency(dark ? QColor(60, 60, 60) : QColor(240, 240, 240), 0));
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(Scroll.Left, top, Scroll.Width, Scroll.Height), 4, 4);
        g.fillPath(thumb, withTransparency(dark ? QColor(162, 162, 162) : QColor(76, 76, 76),
                                           Scroll.Alpha));
    }
}

void KtListBox::CanvasHeader_Paint(QPainter &g, int width, int height)
{
    const QPalette pal = palette();
    g.fillRect(0, 0, width, height, pal.color(QPalette::Button));
    g.setPen(pal.color(QPalette::ButtonText));
    int x = 0;
    for (int c = 0; c < std::min(ColumnEntries, ColumnCount()); ++c) {
        const int w = ColWidth[size_t(c)];
        if (w <= 0)
            continue;
        QString caption = Heading[size_t(c)];
        if (c == SortedColumn)
            caption += ColumnSortDirection(c) == -1 ? QStringLiteral(" \u25BE")
                                                    : QStringLiteral(" \u25B4");
        g.drawText(QRect(x + 4, 0, std::max(0, w - 8), height), Qt::AlignVCenter | Qt::AlignLeft,
                   g.fontMetrics().elidedText(caption, Qt::ElideRight, std::max(0, w - 8)));
        x += w;
        g.drawLine(x - 1, 4, x - 1, height - 5);
    }
    g.drawLine(0, height - 1, width, height - 1);
}
