#pragma once

// Running a folder operation over the lines of a list on several threads where the outcome
// cannot differ from running them one after another.
//
// Two lines can meet on disk only through the first folder below the target that they
// name. Lines are taken in windows of consecutive lines; within a window the lines with the
// same first name run in list order on one thread, and lines with different first names run
// side by side. A window is taken only after the one before it is finished, so whatever a
// stop leaves behind is always the first lines of the list, each done in full.
//
// A window runs on the caller's thread alone, line by line, when the names cannot be shown
// to be apart: a first name, or a folder a line passes through below it, that is a link (two
// names could lead to one folder), a target
// whose file system folds case or is not known to compare names as bytes, a list shorter
// than the plan's bound. Lines that name no folder below the target (the target itself, a
// ".." name) share one group and keep their order too.
//
// Each worker thread holds its own handle on the one folder the caller's target holds open,
// so every call stays relative to it, as on the caller's thread.

#include "folders/FolderOutcome.h"
#include "platform/FolderSystem.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace tesselmo {

struct LinePlan {
    unsigned threads = 1;        // threads in all, the caller's included
    std::size_t window = 1;      // lines dispatched at a time; a stop ends the run after the window in hand
    std::size_t serialBelow = 0; // a list shorter than this runs on the caller's thread alone
    // Threads for a window of many small groups, whose first folders all go into the target folder: the
    // system changes that folder one entry at a time, and more threads waiting on it cost more than they
    // gain. 0 means threads.
    unsigned crowdedThreads = 0;
};

// The plan for this machine: one thread per core, at most 8, fewer for a window of many
// small groups, and lists of a few thousand lines or more.
LinePlan MachinePlan();

// The first name of a line that leads one folder down (neither empty nor "."), or an empty
// view when the line has none or that name is "..".
std::string_view FirstFolderName(std::string_view line);

// True when a line names a folder below its first one ("a/b", but not "a", "a/" or "a/.").
bool GoesBelowFirstFolder(std::string_view line);

// Adds to into each folder that the line passes through below its first one, as the line
// spells it: "a/b" for "a/b/c", nothing for "a/b".
void AddFoldersOnTheWay(std::string_view line, std::vector<std::string_view>& into);

// Threads that take numbered tasks until none are left. Each worker uses its own target.
class LinePool {
public:
    explicit LinePool(std::vector<std::unique_ptr<sys::TargetFolder>> targets);
    ~LinePool();
    LinePool(const LinePool&) = delete;
    LinePool& operator=(const LinePool&) = delete;

