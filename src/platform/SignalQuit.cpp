#include "platform/SignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalFds[2] = {-1, -1};

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onUnixSignal(int)
{
    // Only async-signal-safe work here. The first signal wakes the event
    // loop for an orderly quit; from then on the signals have their default
    // effect, so a second one ends the program even when the quit is stuck.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int signal : kSignals)
        sigaction(signal, &fallback, nullptr);
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalFds[0], &c, 1);
}
} // namespace

void SignalQuit::install(std::function<void()> onSignal)
{
    if (g_signalFds[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
        return;
    auto *self = new SignalQuit(QCoreApplication::instance());
    self->m_onSignal = std::move(onSignal);
    auto *notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, self);
    QObject::connect(notifier, &QSocketNotifier::activated, self, [self]() {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalFds[1], &c, 1);
        if (self->m_onSignal)
            self->m_onSignal();
        else
            QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onUnixSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &sa, nullptr);
}
