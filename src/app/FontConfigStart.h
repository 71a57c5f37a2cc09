#pragma once

#include <thread>

// The system's font configuration (fontconfig's files and its caches of the
// fonts) loaded on a thread of its own while the program starts, instead of
// on the window's thread at the first text measured: about 10 ms of the
// start-up that then run beside the application object's own start.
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
    // Returns once the load has ended (at once when none was started).
    void wait();

private:
    std::thread m_thread;
};
