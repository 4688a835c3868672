/*
 * Keeps worker threads asleep between rounds and wakes them for a Run, in which they and the
 * caller draw task numbers from one atomic counter. Run sets the round's fields under mutex_ and
 * raises round_; each joining worker empties the counter in Take, then lowers busy_, and the last
 * one wakes the caller. There is one set of round fields, so only one Run may be under way at a
 * time.
 */
#include "folders/LinePool.h"

#include "folders/ThreadStarter.h"

#include <algorithm>

namespace tesselmo {

LinePool::LinePool(std::vector<std::unique_ptr<sys::TargetFolder>> targets, const ThreadStarter& starter)
    : targets_(std::move(targets)) {
    threads_.reserve(targets_.size());
    try {
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            std::thread thread =
                starter.TryStart([this, i, folder = targets_[i].get()] { Work(i, *folder); });
            // A system that refuses one thread has no more to give for now.
            if (!thread.joinable())
                break;
            threads_.push_back(std::move(thread));
        }
    } catch (...) {
        // The threads already started are joined before they go.
        Stop();
        throw;
    }
    // Targets left without a thread are dropped. The running workers refer to the folders
    // themselves, not to the vector's elements.
    targets_.resize(threads_.size());
}

LinePool::~LinePool() {
    Stop();
}

void LinePool::Stop() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

// Each thread stops at its first number past the end: 3 tasks on 2 threads leave next_ at 5.
void LinePool::Take(sys::TargetFolder& target) {
    // count_ and task_ were set under the lock before this round began.
    for (std::size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count_;)
        (*task_)(target, i);
}

void LinePool::Work(std::size_t index, sys::TargetFolder& target) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // A worker left out of a round keeps its old seen, so it can still join a later round
            // that includes it.
            wake_.wait(lock, [&] { return quit_ || (round_ != seen && index < joining_); });
            if (quit_)
                return;
            seen = round_;
        }
        Take(target);
        std::lock_guard lock(mutex_);
        if (--busy_ == 0)
            finished_.notify_one();
    }
}

void LinePool::Run(std::size_t count, sys::TargetFolder& own,
                   const std::function<void(sys::TargetFolder&, std::size_t)>& task, unsigned threads) {
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_.store(0, std::memory_order_relaxed);
        // The caller counts as one of the threads: 4 lets 3 workers join, 0 or 1 lets none.
        joining_ = std::min<std::size_t>(threads_.size(), threads > 0 ? threads - 1 : 0);
        busy_ = joining_;
        ++round_;
    }
    wake_.notify_all();
    Take(own);
    std::unique_lock lock(mutex_);
    // Waiting for the workers, not just the tasks, keeps a late one from reading count_ or task_
    // while a next round sets them.
    finished_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
}

} // namespace tesselmo
