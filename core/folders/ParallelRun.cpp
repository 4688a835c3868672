/*
 * Gives the machine's plan, the name rules that tell which lines may meet, and a pool of threads
 * that takes numbered tasks. In the pool the caller and the workers draw numbers from next_ under
 * mutex_ and let go of it while a task runs. Run opens a round by raising round_ and returns once
 * each worker has reported through busy_.
 */
#include "folders/ParallelRun.h"

#include "folders/LineNames.h"

namespace tesselmo {

LinePlan MachinePlan() {
    const unsigned cores = std::thread::hardware_concurrency();
    LinePlan plan;
    // An unknown core count comes as 0 and still gives one thread; 16 cores are held to 8.
    plan.threads = std::clamp(cores, 1u, 8u);
    plan.window = 1024 * static_cast<std::size_t>(plan.threads);
    plan.serialBelow = 4096;
    return plan;
}

std::string_view FirstFolderName(std::string_view line) {
    std::string_view first;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        if (name.empty() || name == ".")
            return true;
        if (name != "..")
            first = name;
        return false;
    });
    return first;
}

bool GoesBelowFirstFolder(std::string_view line) {
    int down = 0;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        down += !name.empty() && name != ".";
        // The second name that goes down settles the answer, so the rest of the line is not read.
        return down < 2;
    });
    return down >= 2;
}

LinePool::LinePool(std::vector<std::unique_ptr<sys::TargetFolder>> targets) : targets_(std::move(targets)) {
    threads_.reserve(targets_.size());
    for (auto& target : targets_)
        threads_.emplace_back([this, folder = target.get()] { Work(*folder); });
}

LinePool::~LinePool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so that a worker between testing its condition and falling asleep
        // cannot miss the wake.
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void LinePool::Take(sys::TargetFolder& target) {
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        const std::size_t i = next_++;
        // Number i is already taken, so its task can run beside the others; the lock is held again
        // before next_ is read.
        lock.unlock();
        (*task_)(target, i);
        lock.lock();
    }
}

void LinePool::Work(sys::TargetFolder& target) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_)
                return;
            // Without this a worker done early would join the same round again and lower busy_
            // twice.
            seen = round_;
        }
        Take(target);
        std::lock_guard lock(mutex_);
        if (--busy_ == 0)
            finished_.notify_one();
    }
}

void LinePool::Run(std::size_t count, sys::TargetFolder& own,
                   const std::function<void(sys::TargetFolder&, std::size_t)>& task) {
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        // Every worker is counted, even one that wakes when no task is left: it takes none and
        // still reports.
        busy_ = threads_.size();
        ++round_;
    }
    wake_.notify_all();
    Take(own);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
}

} // namespace tesselmo
