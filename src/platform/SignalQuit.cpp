#include "platform/SignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalFds[2] = {-1, -1};

void onUnixSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: wake the event loop.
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
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}
