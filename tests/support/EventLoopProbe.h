#pragma once
// How long the window's event loop stopped at the most while a test runs:
// a timer every 5 ms notes the gap since its last turn. pause() leaves out
// what the test itself holds the loop for (a click whose answer the user
// waits for), resume() counts again from then.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class EventLoopProbe
{
public:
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
