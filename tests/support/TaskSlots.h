#pragma once

#include <string>

namespace tesselmo::testing {

// Settings-file text with the task slots first to last taken, each by the same task.
inline std::string TakenSlots(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n)
        text += "[Task" + std::to_string(n) + "]\nFileType=*.MP4\nFrom=/a\nTo=/b\n";
    return text;
}

} // namespace tesselmo::testing
