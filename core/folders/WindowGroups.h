#pragma once

#include "folders/LinePlan.h"
#include "platform/FolderSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tesselmo {

class LinePool;

// The part of a run on threads that does not depend on what is done to a line: which
// windows may run on threads, how the lines of such a window fall into groups that cannot
// meet on disk, and the threads that run the groups (see ParallelRun.h). Used by one run,
// on the run's thread.
class WindowGroups {
public:
    WindowGroups(sys::TargetFolder& target, const LinePlan& plan);
    ~WindowGroups();
    WindowGroups(const WindowGroups&) = delete;
    WindowGroups& operator=(const WindowGroups&) = delete;

    // The lines a window of a run over lineCount lines holds, or 0 when no window of it can
    // run on threads and the whole run goes line by line on the caller's thread.
    static std::size_t WindowSize(sys::TargetFolder& target, const LinePlan& plan, std::size_t lineCount);

    // Sorts a window's lines into groups; false when the window must run line by line on the
    // caller's thread instead: nothing in it goes below a first folder, the threads cannot be
    // had, it holds one group only, or two groups could meet in one folder: through a link, a
    // mount or two names of one folder (see MeetOnTheWay).
    // The lines must stay where they are until the next call.
    bool Group(std::span<const std::string_view> window);

    // Calls line(folder, k, firstOfName) once for each line k of the window grouped last,
    // the lines of a group in list order on one thread and the groups side by side, and
    // returns when all have returned. The lines are handed out in list order, a chunk of the
    // plan's at a time (see ChunkQueue.h). firstOfName is true for the first line of a group
    // that goes below its first folder: no earlier line of the window can have made that
    // folder.
    using LineTask = std::function<void(sys::TargetFolder& folder, std::size_t k, bool firstOfName)>;
    void Run(const LineTask& line);

private:
    bool StartThreads();
    void SortIntoGroups();
    bool MeetOnTheWay();

    sys::TargetFolder& target_;
    const LinePlan plan_;
    // The threads come with the first window that runs on them, so a list that never does
    // (one parent) runs exactly as the serial loop.
    std::unique_ptr<LinePool> pool_;
    bool noThreads_ = false;
    std::span<const std::string_view> window_;
    std::vector<std::string_view> keys_; // each line's first name
    std::vector<std::uint32_t> order_;   // the window's lines, group by group
    std::vector<char> inTargetOnly_;     // the line's group makes nothing below its first folder
    std::vector<std::uint32_t> groups_;  // where each group starts in order_, then the end
    std::vector<std::uint32_t> groupOf_; // each line's group
    std::vector<char> firstOfName_;      // the line is the first of its group and goes below its first folder
    std::vector<std::string_view> names_; // first names and the folders below them on the way, each once
    struct Look {
        std::uint64_t number = 0; // the folder's number on the target's device
        std::string_view group;   // the first name of the lines that pass through it
        bool known = false;       // a folder is there
    };
    std::vector<Look> looks_; // what each of names_ is
    unsigned threads_ = 1;    // for the window grouped last
};

} // namespace tesselmo
