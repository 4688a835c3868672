#pragma once

#include "platform/FolderSystem.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tesselmo {

class ThreadStarter;

// Threads that take numbered tasks until none are left. Each worker uses its own target.
class LinePool {
public:
    // One worker per target, as many as the starter gives: after the first thread it refuses,
    // no more are asked for, and the pool works with those it has (none, perhaps).
    LinePool(std::vector<std::unique_ptr<sys::TargetFolder>> targets, const ThreadStarter& starter);
    ~LinePool();
    LinePool(const LinePool&) = delete;
    LinePool& operator=(const LinePool&) = delete;

    // Runs task(target, i) once for every i in [0, count), on the calling thread (with own)
    // and on up to threads - 1 workers, and returns when every one has returned.
    void Run(std::size_t count, sys::TargetFolder& own,
             const std::function<void(sys::TargetFolder&, std::size_t)>& task, unsigned threads = UINT32_MAX);

    std::size_t Workers() const { return threads_.size(); }

private:
    void Stop();
    void Work(std::size_t index, sys::TargetFolder& target);
    void Take(sys::TargetFolder& target);

    std::vector<std::unique_ptr<sys::TargetFolder>> targets_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::uint64_t round_ = 0; // counts calls to Run; a worker joins each once
    std::size_t busy_ = 0;    // workers still in the current round
    std::size_t joining_ = 0; // workers with a lower index than this take part in the round
    bool quit_ = false;
    std::size_t count_ = 0;
    // Tasks are often one line each: handing them out takes no lock.
    std::atomic<std::size_t> next_{0};
    const std::function<void(sys::TargetFolder&, std::size_t)>* task_ = nullptr;
    std::vector<std::thread> threads_;
};

} // namespace tesselmo
