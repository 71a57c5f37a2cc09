/*
 * Widens controls to their size hint, first to the right and, beside a caption, then to the left
 * into room the caption can spare.
 */
#include "controls/ControlFit.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace ControlFit {

int neededWidth(const QWidget *control)
{
    return control->sizeHint().width();
}

void widenToText(QWidget *control, Qt::Alignment anchor, int mostWidth)
{
    // The style's metrics and the font the control ends up with decide.
    control->ensurePolished();
    const QRect place = control->geometry();
    const int needed = std::min(neededWidth(control), mostWidth);
    if (needed <= place.width())
        return;
    // With AlignHCenter a growth of 21 moves the left edge by 10, and the right edge takes the
    // other 11.
    const int grow = needed - place.width();
    int left = place.left();
    if (anchor & Qt::AlignRight)
        left -= grow;
    else if (anchor & Qt::AlignHCenter)
        left -= grow / 2;
    control->setGeometry(left, place.top(), needed, place.height());
}

void widenBesideCaption(QWidget *control, QWidget *caption, int rightEdge, int gap)
{
    control->ensurePolished();
    const QRect place = control->geometry();
    const int needed = neededWidth(control);
    widenToText(control, Qt::AlignLeft, rightEdge - place.left());
    if (!caption || needed <= control->width())
        return;
    // The caption keeps the width of its text (a label's text on one line).
    caption->ensurePolished();
    const QRect label = caption->geometry();
    int captionNeeds = caption->sizeHint().width();
    if (const auto *text = qobject_cast<const QLabel *>(caption))
        captionNeeds = std::max(captionNeeds, text->fontMetrics().horizontalAdvance(text->text())
                                                  + 2 * text->margin() + 2 * text->frameWidth());
    // Control at 120 needing 130, right edge 220, caption at 10 with 60 of text, gap 8: the
    // caption allows 78, the need asks for 90, so left becomes 90 and the caption is 72 wide.
    const int left = std::max(label.left() + std::min(captionNeeds, label.width()) + gap, rightEdge - needed);
    if (left >= place.left())
        return;
    control->setGeometry(left, place.top(), rightEdge - left, place.height());
    caption->setGeometry(label.left(), label.top(), std::max(0, left - gap - label.left()), label.height());
}

} // namespace ControlFit
