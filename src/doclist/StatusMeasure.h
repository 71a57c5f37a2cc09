#pragma once
// How the status line under the document list measures its text, for the
// list's totals and for the window's layout pass alike, so that the line
// keeps its place whichever of the two placed it last.

#include <QString>

namespace StatusMeasure {

// The text's width on a fresh scratch picture of 2 by 2 pixels, 32 bits
// deep, in that picture's default font (not the label's own), with its
// fraction: ListStatus::place drops the fraction once, after adding 20.
double textWidth(const QString &text);

} // namespace StatusMeasure
