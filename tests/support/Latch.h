#pragma once

// A latch that one thread opens and another waits for, within a bound: for tests whose
// threads must meet at a point. It is built on a plain mutex and condition variable, since
// std::latch waits through std::atomic::wait, which can sleep for ever in the C++ library of
// the Windows toolchain.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tesselmo::testing {

class Latch {
public:
    // Notifies while it holds the lock: a waiter that sees the latch open may end the test
    // and destroy the latch, which it cannot do before this has let go of it.
    void Open() {
        const std::scoped_lock lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

    // True once it is open; false when limit passed first. The limit is a safety net for a
    // test that would otherwise hang, not a measure of speed.
    bool WaitWithin(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, limit, [this] { return open_; });
    }

    bool IsOpen() {
        const std::scoped_lock lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

} // namespace tesselmo::testing
