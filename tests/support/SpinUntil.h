#pragma once
// Runs the event loop until a condition holds, however busy the machine
// (at most 30 s); whether it holds.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

inline bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}
