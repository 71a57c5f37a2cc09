#pragma once
// What must be settled before the application object exists and before any
// other thread runs: the drawing context the web engine shares with the
// windows, and the engine's switches, which it reads from the environment
// (glibc's setenv is not safe while other threads read the environment).
// The program, its tests and its benchmarks all start through prepare().

#include <QString>

namespace WebEngineStart {

struct Options {
    // Runs the engine without its sandbox whoever starts the program (tests
    // and benchmarks). Without it, only the superuser runs without the
    // sandbox, which refuses to start for the superuser, and the engine
    // with it.
    bool sandboxOff = false;
    // The engine's module to load: tests and benchmarks of a build tree name
    // the one built there. Empty: the program looks in its own installed
    // library folder.
    QString module;
};

// Before the application object and before any thread is started; once.
void prepare(const Options &options = {});

// The module named by prepare() ("" when none was).
QString moduleFile();

} // namespace WebEngineStart
