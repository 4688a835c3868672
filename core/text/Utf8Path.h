#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tesselmo {

// Texts in the program are UTF-8; paths are built from them and read back through these
// two, never through the narrow-string constructors, whose meaning depends on the locale.

inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

} // namespace tesselmo
