#pragma once

#include "text/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tesselmo {

// The largest language file that is read. Real ones are a few kilobytes; a larger file is
// refused as a whole rather than freezing the program or exhausting its memory.
inline constexpr std::uintmax_t MaxLanguageFileBytes = 16u * 1024 * 1024;

// One language file, read once: every lookup on it answers from that one reading, exactly
// as the INI reader would from the file. A file that is missing, cannot be read or is
// refused for its size answers every lookup with nothing. Not for use from two threads at
// once.
class LanguageFile {
public:
    enum class State {
        Absent,   // no such file, or one that cannot be read (a folder, say)
        Read,     // read in full
        TooLarge, // larger than MaxLanguageFileBytes: not read at all
    };

    // What reading the file would give, from its size alone; nothing is read.
    static State Probe(const std::filesystem::path& file);

    static LanguageFile Load(const std::filesystem::path& file);

    // A file's bytes as Load takes them once read; no more than MaxLanguageFileBytes.
    static LanguageFile FromBytes(std::string bytes);

    State GetState() const;

    // The value of key in section, unquoted and cut as the INI reader gives it, or nothing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The value of key in section "Messages", or builtin when it is missing or empty.
    std::string MessageText(std::string_view key, std::string_view builtin) const;
    // The value of key in section "Translations", or the empty text.
    std::string Translation(std::string_view key) const;
    // The value of key in section "Translations", or nothing when the section or the key is
    // missing; a present key with an empty value gives the empty text.
    std::optional<std::string> FindTranslation(std::string_view key) const;

private:
    explicit LanguageFile(ini::Document document) : document_(std::move(document)) {}

    ini::Document document_;
};

} // namespace tesselmo
