/*
 * Clamps a stored separator position to 180 through 693 (1096 - 3 - 400).
 */
#include "mainwindow/FrameMemory.h"

#include <algorithm>

namespace FrameMemory {

int restoredSeparator(int stored)
{
    return std::clamp(stored, DragMin, MinWindowWidth - SeparatorWidth - MinPageWidth);
}

} // namespace FrameMemory
