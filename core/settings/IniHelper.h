#pragma once

#include <string>
#include <string_view>

namespace tesselmo {

// The settings file: Config.ini in the process's current directory at the moment of each
// call. Every call finds and opens the file anew; nothing is cached and nothing is ever
// shown to the user.

inline constexpr std::string_view ConfigFileName = "Config.ini";

// The stored value, or the default when the file, the section or the key is missing. When
// the file is there but cannot be read (or the current directory cannot be found) the
// result is the empty text, not the default. Reading never creates the file.
std::string ReadConfigString(std::string_view section, std::string_view key, std::string_view defaultValue);

// Stores the value, creating the file, section and key as needed; the rest of the file
// stays byte for byte as it was. True once the value is on disk; false, with the file
// unchanged, when anything failed (including a value with a line break, which would
// otherwise become lines of its own).
bool WriteConfigString(std::string_view section, std::string_view key, std::string_view value);

} // namespace tesselmo
