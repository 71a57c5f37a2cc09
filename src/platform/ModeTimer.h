#pragma once
// A timer driven by one three-valued mode, as the windows arm their timers:
// 0 off, 1 once (one tick a period after arming, then off again), 2
// repeating (a tick every period until the mode is set to 0). Arming a timer
// in the mode it already runs in changes nothing; Reset restarts the
// countdown of an armed timer. Every tick is an Action on the thread that
// owns the timer.
//
// It is a QTimer, so code that only needs start, stop or isActive may treat
// it as one.

#include <QTimer>

class ModeTimer : public QTimer
{
    Q_OBJECT
public:
    enum Mode { Off = 0, Single = 1, Multiple = 2 };

    explicit ModeTimer(QObject *parent = nullptr);
    ModeTimer(int period, int mode, QObject *parent = nullptr);

    // 0 off, 1 once, 2 repeating. A once timer reads 0 again from its tick on
    // (also inside its Action).
    int RunMode() const;
    // Values other than 1 and 2 stop the timer.
    void setRunMode(int mode);

    int Period() const { return interval(); }
    void setPeriod(int milliseconds);

    // Restarts the countdown of an armed timer; an off timer stays off.
    void Reset();

signals:
    void Action(ModeTimer *timer);
};
