#include "folders/WindowGroups.h"

#include "folders/ChunkQueue.h"
#include "folders/LineNames.h"
#include "folders/LinePool.h"
#include "folders/ThreadStarter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace tesselmo {

WindowGroups::WindowGroups(sys::TargetFolder& target, const LinePlan& plan) : target_(target), plan_(plan) {}

WindowGroups::~WindowGroups() = default;

std::size_t WindowGroups::WindowSize(sys::TargetFolder& target, const LinePlan& plan, std::size_t lineCount) {
    const std::size_t window = std::min<std::size_t>({plan.window, lineCount, UINT32_MAX});
    if (plan.threads < 2 || window < 2 || lineCount < plan.serialBelow || !target.NamesAreExact())
        return 0;
    return window;
}

bool WindowGroups::Group(std::span<const std::string_view> window) {
    window_ = window;
    // Most often a window lies in the target alone (one parent) or not at all: the first
    // case is known without sorting anything.
    if (std::none_of(window.begin(), window.end(), GoesBelowFirstFolder) || !StartThreads())
        return false;
    SortIntoGroups();
    if (groups_.size() < 2 || MeetOnTheWay())
        return false;
    groups_.push_back(static_cast<std::uint32_t>(window.size()));
    return true;
}

bool WindowGroups::StartThreads() {
    if (pool_ || noThreads_)
        return pool_ != nullptr;
    std::vector<std::unique_ptr<sys::TargetFolder>> shared;
    for (unsigned i = 1; i < plan_.threads; ++i) {
        shared.push_back(target_.Share());
        if (!shared.back()) {
            noThreads_ = true;
            return false;
        }
    }
    pool_ = std::make_unique<LinePool>(std::move(shared),
                                       plan_.starter ? *plan_.starter : ThreadStarter::System());
    // Not one thread to be had: the caller's alone makes every window a serial loop.
    if (pool_->Workers() == 0) {
        pool_.reset();
        noThreads_ = true;
        return false;
    }
    return true;
}

void WindowGroups::SortIntoGroups() {
    const std::size_t count = window_.size();
    keys_.resize(count);
    order_.resize(count);
    inTargetOnly_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        keys_[k] = FirstFolderName(window_[k]);
        order_[k] = static_cast<std::uint32_t>(k);
    }
    const auto byName = [&](std::uint32_t a, std::uint32_t b) {
        return keys_[a] != keys_[b] ? keys_[a] < keys_[b] : a < b;
    };
    std::sort(order_.begin(), order_.end(), byName);
    // A group that makes nothing below its first folder works in the target folder alone,
    // where the system takes one change at a time: all such groups run as one, in list
    // order, so a list of one parent runs as a serial loop does.
    for (std::size_t k = 0, first = 0; k < count; ++k) {
        if (k + 1 < count && keys_[order_[k + 1]] == keys_[order_[k]])
            continue;
        bool inTarget = true;
        for (std::size_t g = first; g <= k && inTarget; ++g)
            inTarget = !GoesBelowFirstFolder(window_[order_[g]]);
        for (std::size_t g = first; g <= k; ++g)
            inTargetOnly_[order_[g]] = inTarget;
        first = k + 1;
    }
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (inTargetOnly_[a] != inTargetOnly_[b])
            return static_cast<bool>(inTargetOnly_[a]);
        return inTargetOnly_[a] ? a < b : byName(a, b);
    });
    groups_.clear();
    groupOf_.resize(count);
    firstOfName_.assign(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t line = order_[k];
        const bool sameGroup = k > 0 && (inTargetOnly_[line] ? inTargetOnly_[order_[k - 1]]
                                                             : keys_[line] == keys_[order_[k - 1]]);
        if (!sameGroup) {
            groups_.push_back(static_cast<std::uint32_t>(k));
            firstOfName_[line] = !inTargetOnly_[line] && GoesBelowFirstFolder(window_[line]);
        }
        groupOf_[line] = static_cast<std::uint32_t>(groups_.size() - 1);
    }
    threads_ = plan_.crowdedThreads != 0 && groups_.size() * 2 > count
                   ? std::min(plan_.threads, plan_.crowdedThreads)
                   : plan_.threads;
}

bool WindowGroups::MeetOnTheWay() {
    // Every first name is looked at, also within the merged group, and every folder a line
    // passes through below it. Two groups can meet through a link at any of them, through a
    // mount rooted there (a folder bound elsewhere in the target, the target itself even), or
    // through two names that the file system takes as one folder: all are told by what the
    // folders are, not by their names. A folder that is not there yet is made by this window,
    // and a folder made anew is none of these. The looks change nothing, so they are shared
    // among the threads too.
    constexpr std::size_t NamesPerLook = 256;
    names_.clear();
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const std::string_view key = keys_[order_[k]];
        if (!key.empty() && (k == 0 || key != keys_[order_[k - 1]]))
            names_.push_back(key);
    }
    const auto firstNames = static_cast<std::ptrdiff_t>(names_.size());
    for (const std::string_view line : window_)
        AddFoldersOnTheWay(line, names_);
    std::sort(names_.begin() + firstNames, names_.end());
    names_.erase(std::unique(names_.begin() + firstNames, names_.end()), names_.end());
    const sys::TargetFolder::Identity own = target_.IdentityOf({});
    if (!own.known)
        return true;
    looks_.assign(names_.size(), {});
    std::atomic<bool> meet{false};
    pool_->Run(
        (names_.size() + NamesPerLook - 1) / NamesPerLook, target_,
        [&](sys::TargetFolder& folder, std::size_t part) {
            const std::size_t end = std::min(names_.size(), (part + 1) * NamesPerLook);
            for (std::size_t n = part * NamesPerLook; n < end && !meet.load(std::memory_order_relaxed); ++n) {
                const sys::TargetFolder::Identity found = folder.IdentityOf(names_[n]);
                if (!found.known)
                    continue;
                if (found.link || found.mountRoot || found.device != own.device || found.number == own.number)
                    meet.store(true, std::memory_order_relaxed);
                looks_[n] = {found.number, FirstFolderName(names_[n]), true};
            }
        },
        threads_);
    if (meet.load())
        return true;
    // One folder under two names of different groups.
    looks_.erase(std::remove_if(looks_.begin(), looks_.end(), [](const Look& look) { return !look.known; }),
                 looks_.end());
    std::sort(looks_.begin(), looks_.end(), [](const Look& a, const Look& b) {
        return a.number != b.number ? a.number < b.number : a.group < b.group;
    });
    for (std::size_t n = 1; n < looks_.size(); ++n)
        if (looks_[n].number == looks_[n - 1].number && looks_[n].group != looks_[n - 1].group)
            return true;
    return false;
}

void WindowGroups::Run(const LineTask& line) {
    // As many takers as threads run at once: each stays until the window has no line left for
    // it, so a taker beyond the threads would only come once the window is done.
    const auto threads = static_cast<unsigned>(std::min<std::size_t>(threads_, pool_->Workers() + 1));
    ChunkQueue queue(groupOf_, groups_.size() - 1, plan_.chunk, threads, threads);
    pool_->Run(
        threads, target_,
        [&](sys::TargetFolder& folder, std::size_t taker) {
            std::vector<std::uint32_t> lines;
            while (queue.Next(taker, lines))
                for (const std::uint32_t k : lines)
                    line(folder, k, firstOfName_[k] != 0);
        },
        threads);
}

} // namespace tesselmo
