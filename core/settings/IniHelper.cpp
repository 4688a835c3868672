/*
 * Looks up and stores single values of the settings file in the current directory, on top of the
 * ini functions. Both calls build the path anew through ConfigFilePath and turn any exception into
 * their failure result, the empty text or false.
 */
#include "settings/IniHelper.h"

#include "platform/IniFile.h"
#include "platform/TextEncoding.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace tesselmo {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> ConfigFilePath() {
    std::error_code ec;
    fs::path folder = fs::current_path(ec);
    if (ec)
        return std::nullopt;
    return folder / ConfigFileName;
}

} // namespace

std::string ReadConfigString(std::string_view section, std::string_view key, std::string_view defaultValue) {
    try {
        const std::optional<fs::path> file = ConfigFilePath();
        if (!file)
            return {};
        std::error_code ec;
        // The type is tested before ec, because status can set ec for a missing file too, and a
        // missing file must give the default rather than the empty text.
        if (fs::status(*file, ec).type() == fs::file_type::not_found)
            return ini::ProfileDefault(defaultValue);
        std::string bytes;
        if (ec || !ini::ReadFileBytes(*file, bytes))
            return {};
        const text::Decoded decoded = text::Decode(bytes);
        if (std::optional<std::string> value = ini::FindValue(decoded.utf8, section, key))
            return *value;
        return ini::ProfileDefault(defaultValue);
    } catch (...) {
        return {};
    }
}

bool WriteConfigString(std::string_view section, std::string_view key, std::string_view value) {
    try {
        const std::optional<fs::path> file = ConfigFilePath();
        // Without a path the && ends here with false, and no file is touched.
        return file && ini::WriteProfileString(*file, section, key, value);
    } catch (...) {
        return false;
    }
}

} // namespace tesselmo
