#include "settings/SettingsFile.h"

#include "text/IniFile.h"

#include <system_error>

namespace tesselmo {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> ConfigFilePath(const SettingsFolder& folder) {
    // Calling an empty std::function would throw, so one counts as a folder that cannot be found.
    std::optional<fs::path> where = folder ? folder() : std::nullopt;
    if (!where)
        return std::nullopt;
    return *where / ConfigFileName;
}

} // namespace

std::optional<fs::path> CurrentDirectory() {
    std::error_code ec;
    fs::path folder = fs::current_path(ec);
    if (ec)
        return std::nullopt;
    return folder;
}

SettingsFolder FixedFolder(fs::path folder) {
    // The closure owns its path, so the returned function may outlive the caller's argument.
    return [folder = std::move(folder)]() -> std::optional<fs::path> { return folder; };
}

std::string ReadConfigString(const SettingsFolder& folder, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    const std::optional<fs::path> file = ConfigFilePath(folder);
    if (!file)
        return {};
    return ini::ReadProfileString(
        *file, section, key, defaultValue,
        {.maxBytes = MaxSettingsFileBytes, .whenUnreadable = ini::WhenUnreadable::GiveEmpty});
}

bool WriteConfigString(const SettingsFolder& folder, std::string_view section, std::string_view key,
                       std::string_view value) {
    const std::optional<fs::path> file = ConfigFilePath(folder);
    return file && ini::WriteProfileString(*file, section, key, value, MaxSettingsFileBytes);
}

} // namespace tesselmo
