#include "app/SystemClose.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tesselmo::ui {

namespace {

constexpr std::array CloseSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe a signal handler writes into. It is made once and never closed, so a handler that
// runs while a watch ends never writes into a descriptor that has been handed to something
// else meanwhile.
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

int WakeRead() {
    static const int read = [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return -1;
        wakeWrite.store(fds[1]);
        return fds[0];
    }();
    return read;
}

void DrainWakeUps() {
    char bytes[64];
    while (::read(WakeRead(), bytes, sizeof bytes) > 0) {
    }
}

// Only what is safe in a signal handler: one write, and errno as it was.
void OnCloseSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe holds a wake-up already.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite.load(std::memory_order_relaxed), &byte, 1);
    errno = saved;
}

} // namespace

struct SystemClose::Watch {
    QPointer<QWidget> window;
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, CloseSignals.size()> before{};
    std::array<bool, CloseSignals.size()> taken{};
};

SystemClose::SystemClose(QWidget& mainWindow, std::function<void()>) : watch_(std::make_unique<Watch>()) {
    watch_->window = &mainWindow;
    const int wake = WakeRead();
    if (wake < 0)
        return;
    // A wake-up left from an earlier watch is not for this window.
    DrainWakeUps();
    watch_->notifier = std::make_unique<QSocketNotifier>(wake, QSocketNotifier::Read);
    QObject::connect(watch_->notifier.get(), &QSocketNotifier::activated, &mainWindow,
                     [watch = watch_.get()] {
                         DrainWakeUps();
                         if (watch->window)
                             CloseAsTheSystemAsks(*watch->window);
                     });
    for (std::size_t i = 0; i < CloseSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        // A write or read that the signal breaks off goes on instead of failing.
        action.sa_flags = SA_RESTART;
        if (::sigaction(CloseSignals[i], nullptr, &watch_->before[i]) != 0 ||
            watch_->before[i].sa_handler == SIG_IGN)
            continue;
        watch_->taken[i] = ::sigaction(CloseSignals[i], &action, nullptr) == 0;
    }
}

SystemClose::~SystemClose() {
    for (std::size_t i = 0; i < CloseSignals.size(); ++i) {
        if (watch_->taken[i])
            ::sigaction(CloseSignals[i], &watch_->before[i], nullptr);
    }
}

} // namespace tesselmo::ui
