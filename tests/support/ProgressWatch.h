#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace tesselmo::testing {

// A run's progress, told on the run's thread and waited for on the test's: a test that needs
// a run to be under way waits for that event, with a bound, and never spins or sleeps.
class ProgressWatch {
public:
    // As a FolderProgress: after each line, how many are done.
    void Tell(std::size_t done) {
        {
            std::lock_guard lock(mutex_);
            done_ = done;
        }
        changed_.notify_all();
    }

    // The run has returned, however far it got.
    void End() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
    }

    // True once at least count lines are done; false when the run ended short of them or the
    // bound passed first. The bound only keeps a broken run from hanging the test.
    bool WaitFor(std::size_t count, std::chrono::seconds bound = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, bound, [&] { return done_ >= count || ended_; });
        return done_ >= count;
    }

    std::size_t Done() const {
        std::lock_guard lock(mutex_);
        return done_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t done_ = 0;
    bool ended_ = false;
};

} // namespace tesselmo::testing
