#pragma once

#include <cstddef>

namespace tesselmo {

// How a run over a list went: how many lines failed, how many named folders that Remove
// kept because they hold something, out of how many lines, and how many were handled
// before it ended (all of them unless it was stopped).
struct FolderOutcome {
    std::size_t failed = 0;
    std::size_t total = 0;
    std::size_t kept = 0;
    std::size_t done = 0;

    bool Stopped() const { return done < total; }
};

} // namespace tesselmo
