// The main window's own state: the movable background, the cover that dims
// the window while a dialog shows, and the pause of Escape and Space after a
// page change.

#include "mainwindow/Main.h"

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "controls/ControlCanvas.h"
#include "platform/ModeTimer.h"

#include <QEvent>

#include <algorithm>

void Main::MoveByBackground(bool b)
{
    // Moving the window by its background is the window's layout's work;
    // here the flag is kept.
    if (b == MovableBackground)
        return;
    MovableBackground = b;
}

void Main::SubHideMe(bool show)
{
    // Laid on again, the fade starts over from clear.
    hideValue = 255;
    if (show) {
        CanvasHide->setGeometry(QRect(QPoint(0, 0), centralWidget()->size()));
        CanvasHide->show();
        CanvasHide->raise();
        CanvasHide->update();
        TimerHide->setRunMode(ModeTimer::Multiple);
    } else {
        CanvasHide->setGeometry(-20, 0, 10, 10);
        CanvasHide->hide();
        TimerHide->setRunMode(ModeTimer::Off);
    }
    update();
}

void Main::TimerHide_Action()
{
    // Darker step by step, down to the floor of the appearance.
    const bool dark = KtColor::KtdarkMode();
    const int floor = dark ? 142 : 192;
    hideValue = std::max(floor, hideValue - (dark ? 16 : 8));
    if (hideValue == floor)
        TimerHide->setRunMode(ModeTimer::Off);
    CanvasHide->update();
}

void Main::CanvasHide_Paint(ControlCanvas *canvas, QPainter &g)
{
    if (KtModule::AppActive && canvas->isVisible())
        g.fillRect(canvas->rect(), KtColor::rgbt(16, 16, 16, hideValue));
}

bool Main::CanvasHide_MouseDown(ControlCanvas *, int, int)
{
    return true;
}

bool Main::CanvasHide_KeyDown(ControlCanvas *, const QString &)
{
    return true;
}

void Main::TimerSpace_Action()
{
    SpaceKeyUsed = false;
}
