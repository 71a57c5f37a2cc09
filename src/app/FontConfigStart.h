#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// The system's font configuration (fontconfig's files and its caches of the
// fonts) loaded on a thread of its own while the program starts, instead of
// on the window's thread at the first text measured: about 6 to 10 ms of the
// start-up that then run beside the application object's own start and the
// first, text-free steps of the window's building.
//
// Once the application object exists, the same thread also fills the
// toolkit's font database from that configuration (the toolkit's font
// database may be used from any thread; it holds its own lock while it
// fills itself).
//
// wait() is called before anything measures text: the toolkit loads the
// configuration itself when it finds none yet, and two loads at once take
// longer than one. Loading is safe from any thread; a configuration that
// cannot be read is left to the toolkit, which reads it again and reports
// it as it always does.
class FontConfigStart
{
public:
    FontConfigStart() = default;
    FontConfigStart(const FontConfigStart &) = delete;
    FontConfigStart &operator=(const FontConfigStart &) = delete;
    ~FontConfigStart() { wait(); }

    // Starts the load; nothing when it has started already.
    void begin();
    // The application object exists and outlives the next wait(): once the
    // configuration is loaded, the thread fills the toolkit's font database
    // as well.
    void fillFontDatabase();
    // Returns once the load (and the filling, when asked) has ended; at once
    // when none was started. A filling not asked for by then is not done.
    void wait();

private:
    // What the thread does after the load: undecided until fillFontDatabase()
    // or wait() settles it.
    enum class Next { Undecided, Fill, End };

    std::mutex m_mutex;
    std::condition_variable m_decided;
    Next m_next = Next::Undecided;
    std::thread m_thread;
};
