#pragma once

// The lists that the kill test runs in a process of its own (probe killed_run) and then reads
// back from the disk: line n of a shape is Stem(shape, n) + "/leaf", and its stem is a folder
// that no other line passes through, so a line is whole when its leaf is there, half made when
// its stem is there without it, and untouched when its stem is not there.

#include <cstddef>
#include <string>
#include <string_view>

namespace tesselmo::testing {

struct KilledRunShape {
    const char* name;
    std::size_t run; // the most lines one after the other under one first folder
};

// Every line under a parent of its own; the lines of 13 parents in turn; 40 lines under each
// parent, one parent after the other.
inline constexpr KilledRunShape KilledRunShapes[] = {{"own", 1}, {"shared", 1}, {"runs", 40}};

inline std::string KilledRunStem(std::string_view shape, std::size_t n) {
    if (shape == "shared")
        return "p" + std::to_string(n % 13) + "/c" + std::to_string(n);
    if (shape == "runs")
        return "r" + std::to_string(n / 40) + "/c" + std::to_string(n);
    return "d" + std::to_string(n);
}

inline std::string KilledRunLine(std::string_view shape, std::size_t n) {
    return KilledRunStem(shape, n) + "/leaf";
}

} // namespace tesselmo::testing
