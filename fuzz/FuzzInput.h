#pragma once

// Splits a fuzzer's bytes into fields at 0x00 bytes, so one input can drive a call that
// takes several texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesselmo::fuzz {

inline std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> fields(count);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t cut = i + 1 < count ? rest.find('\0') : std::string_view::npos;
        fields[i] = std::string(rest.substr(0, cut));
        if (cut == std::string_view::npos) {
            rest = {};
        } else {
            rest.remove_prefix(cut + 1);
        }
    }
    return fields;
}

} // namespace tesselmo::fuzz
