#include "doclist/ListPaintMetrics.h"

#include "doclist/ContractState.h"
#include "doclist/DocListTexts.h"
#include "doclist/ListGeometry.h"
#include "texts/SharedTexts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace ListPaintMetrics {

using ListGeometry::truncInt;

std::array<int, ListColumns> listColumnWidths(const ColumnInputs &in)
{
    const double u = in.unit;
    const auto &a = in.textLen;
    std::array<int, ListColumns> c{};
    c[0] = 32;
    c[1] = truncInt(a[1] * u + 32);
    c[2] = truncInt(a[2] * u + 16);
    c[3] = truncInt(a[3] * u + 16);
    c[4] = truncInt(a[4] * u + 16);
    c[5] = truncInt(a[5] * u + 16);
    c[6] = truncInt(a[6] * u + 48);
    c[7] = truncInt(a[7] * u + 48);
    c[8] = truncInt(a[8] * u + 48);

    // The category never takes more than 240 points of its texts; a longer
    // heading may still widen it below.
    c[3] = std::min(c[3], 240);

    for (size_t k = 1; k < ListColumns; ++k) {
        c[k] = truncInt(std::max(double(c[k]), in.headingWidth[k] + 24));
        if (in.hide[k])
            c[k] = 0;
    }

    // The contract column is never narrower than the first date.
    if (!in.hide[8])
        c[8] = std::max(c[8], c[4]);

    const double w = in.canvasWidth;
    auto freeWidth = [&] {
        return truncInt(w - c[0] - c[3] - c[4] - c[5] - c[6] - c[7] - c[8]);
    };
    int s = freeWidth();
    if (s < c[3]) {
        if (!in.hide[3])
            c[3] = std::min(c[3], 140);
        s = freeWidth();
    }

    if (c[1] + c[2] < s) {
        c[2] = truncInt(std::max(1.0, w - c[0] - c[1] - c[3] - c[4] - c[5] - c[6] - c[7] - c[8]));
    } else if (s < c[1] + c[2]) {
        const double half = s / 2.0;
        if (half > c[1]) {
            c[2] = s - c[1];
        } else if (half > c[2]) {
            c[1] = s - c[2];
        } else {
            c[1] = truncInt(half);
            c[2] = truncInt(half);
        }
    }

    // A canvas narrower than the fixed columns leaves no room for the
    // company and the reference: they close to nothing rather than taking a
    // negative width that would slide the later columns over them.
    for (int &v : c)
        v = std::max(v, 0);
    return c;
}

QString columnWidthsText(const std::array<int, ListColumns> &widths)
{
    QStringList parts;
    parts.reserve(ListColumns);
    for (int v : widths)
        parts << QString::number(v);
    return parts.join(u',');
}

int listBaseline(double lineHeight, int rowHeight)
{
    return truncInt((lineHeight + rowHeight) / 2.0 - 2);
}

ContractCell listContractCell(const QString &contractDate, const QString &kind)
{
    ContractCell cell;
    if (kind == u"1") {
        cell.mark = Mark::Check;
        cell.text = Languages::Cons_Ongoing();
        cell.smallText = true;
    } else if (kind == u"2") {
        cell.mark = Mark::History;
        cell.text = contractDate;
    } else if (kind == u"3") {
        cell.mark = Mark::Warning;
        cell.text = contractDate;
    } else if (kind == u"4") {
        cell.mark = Mark::Delete;
        if (contractDate.trimmed().isEmpty()) {
            cell.text = Languages::Cons_Expired();
            cell.smallText = true;
        } else {
            cell.text = contractDate;
        }
    }
    return cell;
}

PictureFit fitPicture(int pixelWidth, int pixelHeight, int rowHeight)
{
    PictureFit f;
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return f;
    const double side = rowHeight - 16;
    f.scale = std::min(side / pixelWidth, side / pixelHeight);
    f.width = pixelWidth * f.scale;
    f.height = pixelHeight * f.scale;
    return f;
}

int curlSide(double drawnWidth, double drawnHeight)
{
    return std::max(0, truncInt(std::min(drawnWidth, drawnHeight) * 242.0 / 380.0));
}

int badgeTextSize(int rowHeight)
{
    return rowHeight / 14;
}

int tableShadowStep(int rowHeight)
{
    return int(std::ceil(rowHeight / 172.0));
}

int gridShadowStep(int rowHeight)
{
    return int(std::ceil(rowHeight / 136.0));
}

Badge pageBadge(int left, int top, double drawnWidth, double drawnHeight, int textSize,
                double textWidth, double textHeight)
{
    Badge b;
    b.height = truncInt(textHeight);
    b.width = truncInt(std::max(2.0 * textSize, 1.5 * textWidth));
    const int inset = truncInt(1 + (b.width - textWidth) / 2);
    b.x = truncInt(left + drawnWidth - b.width + 6);
    b.y = truncInt(top + drawnHeight - b.height - 6);
    b.textX = b.x + inset;
    return b;
}

TableLayout tableLayout(int rowHeight)
{
    TableLayout t;
    t.blockX = rowHeight + 12;
    const bool twoColumns = rowHeight < 188;
    t.group2X = twoColumns ? 480 : t.blockX;
    t.group2Baseline = twoColumns ? 80 : 136;
    // The detail is the fourth line of the second group; its clip starts one
    // line above that baseline and ends with the band, so a long detail
    // never spills into the next document's band.
    t.detailClipTop = t.group2Baseline + 3 * 14 - 14;
    t.detailClipHeight = std::max(0, rowHeight - t.detailClipTop);
    return t;
}

QString tableContractText(const QString &contractDate, const QString &kind)
{
    // The table names the day an expired contract ended; otherwise it reads
    // as the export and the printed list write it.
    if (kind == u"4" && !contractDate.trimmed().isEmpty())
        return Languages::Cons_ExpiredOn() + u' ' + contractDate;
    return ContractState(contractDate, kind);
}

} // namespace ListPaintMetrics
