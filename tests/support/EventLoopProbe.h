#pragma once
// How long the window's event loop stopped at the most while a test runs:
// a timer every 5 ms notes the gap since its last turn. pause() leaves out
// what the test itself holds the loop for (a click whose answer the user
// waits for), resume() counts again from then.
//
// A loop that waits for the PDF worker stops for the worker's whole
// deadline (the tests give it 1.5 s at the least). On a busy machine the
// scheduler alone stops the loop now and then: a few hundred milliseconds,
// and up to 850 ms seen while eight test programs with web engines ran at
// once on eight cores. So the tests judge the longest stop against
// NeverWaitedMs, between the two; a frame's time on an idle machine is the
// benchmarks' business.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class EventLoopProbe
{
public:
    static constexpr qint64 NeverWaitedMs = 1200;

    EventLoopProbe()
    {
        m_probe.setInterval(5);
        QObject::connect(&m_probe, &QTimer::timeout, [this]() { m_longest = std::max(m_longest, m_gap.restart()); });
        resume();
    }

    void pause() { m_probe.stop(); }
    void resume()
    {
        m_gap.start();
        m_probe.start();
    }
    // The longest stop seen so far, in milliseconds.
    qint64 longestMs() const { return m_longest; }

private:
    QElapsedTimer m_gap;
    QTimer m_probe;
    qint64 m_longest = 0;
};
