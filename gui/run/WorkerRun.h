#pragma once

#include "run/BusyCursor.h"
#include "run/InputGate.h"
#include "run/RunLock.h"
#include "run/ThreadStart.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

class QWidget;

namespace tesselmo::ui {

// A clock that only goes forward, for how long a run has taken so far.
using RunClock = std::function<std::chrono::steady_clock::time_point()>;

// How long a run goes before the window shows that it is busy: a run that ends sooner
// shows nothing, so short runs do not make the window blink.
inline constexpr std::chrono::milliseconds ShowBusyAfter{200};

// One long piece of work at a time for a window, on a thread of its own, while the window's
// thread goes on painting and answering. It is the one gate of the window's commands: it
// owns that thread, the busy state, when the window shows that it is busy, and a close of
// the window asked for meanwhile. Destroying it mid-run stops the run and waits for it.
class WorkerRun {
public:
    // clock times the runs and start starts their threads; both are read at each run, so
    // they may be changed while the window lives.
    WorkerRun(QWidget& window, const RunClock& clock, const JobStarter& start)
        : window_(window), clock_(clock), start_(start) {}
    ~WorkerRun();
    WorkerRun(const WorkerRun&) = delete;
    WorkerRun& operator=(const WorkerRun&) = delete;

    // True while a run is in hand.
    bool Busy() const { return busy_; }

    // Runs a command of the window unless a run is in hand, when it is dropped: a command
    // can reach the window by a way that the run has not closed yet (a screen reader's
    // Press before the controls are disabled, say).
    template <typename Command> void Admit(Command&& command) {
        if (!busy_)
            std::forward<Command>(command)();
    }

    // For the window's close event: during a run the close is put off (true), the run asked
    // to stop, and the window closed once the run's outcome has been handled; false when
    // nothing runs and the close may go ahead.
    bool PutOffClose();

    // For an end of the program that the system will not wait for: asks a run in hand to
    // stop and blocks until its work has ended, the lines in hand done. Its outcome is
    // handled as usual when the event loop gets to it. Nothing happens when no run is in hand.
    void FinishNow();

    // Called when a run starts (true) and when it has ended (false), on the window's thread.
    std::function<void(bool running)> onRunning;

    // Called on the window's thread when a run is refused because the system gives no
    // thread for it; the window is then as it was before the command.
    std::function<void()> onRefused;

    // Runs work(stop_token) on the worker thread and returns its result, or rethrows what it
    // threw. Meanwhile the window's thread drops all user input, and once the run has taken
    // ShowBusyAfter on the clock it shows the busy cursor, holds the window's controls closed
    // (RunLock) and calls progress every 100 ms. Escape in the window asks the work to stop
    // when it may be cancelled; only Escape and closing the window stay open. The worker has
    // ended when this returns. A call while a run is in hand does nothing and returns
    // nothing, and so does a run whose thread cannot be started (after onRefused).
    template <typename Work>
    auto Run(Work work, bool cancellable, const std::function<void()>& progress)
        -> std::optional<std::invoke_result_t<Work&, std::stop_token>>;

private:
    template <typename Result> struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };

    void Started();
    void Ended();

    QWidget& window_;
    const RunClock& clock_;
    const JobStarter& start_;
    bool busy_ = false;
    bool closePending_ = false;
    // Declared last, so that it is joined before anything it may use goes.
    std::jthread worker_;
};

template <typename Work>
auto WorkerRun::Run(Work work, bool cancellable, const std::function<void()>& progress)
    -> std::optional<std::invoke_result_t<Work&, std::stop_token>> {
    using Result = std::invoke_result_t<Work&, std::stop_token>;
    if (busy_)
        return std::nullopt;

    std::optional<Outcome<Result>> handedBack;
    bool refused = false;
    {
        InputGate gate(window_, [this, cancellable] {
            if (cancellable)
                worker_.request_stop();
        });
        RunLock lock(window_);
        std::optional<BusyCursor> cursor;
        QEventLoop loop;
        // Receives the worker's result on this thread; it outlives the worker.
        QObject receiver;
        QTimer ticker;
        ticker.setInterval(std::chrono::milliseconds(100));
        const auto started = clock_();
        QObject::connect(&ticker, &QTimer::timeout, &receiver, [&] {
            if (!cursor) {
                if (clock_() - started < ShowBusyAfter)
                    return;
                cursor.emplace();
                lock.Close();
            }
            if (progress)
                progress();
        });
        ticker.start();
        Started();
        try {
            worker_ = start_(ThreadJob::Work, [&](std::stop_token stop) {
                auto result = std::make_shared<Outcome<Result>>();
                try {
                    result->value.emplace(work(stop));
                } catch (...) {
                    result->error = std::current_exception();
                }
                QMetaObject::invokeMethod(
                    &receiver,
                    [&handedBack, &loop, result] {
                        handedBack = std::move(*result);
                        loop.quit();
                    },
                    Qt::QueuedConnection);
            });
        } catch (const std::system_error&) {
            refused = true;
        }
        if (!refused) {
            loop.exec();
            // The loop also ends when the application quits; the run is then stopped, and its
            // result, already on its way, is taken in here.
            if (!handedBack)
                worker_.request_stop();
            // FinishNow may have joined it already.
            if (worker_.joinable())
                worker_.join();
            QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
            worker_ = std::jthread();
        }
        Ended();
    }
    if (refused) {
        if (onRefused)
            onRefused();
        return std::nullopt;
    }
    if (handedBack->error)
        std::rethrow_exception(handedBack->error);
    return std::move(handedBack->value);
}

} // namespace tesselmo::ui