    // Runs task(target, i) once for every i in [0, count), on the calling thread (with own)
    // and on up to threads - 1 workers, and returns when every one has returned.
    void Run(std::size_t count, sys::TargetFolder& own,
             const std::function<void(sys::TargetFolder&, std::size_t)>& task, unsigned threads = UINT32_MAX);

private:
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

// Calls operation(target, line) for every line, first to last, and record(index, result)
// for each on the calling thread in list order, as a serial loop would. The stop request is
// looked at before each window (before each line where a window runs serially); the lines
// recorded are then the first ones of the list.
//
// An operation that also takes a bool is called as operation(target, line, firstOfName): true
// for the first line of its first name in a window that runs on threads, when that line goes
// below its first folder; no earlier line of the window can have made that folder. It is
// false wherever lines run serially.
template <typename Result, typename Operation, typename Record>
void RunLines(sys::TargetFolder& target, std::span<const std::string_view> lines, const std::stop_token& stop,
              const LinePlan& plan, Operation&& operation, Record&& record) {
    const auto call = [&](sys::TargetFolder& folder, std::string_view line, bool firstOfName) {
        if constexpr (std::is_invocable_v<Operation&, sys::TargetFolder&, std::string_view, bool>)
            return operation(folder, line, firstOfName);
        else
            return operation(folder, line);
    };
    const auto serially = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (stop.stop_requested())
                return false;
            record(i, call(target, lines[i], false));
        }
        return true;
    };
    const std::size_t window = std::min<std::size_t>({plan.window, lines.size(), UINT32_MAX});
    if (plan.threads < 2 || window < 2 || lines.size() < plan.serialBelow || !target.NamesAreExact()) {
        serially(0, lines.size());
        return;
    }
    // The threads and their buffers come with the first window that runs on them, so a list that
    // never does (one parent) runs exactly as the serial loop.
    std::optional<LinePool> pool;
    bool noThreads = false;
    std::vector<Result> results;
    std::vector<std::string_view> keys;
    std::vector<std::uint32_t> order;
    std::vector<char> inTargetOnly;      // the line's group makes nothing below its first folder
    std::vector<std::uint32_t> groups;   // where each group starts in order, then the end
    std::vector<std::string_view> names; // first names and the folders below them on the way, each once
    constexpr std::size_t NamesPerLook = 256;
    for (std::size_t begin = 0; begin < lines.size(); begin += window) {
        if (stop.stop_requested())
            return;
        const std::size_t count = std::min(window, lines.size() - begin);
        // Most often a window lies in the target alone (one parent) or not at all: the first
        // case is known without sorting anything.
        bool below = false;
        for (std::size_t k = 0; k < count && !below; ++k)
            below = GoesBelowFirstFolder(lines[begin + k]);
        if (below && !pool && !noThreads) {
            std::vector<std::unique_ptr<sys::TargetFolder>> shared;
            for (unsigned i = 1; i < plan.threads && !noThreads; ++i) {
                shared.push_back(target.Share());
                noThreads = !shared.back();
            }
            if (!noThreads) {
                pool.emplace(std::move(shared));
                results.resize(window);
                keys.resize(window);
                order.resize(window);
                inTargetOnly.resize(window);
            }
        }
        if (!below || noThreads) {
            if (!serially(begin, begin + count))
                return;
            continue;
        }
        for (std::size_t k = 0; k < count; ++k) {
            keys[k] = FirstFolderName(lines[begin + k]);
            order[k] = static_cast<std::uint32_t>(k);
        }
        const auto byName = [&](std::uint32_t a, std::uint32_t b) {
            return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
        };
        std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), byName);
        // A group that makes nothing below its first folder works in the target folder
        // alone, where the system takes one change at a time: all such groups run as one, in
        // list order, so a list of one parent runs as a serial loop does.
        for (std::size_t k = 0, first = 0; k < count; ++k) {
            if (k + 1 < count && keys[order[k + 1]] == keys[order[k]])
                continue;
            bool inTarget = true;
            for (std::size_t g = first; g <= k && inTarget; ++g)
                inTarget = !GoesBelowFirstFolder(lines[begin + order[g]]);
            for (std::size_t g = first; g <= k; ++g)
                inTargetOnly[order[g]] = inTarget;
            first = k + 1;
        }
        std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
                  [&](std::uint32_t a, std::uint32_t b) {
                      if (inTargetOnly[a] != inTargetOnly[b])
                          return static_cast<bool>(inTargetOnly[a]);
                      return inTargetOnly[a] ? a < b : byName(a, b);
                  });
        groups.clear();
        for (std::size_t k = 0; k < count; ++k) {
            const bool sameGroup = k > 0 && (inTargetOnly[order[k]] ? inTargetOnly[order[k - 1]]
                                                                    : keys[order[k]] == keys[order[k - 1]]);
            if (!sameGroup)
                groups.push_back(static_cast<std::uint32_t>(k));
        }
        const std::size_t groupCount = groups.size();
        const unsigned threads = plan.crowdedThreads != 0 && groupCount * 2 > count
                                     ? std::min(plan.threads, plan.crowdedThreads)
                                     : plan.threads;
        // Every first name is looked at, also within the merged group, and every folder a
        // line passes through below it: a link at any of them could lead to the folder of
        // another group. The looks change nothing, so they are shared among the threads too.
        std::atomic<bool> linked{false};
        if (groupCount >= 2) {
            names.clear();
            for (std::size_t k = 0; k < count; ++k) {
                const std::string_view key = keys[order[k]];
                if (!key.empty() && (k == 0 || key != keys[order[k - 1]]))
                    names.push_back(key);
            }
            const auto firstNames = static_cast<std::ptrdiff_t>(names.size());
            for (std::size_t k = 0; k < count; ++k)
                AddFoldersOnTheWay(lines[begin + k], names);
            std::sort(names.begin() + firstNames, names.end());
            names.erase(std::unique(names.begin() + firstNames, names.end()), names.end());
            pool->Run((names.size() + NamesPerLook - 1) / NamesPerLook, target,
                      [&](sys::TargetFolder& folder, std::size_t part) {
                          const std::size_t end = std::min(names.size(), (part + 1) * NamesPerLook);
                          for (std::size_t n = part * NamesPerLook;
                               n < end && !linked.load(std::memory_order_relaxed); ++n)
                              if (folder.IsLink(names[n]))
                                  linked.store(true, std::memory_order_relaxed);
                      },
                      threads);
        }
        if (groupCount < 2 || linked.load()) {
            if (!serially(begin, begin + count))
                return;
            continue;
        }
        groups.push_back(static_cast<std::uint32_t>(count));
        pool->Run(
            groupCount, target,
            [&](sys::TargetFolder& folder, std::size_t group) {
                const std::uint32_t first = groups[group];
                for (std::uint32_t k = first; k < groups[group + 1]; ++k) {
                    const std::string_view line = lines[begin + order[k]];
                    results[order[k]] = call(
                        folder, line, k == first && !inTargetOnly[order[k]] && GoesBelowFirstFolder(line));
                }
            },
            threads);
        for (std::size_t k = 0; k < count; ++k)
            record(begin + k, results[k]);
    }
}

// CreateFolders and RemoveFolders (see FolderOps.h) under a given plan rather than the
// machine's.
FolderOutcome CreateFoldersWith(const LinePlan& plan, std::string_view prefix,
                                std::span<const std::string_view> lines,
                                const std::function<void(std::size_t)>& progress = {},
                                std::stop_token stop = {});
FolderOutcome RemoveFoldersWith(const LinePlan& plan, std::string_view prefix,
                                std::span<const std::string_view> lines,
                                const std::function<void(std::size_t)>& progress = {},
                                std::stop_token stop = {});

} // namespace tesselmo
