#include "platform/SignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalFds[2] = {-1, -1};
bool g_notified = false; // install() has made the way to the event loop
// When the first signal came (monotonic ns), 0 before. Lock-free, so the
// handler may use it; several threads may run the handler at once.
std::atomic<long long> g_firstSignalNs{0};
static_assert(std::atomic<long long>::is_always_lock_free);

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void onUnixSignal(int signal)
{
    // Only async-signal-safe work here. The first signal wakes the event
    // loop for an orderly quit.
    const long long now = std::max(monotonicNs(), 1LL);
    long long first = 0;
    if (g_firstSignalNs.compare_exchange_strong(first, now)) {
        const char c = 1;
        [[maybe_unused]] const auto n = ::write(g_signalFds[0], &c, 1);
        return;
    }
    // A repeat of the same request is left to the quit under way; one that
    // comes long after it ends the program even when the quit is stuck.
    if (now - first < SignalQuit::RepeatSeconds * 1000000000LL)
        return;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}
} // namespace

void SignalQuit::catchEarly()
{
    if (g_signalFds[0] >= 0)
        return;
    // Neither end goes to the programs this one starts.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0) {
        g_signalFds[0] = g_signalFds[1] = -1;
        return;
    }
    // The handler never waits on a full socket.
    ::fcntl(g_signalFds[0], F_SETFL, ::fcntl(g_signalFds[0], F_GETFL) | O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = onUnixSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &sa, nullptr);
}

void SignalQuit::install(std::function<void()> onSignal)
{
    if (g_notified || !QCoreApplication::instance())
        return;
    catchEarly();
    if (g_signalFds[0] < 0)
        return;
    g_notified = true;
    auto *self = new SignalQuit(QCoreApplication::instance());
    self->m_onSignal = std::move(onSignal);
    // A signal caught before now has left its byte: the notifier sees it at
    // the first turn of an event loop.
    auto *notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, self);
    QObject::connect(notifier, &QSocketNotifier::activated, self, [self, notifier]() {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalFds[1], &c, 1);
        // One quit: a process the engine forked, not yet running its own
        // program, shares the socket and may write to it too.
        notifier->setEnabled(false);
        if (self->m_onSignal)
            self->m_onSignal();
        else
            QCoreApplication::quit();
    });
}
