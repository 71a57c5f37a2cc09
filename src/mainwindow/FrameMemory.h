#pragma once
// The border between the main window's left column and its pages, as the
// user drags it and as the settings give it back.

namespace FrameMemory {

// The grip under the separator stands this far to its left.
inline constexpr int GripOffset = 6;
// How far either control may be dragged (its left edge).
inline constexpr int DragMin = 180;
inline constexpr int DragMax = 420;
// The separator's width, the window's smallest width, and the page area
// that every separator position must leave at that width.
inline constexpr int SeparatorWidth = 3;
inline constexpr int MinWindowWidth = 1096;
inline constexpr int MinPageWidth = 400;

// The separator position a stored value gives: kept as it is (a wider
// column than a drag reaches, such as 500, stays) unless it would hide the
// left column and its grip (below DragMin) or leave the page area narrower
// than MinPageWidth in the smallest window.
int restoredSeparator(int stored);

} // namespace FrameMemory
