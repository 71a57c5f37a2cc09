#pragma once
// Measures of the document list's painting that need no window: the widths
// of the list-mode columns, how a picture fits its square or tile, where the
// page curl and the page-count badge go, the layout of the text block of a
// table-mode band, and the contract texts and marks. The paint routines
// (KtListBoxPaint.cpp) call these with the measures of their fonts, so every
// formula can be checked here with made-up text widths.
//
// All values are points of the list canvas. Real results stored as integers
// are truncated toward zero.

#include <QString>
#include <array>
#include <functional>

namespace ListPaintMetrics {

// ---- list mode: column widths

constexpr int ListColumns = 9;

struct ColumnInputs
{
    double unit = 0;         // average width of one character
    double canvasWidth = 0;  // width of the list canvas
    std::array<int, 13> textLen{};         // longest text per column, in characters
    std::array<double, 13> headingWidth{}; // width of each column's heading
    std::array<bool, 13> hide{};           // columns left out
};

// The nine column widths: natural widths from the text lengths, never less
// than the heading plus 24, hidden columns 0, then fitted to the canvas with
// columns 1 and 2 taking up what is left or giving way. No width is ever
// negative: on a canvas narrower than the fixed columns, columns 1 and 2
// shrink to 0 instead of pulling the columns after them to the left.
std::array<int, ListColumns> listColumnWidths(const ColumnInputs &in);

// The widths as the row store keeps them: "32,172,187,...".
QString columnWidthsText(const std::array<int, ListColumns> &widths);

// Left edge of column k: the sum of the widths before it.
template <typename Widths>
int columnLeft(const Widths &widths, int k)
{
    int x = 0;
    for (int i = 0; i < k; ++i)
        x += widths[size_t(i)];
    return x;
}

// Baseline of a row's texts below its top, from the height of one line.
int listBaseline(double lineHeight, int rowHeight);

// ---- list mode: contract column

enum class Mark { None, Check, History, Warning, Delete };

struct ContractCell
{
    Mark mark = Mark::None;
    QString text;       // drawn even when empty
    bool smallText = false; // 12 points instead of 13
};

// What the contract column shows for cell 8 (contract date, " " for none)
// and cell 14 (contract kind). Call only when cell 8 is not empty.
ContractCell listContractCell(const QString &contractDate, const QString &kind);

// ---- table and grid mode: pictures

struct PictureFit
{
    double scale = 0;
    double width = 0;  // drawn width, not rounded
    double height = 0; // drawn height, not rounded
};

// Fits a picture of pixelWidth x pixelHeight into a square of side
// rowHeight - 16, enlarging small pictures too.
PictureFit fitPicture(int pixelWidth, int pixelHeight, int rowHeight);

// Side of the page curl over a picture drawn w x h: the share of the shorter
// side that the curl artwork covers on a thumbnail 380 pixels across
// (242 / 380), so it follows the drawn picture and never outgrows it.
int curlSide(double drawnWidth, double drawnHeight);

// Text size of the page badge (also its minimum half width and corner arc).
int badgeTextSize(int rowHeight);
// Drop shadow offset and blur: table mode and grid mode.
int tableShadowStep(int rowHeight);
int gridShadowStep(int rowHeight);

struct Badge
{
    int x = 0;      // the red plate; its darker rim is one point larger
    int y = 0;
    int width = 0;
    int height = 0;
    int textX = 0;  // where the number starts, on the baseline y + textSize
};

// The badge at the lower right of a picture at (left, top) drawn w x h, for
// a number whose text is textWidth wide and textHeight high.
Badge pageBadge(int left, int top, double drawnWidth, double drawnHeight, int textSize,
                double textWidth, double textHeight);

// ---- table mode: text block

struct TableLayout
{
    int blockX = 0;         // left edge of the text block
    int group2X = 0;        // left edge of the second group of lines
    int group2Baseline = 0; // first baseline of the second group, below the band top
    int detailClipTop = 0;  // top of the detail text's clip, below the band top
    int detailClipHeight = 0; // never reaching below the band
};

TableLayout tableLayout(int rowHeight);

// The contract line of table mode for cell 8 and cell 14 (empty when cell 8
// is empty or the kind is unknown).
QString tableContractText(const QString &contractDate, const QString &kind);

} // namespace ListPaintMetrics
