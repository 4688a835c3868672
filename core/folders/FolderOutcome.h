#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tesselmo {

// Why a line failed, in the words a user can act on.
enum class LineFault {
    GoesUp,       // a ".." name, refused
    WindowsName,  // a name Windows refuses (see WindowsNames.h)
    NoName,       // names no folder at all: a NUL in it, or not UTF-8 on Windows
    NoPermission, // no right to make or remove it there, or a read-only medium
    NoSpace,      // the disk or the quota is full
    TooLong,      // a name or the whole path is too long
    FileInTheWay, // a file stands where the folder or one of its parents would be
    TargetGone,   // the target folder is not there any more
    Other,        // anything else the system refused
};

// How many failed lines an outcome keeps by their index (to mark them in the list), and
// how many of those also with their text (to list them with their reason). Either bound
// holds however long the list is, so a run of a million failures stays small.
inline constexpr std::size_t FailedLinesKept = 1000;
inline constexpr std::size_t FailedLinesTold = 20;
// The most bytes of a failed line's text that an outcome keeps.
inline constexpr std::size_t FailedLineTextLimit = 200;

// One failed line: its index in the list (0 for the first line), why it failed, and for the
// first FailedLinesTold its text (cut to FailedLineTextLimit bytes, never inside a UTF-8
// sequence, "…" after a cut one); empty for the others.
struct FailedLine {
    std::size_t index = 0;
    LineFault fault = LineFault::Other;
    std::string text;
};

// How a run over a list went: how many lines failed, how many named folders that Remove
// kept because they hold something, out of how many lines, and how many were handled
// before it ended (all of them unless it was stopped). removed counts the folders Remove
// took away; targetGone says that lines failed because the target folder was not there
// (any more); failures holds the first FailedLinesKept failed lines in list order.
struct FolderOutcome {
    std::size_t failed = 0;
    std::size_t total = 0;
    std::size_t kept = 0;
    std::size_t done = 0;
    bool targetGone = false;
    std::size_t removed = 0;
    std::vector<FailedLine> failures;

    bool Stopped() const { return done < total; }
};

} // namespace tesselmo
