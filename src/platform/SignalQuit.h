#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C in a terminal, a test
// asking the program to stop) into an orderly quit on the event loop, so the
// application closes its windows and writes its settings as on a normal quit.
// Senders often signal twice at once (the program and then its process
// group, as `timeout` and service managers do): signals that come within a
// few seconds of the first are that same quit. One that comes later, while
// the quit has not ended, has the signal's default effect and ends the
// program at once, whatever the quit is waiting for.

#include <QObject>
#include <functional>

class SignalQuit : public QObject
{
    Q_OBJECT
public:
    // How long after the first signal a further one is still the same quit.
    static constexpr int RepeatSeconds = 5;

    // Catches the signals from now on, first thing in the program: one that
    // comes before install() waits and is handled as soon as the event loop
    // runs.
    static void catchEarly();
    // Installs the handlers once (catching from now on, when catchEarly()
    // was not called); onSignal runs on the main thread, once. Without a
    // callback the application's event loop is asked to quit.
    static void install(std::function<void()> onSignal = {});

private:
    explicit SignalQuit(QObject *parent = nullptr) : QObject(parent) {}
    std::function<void()> m_onSignal;
};
