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
// Within a window the threads take the lines in list order, a chunk of the plan's at a time,
// and a chunk is begun only while fewer chunks than threads are begun since the first one not
// finished (see ChunkQueue.h). A kill, which no run can answer, leaves the first lines of the list done,
// then some of the next threads × chunk lines done or begun (a chunk stretched to the end of
// a run of lines of one first name), nothing after them touched, and at most one line half
// made per thread.
//
// A window runs on the caller's thread alone, line by line, when the lines cannot be shown
// to be apart: a first name, or a folder a line passes through below it, that is a link, the
// root of a mount (a bind mount of another folder of the target, or of the target itself),
// on another device, or one folder with another group's name (told by device and number,
// not by the names); a target whose file system folds case or is not known to compare names
// as bytes; a list shorter than the plan's bound. Lines that name no folder below the target
// (the target itself, a ".." name) share one group and keep their order too.
//
// The steps that do not depend on the operation (the windows, their groups, the threads)
// are WindowGroups'; this header keeps only what calls the operation and records its results.
//
// The threads are asked of the plan's starter; the run goes on with as many as it can have,
// down to the caller's alone, which then runs every window as the serial loop does: the
// outcome is the same with any number of threads.
//
// Each worker thread holds its own handle on the one folder the caller's target holds open,
// so every call stays relative to it, as on the caller's thread.

#include "folders/FolderOutcome.h"
#include "folders/LineNames.h"
#include "folders/LinePlan.h"
#include "folders/WindowGroups.h"
#include "platform/FolderSystem.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tesselmo {

// What a run on threads does when a line meets an error that then holds for every later line
// on the same disk (a full disk or quota, a read-only medium): Holds(result) tells such a
// result, and TakeBack(folder, line, result) takes away what that line itself made. The
// default knows of none.
struct NoLastingErrors {
    template <typename Result> bool Holds(const Result&) const { return false; }
    template <typename Result> void TakeBack(sys::TargetFolder&, std::string_view, const Result&) const {}
};

// Calls operation(target, line) for every line, first to last, and record(index, result)
// for each on the calling thread in list order, as a serial loop would. The stop request is
// looked at before each window (before each line where a window runs serially); the lines
// recorded are then the first ones of the list.
//
// An operation that also takes a bool is called as operation(target, line, firstOfName): true
// for the first line of its first name in a window that runs on threads, when that line goes
// below its first folder; no earlier line of the window can have made that folder. It is
// false wherever lines run serially. An operation that takes a second bool is called as
// operation(target, line, firstOfName, newName), where newName tells, where lines run
// serially, a line that goes below its first folder and whose first name is not the one of the
// line before it (on threads it is false): in a list of a new parent per line, a hint that the
// first folder is new, which an earlier line or someone else may still have made.
//
// When a line of a window on threads meets a lasting error (see lasting), the other threads
// take no further line; every line of the window from the first that failed so or did not run
// is taken back, last line first, and the run goes on line by line from there on the caller's
// thread: what the lines before it made is what the serial run had made when it came to it.
template <typename Result, typename Operation, typename Record, typename Lasting = NoLastingErrors>
void RunLines(sys::TargetFolder& target, std::span<const std::string_view> lines, const std::stop_token& stop,
              const LinePlan& plan, Operation&& operation, Record&& record, const Lasting& lasting = {}) {
    constexpr bool takesNewName =
        std::is_invocable_v<Operation&, sys::TargetFolder&, std::string_view, bool, bool>;
    const auto call = [&](sys::TargetFolder& folder, std::string_view line, bool firstOfName, bool newName) {
        if constexpr (takesNewName)
            return operation(folder, line, firstOfName, newName);
        else if constexpr (std::is_invocable_v<Operation&, sys::TargetFolder&, std::string_view, bool>)
            return operation(folder, line, firstOfName);
        else
            return operation(folder, line);
    };
    const auto serially = [&](std::size_t begin, std::size_t end) {
        std::string_view lastName;
        for (std::size_t i = begin; i < end; ++i) {
            if (stop.stop_requested())
                return false;
            bool newName = false;
            if constexpr (takesNewName) {
                const std::string_view name = FirstFolderName(lines[i]);
                newName = (i == begin || name != lastName) && GoesBelowFirstFolder(lines[i]);
                lastName = name;
            }
            record(i, call(target, lines[i], false, newName));
        }
        return true;
    };
    const std::size_t window = WindowGroups::WindowSize(target, plan, lines.size());
    if (window == 0) {
        serially(0, lines.size());
        return;
    }
    WindowGroups groups(target, plan);
    std::vector<Result> results;
    std::vector<char> ran;
    for (std::size_t begin = 0; begin < lines.size(); begin += window) {
        if (stop.stop_requested())
            return;
        const std::span<const std::string_view> inHand =
            lines.subspan(begin, std::min(window, lines.size() - begin));
        if (!groups.Group(inHand)) {
            if (!serially(begin, begin + inHand.size()))
                return;
            continue;
        }
        results.resize(inHand.size());
        ran.assign(inHand.size(), 0);
        std::atomic<bool> halted{false};
        groups.Run([&](sys::TargetFolder& folder, std::size_t k, bool firstOfName) {
            // Once halted, a group takes no further line, so the lines each ran stay its first.
            if (halted.load(std::memory_order_relaxed))
                return;
            results[k] = call(folder, inHand[k], firstOfName, false);
            ran[k] = 1;
            if (lasting.Holds(results[k]))
                halted.store(true, std::memory_order_relaxed);
        });
        std::size_t sound = 0;
        while (sound < inHand.size() && ran[sound] && !lasting.Holds(results[sound]))
            ++sound;
        for (std::size_t k = inHand.size(); k-- > sound;)
            if (ran[k])
                lasting.TakeBack(target, inHand[k], results[k]);
        for (std::size_t k = 0; k < sound; ++k)
            record(begin + k, results[k]);
        if (sound < inHand.size()) {
            serially(begin + sound, lines.size());
            return;
        }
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
