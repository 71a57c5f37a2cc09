#pragma once
// Geometry of the document list, kept apart from the widget so that every
// formula can be checked on its own: which row lies under a point, how tall
// the content is, where the overlay thumb sits and how long it is, where the
// list scrolls to when it re-centres or keeps a row in view, how a wheel delta
// becomes pixels, and which header column lies under a point.
//
// All values are pixels. Real quotients are truncated toward zero when they
// become integers, as the list stores integers only.

#include <cstdint>
#include <span>

namespace ListGeometry {

// A real value truncated toward zero into an int: NaN gives 0, values
// beyond the int range give its ends.
int truncInt(double v);

// View modes of the document list.
enum ViewModeValue : int { ViewModeList = 0, ViewModeTable = 1, ViewModeGrid = 2 };

// Content height: whole tile lines in grid mode, one row height per row
// otherwise.
int64_t contentHeight(int mode, int count, int rowHeight, int gridDivision);

// Largest scroll offset: content height minus the list height (negative
// when the content is shorter than the list).
int64_t maxOffset(int mode, int count, int rowHeight, int gridDivision, int listHeight);

// The row under a point of the list canvas, -1 when it names no row.
int rowAt(int mode, int x, int y, int scrollValue, int rowHeight, int gridDivision,
          int gridWidth, int count);

// Tiles per grid line for a drawing width (at least 1) and the width of one.
int gridDivision(double width, int rowHeight);
int gridWidth(double width, int division);

// First and last row index that a paint visits.
struct PaintRange
{
    int startPos = 0;
    int endPos = 0;
};
PaintRange paintRange(int mode, int scrollValue, int rowHeight, int gridDivision,
                      double canvasHeight);

// Re-centring of the selected row. `realGrid` selects the grid form that
// divides with the real quotient (the row-height setter) instead of whole
// lines (the view-mode setter).
int recentre(int mode, int listIndex, int count, int rowHeight, int listHeight,
             int gridDivision, bool realGrid);

// Re-centring at the end of a fill.
int recentreAfterFill(int mode, int listIndex, int count, int rowHeight, int listHeight,
                      int gridDivision);

// ---- overlay scroll bar

// Thumb length for a list height and a content height: proportional to the
// visible part, at least 32.
int thumbLength(int listHeight, int64_t contentHeight);

// Pixels of thumb travel per pixel of scrolling (0 to 1); 0 when the
// content is exactly as tall as the list.
double scrollFactor(int listHeight, int thumbHeight, int64_t contentHeight);

// Thumb top in the control's coordinates for a scroll offset; canvasTop is
// the list canvas's top in the control.
int thumbTop(int canvasTop, int listHeight, int thumbHeight, int scrollValue,
             double factor);

// The thumb ratio used by the press and the drag on the scroll-bar zone:
// min(|(canvasHeight - thumbHeight - 8) / (content - canvasHeight)|, 1), and
// 0 when the content is not taller than the canvas (no division by zero).
double thumbRatio(int canvasHeight, int thumbHeight, int64_t contentHeight);

// A thumb top clamped to the track: first the upper limit, then the lower.
int clampThumbTop(int top, int canvasTop, int canvasHeight, int thumbHeight);

// The scroll offset for a thumb top; 0 whenever the ratio is not positive or
// the content is not taller than the canvas.
int scrollForThumb(int top, int canvasTop, double ratio, int64_t contentHeight,
                   int canvasHeight);

// ---- wheel

// Factor applied to a precise wheel delta of magnitude |delta|.
double wheelFactor(int delta);

// Pixels to scroll for one wheel delta: a precise delta times its factor, or
// 20 pixels a line; four times as far with the Control key.
int wheelPixels(int delta, bool pixelDeltas, bool control);

// ---- keyboard

// Direction of an arrow key for keeping the new current row visible.
enum class KeyMove { Left, Right, Up, Down };

// The new scroll offset that keeps row r visible after an arrow key, or the
// current one when the row is in view. In grid mode the row's whole tile
// line is brought into view and the offset stays within 0..max(M, 0).
int keepVisible(KeyMove move, int mode, int row, int scrollValue, int rowHeight,
                int gridDivision, int listHeight, int count);

// ---- header

// The header column under x: the first column whose running width sum
// exceeds x, among at most `columnCount` columns; -1 right of all of them.
// Hidden columns (width 0) are never the answer.
int headerColumnAt(std::span<const int> colWidth, int columnCount, int x);

// Middle of column c in the header, -1 when c is no column.
int headerColumnMiddle(std::span<const int> colWidth, int c);

// The sort state after a header click on column c.
struct SortState
{
    int sortedColumn = -1;
    int direction = 0; // direction of column c afterwards
};
SortState headerSortClick(int c, int sortedColumn, int directionOfC);

} // namespace ListGeometry
