#include "controls/ControlFit.h"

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
    const int grow = needed - place.width();
    int left = place.left();
    if (anchor & Qt::AlignRight)
        left -= grow;
    else if (anchor & Qt::AlignHCenter)
        left -= grow / 2;
    control->setGeometry(left, place.top(), needed, place.height());
}

} // namespace ControlFit
