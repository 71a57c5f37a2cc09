#pragma once
// How long the window's thread was held at the most while a test runs: a
// timer every 5 ms notes the gap since its last turn, less the time the
// thread stood ready but waited for a processor. pause() leaves out what
// the test itself holds the loop for (a click whose answer the user waits
// for), resume() counts again from then.
//
// The kernel counts, for each thread, the time it stood in the queue for a
// processor (/proc/thread-self/schedstat, its second figure). On a busy
// machine the scheduler alone stops the loop for seconds now and then;
// that time is in the queue and is taken off here. What remains is what
// the thread itself did in the gap: work, or a wait on something (a lock,
// a process, a file, the PDF worker), so a wait on the worker counts in
// full however busy the machine is, and the machine's load does not. Where
// the kernel does not count (no such file) the gap is counted whole.
//
// A loop that waits for the PDF worker stops for the worker's whole
// deadline (the tests give it 1.5 s at the least); the tests judge the
// longest hold against NeverWaitedMs, well under it. A frame's time on an
// idle machine is the benchmarks' business.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

class EventLoopProbe
{
public:
    static constexpr qint64 NeverWaitedMs = 1000;

    EventLoopProbe()
    {
        m_probe.setInterval(5);
        QObject::connect(&m_probe, &QTimer::timeout, [this]() { tick(); });
        resume();
    }

    void pause() { m_probe.stop(); }
    void resume()
    {
        m_queued = queuedMs();
        m_gap.start();
        m_probe.start();
    }
    // The longest hold seen so far, in milliseconds (the gap less the time
    // the thread waited for a processor).
    qint64 longestMs() const { return m_longest; }
    // The longest gap as the clock on the wall saw it, load included.
    qint64 longestWallMs() const { return m_longestWall; }
    // Whether the load is taken off (the kernel counts the queue's time).
    static bool countsQueue() { return queuedMs() >= 0; }

    // The time the calling thread has stood ready for a processor since it
    // began, in milliseconds; -1 where the kernel does not say.
    static double queuedMs()
    {
        std::FILE *f = std::fopen("/proc/thread-self/schedstat", "r");
        if (!f)
            return -1;
        unsigned long long running = 0, waiting = 0;
        const bool read = std::fscanf(f, "%llu %llu", &running, &waiting) == 2;
        std::fclose(f);
        return read ? double(waiting) / 1e6 : -1;
    }

private:
    void tick()
    {
        const qint64 wall = m_gap.restart();
        const double queued = queuedMs();
        const double waited = queued >= 0 && m_queued >= 0 ? queued - m_queued : 0;
        m_queued = queued;
        m_longestWall = std::max(m_longestWall, wall);
        m_longest = std::max(m_longest, qint64(std::max(0.0, double(wall) - waited)));
    }

    QElapsedTimer m_gap;
    QTimer m_probe;
    double m_queued = -1;
    qint64 m_longest = 0;
    qint64 m_longestWall = 0;
};

// The time the calling thread was held since start(): the wall clock's
// time less what it stood queued for a processor meanwhile (as above).
// For a step the window's thread runs through without turning its loop
// (a close, a window deleted), where a wait on the PDF worker is the fault.
class HeldClock
{
public:
    HeldClock() { start(); }
    void start()
    {
        m_wall.start();
        m_queued = EventLoopProbe::queuedMs();
    }
    qint64 elapsed() const
    {
        const double queued = EventLoopProbe::queuedMs();
        const double waited = queued >= 0 && m_queued >= 0 ? queued - m_queued : 0;
        return qint64(std::max(0.0, double(m_wall.elapsed()) - waited));
    }

private:
    QElapsedTimer m_wall;
    double m_queued = -1;
};
