#pragma once

#include "run/BusyCursor.h"
#include "run/InputGate.h"
#include "run/RunLock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

class QWidget;

namespace tesselmo::ui {

// The name of the threads a window runs its long work on, as ps, top or a debugger show it.
inline constexpr const char* WorkerThreadName = "tesselmo-work";

// Gives the calling thread the name the system shows for it.
void NameThisThread(const char* name);

// One long piece of work at a time for a window, on a thread of its own, while the window's
// thread goes on painting and answering. It owns that thread, the busy state and a close of
// the window asked for meanwhile. Destroying it mid-run stops the run and waits for it.
class WorkerRun {
public:
    explicit WorkerRun(QWidget& window) : window_(window) {}
    ~WorkerRun();
    WorkerRun(const WorkerRun&) = delete;
    WorkerRun& operator=(const WorkerRun&) = delete;

    // True while a run is in hand.
    bool Busy() const { return busy_; }

    // For the window's close event: during a run the close is put off (true), the run asked
    // to stop, and the window closed once the run's outcome has been handled; false when
    // nothing runs and the close may go ahead.
    bool PutOffClose();

    // Called when a run starts (true) and when it has ended (false), on the window's thread.
    std::function<void(bool running)> onRunning;

    // Runs work(stop_token) on the worker thread and returns its result, or rethrows what it
    // threw. Meanwhile the window's thread runs tick every 100 ms, shows the busy cursor,
    // drops all user input and, once the run has taken 0.2 s, holds the window's controls
    // closed (RunLock); Escape in the window asks the work to stop when it may be cancelled,
    // and only Escape and closing the window stay open. The worker has ended when this returns. A call while
    // a run is in hand does nothing and returns nothing.
    template <typename Work>
    auto Run(Work work, bool cancellable, const std::function<void()>& tick)
        -> std::optional<std::invoke_result_t<Work&, std::stop_token>>;

    // Deletes an object that nothing on this thread uses any more on a thread of its own, so
    // taking a large one apart never holds up the window; the object must have no parent.
    // It returns at once, also while an earlier object is still being deleted: the objects
    // wait their turn on that thread, which hands the freed memory back to the system when
    // it has none left. Destroying the WorkerRun deletes those still waiting.
    void DisposeOffThread(QObject* object);

private:
    template <typename Result> struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };

    void Started();
    void Ended();
    void DisposeAll();

    QWidget& window_;
    bool busy_ = false;
    bool closePending_ = false;
    // The disposer is woken by a flag of its own, not by a stop token: a wait on a stop token
    // registers a stop callback, and in the C++ library of the Windows toolchain taking that
    // callback off again after a stop can sleep for ever (the library's semaphore misses its
    // wake-up on systems without a futex), which hung the window's destruction there.
    std::mutex disposalLock_;
    std::condition_variable disposalWaiting_;
    std::deque<QObject*> disposals_;
    bool disposerQuit_ = false;
    // Declared last, so that they are joined before anything they may use goes.
    std::thread disposer_;
    std::jthread worker_;
};

template <typename Work>
auto WorkerRun::Run(Work work, bool cancellable, const std::function<void()>& tick)
    -> std::optional<std::invoke_result_t<Work&, std::stop_token>> {
    using Result = std::invoke_result_t<Work&, std::stop_token>;
    if (busy_)
        return std::nullopt;

    std::optional<Outcome<Result>> handedBack;
    {
        BusyCursor cursor;
        InputGate gate(window_, [this, cancellable] {
            if (cancellable)
                worker_.request_stop();
        });
        RunLock lock(window_, std::chrono::milliseconds(200));
        QEventLoop loop;
        // Receives the worker's result on this thread; it outlives the worker.
        QObject receiver;
        QTimer ticker;
        ticker.setInterval(std::chrono::milliseconds(100));
        if (tick) {
            QObject::connect(&ticker, &QTimer::timeout, &receiver, tick);
            ticker.start();
        }
        Started();
        worker_ = std::jthread([&](std::stop_token stop) {
            NameThisThread(WorkerThreadName);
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
        loop.exec();
        // The loop also ends when the application quits; the run is then stopped, and its
        // result, already on its way, is taken in here.
        if (!handedBack)
            worker_.request_stop();
        worker_.join();
        QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
        worker_ = std::jthread();
        Ended();
    }
    if (handedBack->error)
        std::rethrow_exception(handedBack->error);
    return std::move(handedBack->value);
}

} // namespace tesselmo::ui
