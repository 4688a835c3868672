#pragma once

// What the check of a list reads of the disk below a target, and nothing more: the check
// never makes or opens anything, so this is all it can ask. The check runs on one thread
// and asks one question at a time; between two it looks whether it is to stop, so a disk
// that answers slowly holds a stop back by one answer at most.

#include "platform/FolderSystem.h"

#include <optional>
#include <string>
#include <string_view>

namespace tesselmo {

class CheckDisk {
public:
    virtual ~CheckDisk() = default;

    // True once the target is not there (see sys::TargetFolder::Gone).
    virtual bool Gone() = 0;
    // What is at relative below the target, the last name not followed.
    virtual sys::EntryKind Look(std::string_view relative, sys::FolderStatus& status) = 0;
    // The text of the symbolic link at relative, or nothing when none is there.
    virtual std::optional<std::string> LinkText(std::string_view relative) = 0;
    // The target's absolute path with links resolved, or nothing when it cannot be told.
    virtual std::optional<std::string> RealPath() = 0;
};

} // namespace tesselmo
