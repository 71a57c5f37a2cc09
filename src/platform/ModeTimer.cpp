/*
 * Keeps no mode of its own but derives it from QTimer's active and single-shot states, so plain
 * start() and stop() calls show in RunMode too.
 */
#include "platform/ModeTimer.h"

ModeTimer::ModeTimer(QObject *parent) : ModeTimer(1000, Off, parent)
{
}

ModeTimer::ModeTimer(int period, int mode, QObject *parent) : QTimer(parent)
{
    setTimerType(Qt::PreciseTimer);
    setInterval(period);
    connect(this, &QTimer::timeout, this, [this]() { emit Action(this); });
    setRunMode(mode);
}

int ModeTimer::RunMode() const
{
    if (!isActive())
        return Off;
    return isSingleShot() ? Single : Multiple;
}

void ModeTimer::setRunMode(int mode)
{
    if (mode != Single && mode != Multiple) {
        stop();
        return;
    }
    // A single-shot QTimer is already inactive when it ticks, so setting Single inside Action
    // passes this check and rearms.
    if (mode == RunMode())
        return;
    setSingleShot(mode == Single);
    start();
}

void ModeTimer::setPeriod(int milliseconds)
{
    // A running countdown keeps its mode and starts again with the new period.
    setInterval(milliseconds);
}

void ModeTimer::Reset()
{
    // start() alone would also arm a stopped timer.
    if (isActive())
        start();
}
