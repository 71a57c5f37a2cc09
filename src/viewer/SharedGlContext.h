#pragma once

#include <functional>

class QObject;

// The drawing context the web engine shares with the windows that show its
// pages. Making it loads the graphics driver, a good part of a start-up
// (well over 100 ms with a software driver), so it is not made with the
// application object: a window that draws through the graphics card needs
// it before it first draws, and the engine before its libraries load, which
// comes after the window shows its first rows.
namespace SharedGlContext {

// Sets the context as the application's shared one, once, making it here
// or waiting for the thread that makes it. Main thread only. A context that
// cannot be made is set all the same, as the application object does with
// its own (the engine then draws without the graphics card).
void ensure();

// The same, the context made on a thread of its own while the window goes
// on answering; `then` runs on the main thread once it is set, unless
// `context` is gone by then.
void ensureInBackground(QObject *context, std::function<void()> then);

} // namespace SharedGlContext
