#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C in a terminal, a test
// asking the program to stop) into an orderly quit on the event loop, so the
// application closes its windows and writes its settings as on a normal quit.
// Only the first signal is handled so: a further one has the signal's default
// effect and ends the program at once, whatever the quit is waiting for.

#include <QObject>
#include <functional>

class SignalQuit : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers once; onSignal runs on the main thread. Without
    // a callback the application's event loop is asked to quit.
    static void install(std::function<void()> onSignal = {});

private:
    explicit SignalQuit(QObject *parent = nullptr) : QObject(parent) {}
    std::function<void()> m_onSignal;
};
