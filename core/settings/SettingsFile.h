#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tesselmo {

// The settings file: Config.ini in the settings folder. The folder is asked for anew at
// every call, and every call finds and opens the file anew; nothing is cached and nothing
// is ever shown to the user.

inline constexpr std::string_view ConfigFileName = "Config.ini";

// The largest settings file that is read or written. Real ones hold a few hundred bytes; a
// larger one counts as unreadable rather than exhausting the program's memory.
inline constexpr std::uintmax_t MaxSettingsFileBytes = 16u * 1024 * 1024;

// Where the settings file lies at the moment of a call; nothing when the folder cannot be
// found. The program passes CurrentDirectory; tests pass a folder of their own.
using SettingsFolder = std::function<std::optional<std::filesystem::path>()>;

// The process's current directory at the moment of the call.
std::optional<std::filesystem::path> CurrentDirectory();

// Always the given folder.
SettingsFolder FixedFolder(std::filesystem::path folder);

// The stored value, or the default when the file, the section or the key is missing. When
// the file is there but cannot be read (or is larger than MaxSettingsFileBytes, or the folder
// cannot be found) the result is the empty text, not the default. Reading never creates the file.
std::string ReadConfigString(const SettingsFolder& folder, std::string_view section, std::string_view key,
                             std::string_view defaultValue);

// Stores the value, creating the file, section and key as needed; the rest of the file
// stays byte for byte as it was. True once the value is on disk; false, with the file
// unchanged, when anything failed (including a value with a line break, which would
// otherwise become lines of its own, and a file larger than MaxSettingsFileBytes).
bool WriteConfigString(const SettingsFolder& folder, std::string_view section, std::string_view key,
                       std::string_view value);

} // namespace tesselmo
