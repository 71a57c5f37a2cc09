#pragma once
// Controls that show their whole text in every language: a push button,
// check box, radio button or pop-up placed at a designed width grows to
// the width its text needs in its font and style (each row of a pop-up).

#include <QWidget>

namespace ControlFit {

// The width the control needs to show its whole text (its size hint).
int neededWidth(const QWidget *control);

// Widens the control to neededWidth when it is narrower, keeping the edge
// that anchor names (Qt::AlignLeft: the left edge stays, Qt::AlignRight:
// the right edge, Qt::AlignHCenter: the centre), up to mostWidth (the room
// its window has there: a longer text keeps what fits, elided or clipped by
// the style). Never narrows it.
void widenToText(QWidget *control, Qt::Alignment anchor = Qt::AlignLeft, int mostWidth = QWIDGETSIZE_MAX);

// Widens a control that stands right of its right-aligned caption to
// neededWidth, its left edge kept, up to rightEdge (the room its window has
// there). When that is not room enough (a large desktop font), it grows to
// the left too, into the room its caption's text does not need: the
// caption narrows to its text, keeping gap pixels before the control.
// Never narrows the control.
void widenBesideCaption(QWidget *control, QWidget *caption, int rightEdge, int gap);

} // namespace ControlFit
