#pragma once

// What Create would meet for each line of a list, found before it runs, by reading the disk
// only: no folder is made and nothing is opened for writing.
//
// Create and the check share RefusalOfLine, the faults a line has by its text alone, so the
// two cannot disagree on those; what the disk holds the check reads the way Create meets it,
// names from the top down, links inside the target followed.

#include "folders/CheckDisk.h"
#include "folders/FolderOps.h"
#include "folders/FolderOutcome.h"
#include "platform/FolderSystem.h"

#include <cstddef>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

namespace tesselmo {

// The longest name a folder can have on POSIX, in bytes, and the longest path below the
// target that the system takes there (PATH_MAX less its NUL).
inline constexpr std::size_t LongestName = 255;
inline constexpr std::size_t LongestRelativePath = 4095;

// Why Create refuses a line before any system call, or nothing: a ".." name; a name the
// platform refuses (Windows, see WindowsNames.h); on POSIX a name over LongestName bytes or
// a line over LongestRelativePath bytes. A line with a NUL names nothing and is left to the
// system, which says so.
std::optional<LineFault> RefusalOfLine(std::string_view line);

// A failed system call or look in the words of LineFault, as Create and the check both tell
// it (a target that has gone is the caller's to tell first).
LineFault FaultOfStatus(sys::FolderStatus status);

// What a line meets, by the check.
enum class LineMeets {
    Makes,        // nothing in the way: Create would make it (or it names the target)
    WillFail,     // Create would count it as failed
    AlreadyThere, // a folder is there: Create leaves it as it is
    ListedTwice,  // an earlier line names the same folder
};

// How many lines of each kind a check keeps by index, however long the list is.
inline constexpr std::size_t CheckedLinesKept = 1000;

// What a check of a list found: every kind counted, the first CheckedLinesKept lines of
// each kept in list order (the failing ones with their fault, their text left empty), and
// how many lines it got through (all unless stopped).
struct ListCheckOutcome {
    std::size_t total = 0;
    std::size_t done = 0;
    std::size_t willFail = 0;
    std::size_t alreadyThere = 0;
    std::size_t listedTwice = 0;
    std::vector<FailedLine> failing;
    std::vector<std::size_t> there;
    std::vector<std::size_t> twice;

    bool Stopped() const { return done < total; }
};

// Checks every line against the target named by prefix (see FolderPrefix). A stop is looked
// at before each line and before each look at the disk; progress is told the lines done now
// and then. Two lines name the same folder when their names that go down are the same bytes;
// a line that repeats one that will fail will fail too, for the same reason.
//
// Links inside the target are followed as Create meets them: a link that leads to a folder an
// earlier line makes leads there, as it will once that line is made.
ListCheckOutcome CheckLines(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress = {}, std::stop_token stop = {});

// The same check on any disk that answers its questions (see CheckDisk.h); CheckLines
// asks the target folder's.
ListCheckOutcome CheckLinesOn(CheckDisk& disk, std::span<const std::string_view> lines,
                              const FolderProgress& progress = {}, std::stop_token stop = {});

} // namespace tesselmo
