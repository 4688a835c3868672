#pragma once

#include <cstddef>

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

// How a run over a list went: how many lines failed, how many named folders that Remove
// kept because they hold something, out of how many lines, and how many were handled
// before it ended (all of them unless it was stopped). targetGone says that lines failed
// because the target folder was not there (any more).
struct FolderOutcome {
    std::size_t failed = 0;
    std::size_t total = 0;
    std::size_t kept = 0;
    std::size_t done = 0;
    bool targetGone = false;

    bool Stopped() const { return done < total; }
};

} // namespace tesselmo
