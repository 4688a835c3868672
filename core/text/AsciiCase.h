#pragma once

#include <cstddef>
#include <string_view>

namespace tesselmo {

// Whether two texts are equal when ASCII letters are compared without regard to case; every
// other byte, UTF-8 sequences included, must match exactly. This is how the Windows
// services compare INI names and device names for the texts the program gives them.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace tesselmo
