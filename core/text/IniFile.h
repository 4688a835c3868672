#pragma once

#include "platform/FileBytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tesselmo::ini {

// The longest value a read returns, in UTF-16 code units as the profile service counts
// them (a caller's buffer of 2048 with its NUL); a longer one is cut, never inside a
// character.
inline constexpr std::size_t MaxValueUnits = 2047;

// One line of a decoded INI text: [begin, end) without its line break, which is
// breakLength bytes long (0 on a last line without one). CRLF, LF and CR all end lines.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t breakLength = 0;
};
std::vector<Line> SplitLines(std::string_view text);

// Section and key names compare without regard to ASCII case.
bool NamesEqual(std::string_view a, std::string_view b);

// A section or key name as asked for, with the blanks and tabs at its ends dropped: the
// service looks names up so, for reads and writes alike.
std::string_view TrimName(std::string_view name);

// The value of a key in a decoded INI text, unquoted, ended at a NUL and cut to
// MaxValueUnits, or nothing when the section or the key is missing.
std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key);

// An INI file read and decoded once: every lookup answers from that one reading. A file that
// is missing, cannot be read or is larger than the limit answers every lookup with nothing.
// Lookups remember where each section asked for stands, so they are not for two threads at
// once.
class Document {
public:
    enum class State {
        Missing,    // nothing at the name, or a link to nowhere
        Unreadable, // something that is no readable regular file (a folder, say)
        TooLarge,   // larger than the limit: not read at all
        Read,
    };

    static Document Load(const std::filesystem::path& file, std::uintmax_t maxBytes = NoSizeLimit);
    // A file's bytes as Load takes them once read.
    static Document FromBytes(std::string bytes, std::uintmax_t maxBytes = NoSizeLimit);

    State GetState() const { return state_; }
    // The decoded text: empty unless the state is Read.
    std::string_view Text() const { return text_; }

    // The value of key in section as FindValue gives it, or nothing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

private:
    explicit Document(State state) : state_(state) {}
    std::optional<std::string_view> Section(std::string_view section) const;

    State state_;
    std::string text_; // UTF-8
    // The sections asked for so far: header to next header, or nothing when missing.
    mutable std::vector<std::pair<std::string, std::optional<std::pair<std::size_t, std::size_t>>>> sections_;
};

// What a read gives for a file that is there but unreadable or too large: the default, as the
// profile service gives it, or the empty text, which the settings file gives so that a caller
// can tell a broken file from a missing one.
enum class WhenUnreadable { GiveDefault, GiveEmpty };

struct ReadPolicy {
    std::uintmax_t maxBytes = NoSizeLimit;
    WhenUnreadable whenUnreadable = WhenUnreadable::GiveDefault;
};

// One value from an INI file, or the default when the file, the section or the key is
// missing; a file that cannot be read answers as the policy says. The default is given as
// the service gives it: up to a NUL, without the blanks at its end (but for its first
// character), cut to MaxValueUnits. A key with nothing after "=" gives the empty text. Any
// bytes are accepted.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              const ReadPolicy& policy = {});

// The text with the value of key in section set, every other byte kept: an existing key's
// value is replaced where it stands; a missing key goes after the last key of its section
// (so blank lines and comments that close the section stay after it); a missing section
// goes at the end. New lines use the text's first line break, or the platform's. A value
// with blanks at either end, or one enclosed in quotes, is stored in double quotes so that
// it reads back exactly. Names are trimmed first, as the reader trims them. Nothing when
// the names or the value cannot be stored as one line (a line break or NUL anywhere, "="
// in the key, a key that is empty or starts with "[", an empty section name), so that a
// value can never add lines or keys of its own.
std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value);

// Writes one value into an INI file, creating the file (UTF-8, no BOM) when it is missing
// and keeping the encoding of one that exists. The file is replaced crash-safely and is on
// disk when the call returns; it is read in the writer's turn (UpdateFileContents), so writers
// at once never lose each other's values. False, with the file unchanged, when anything fails: the
// file cannot be read or replaced, SetValue refuses, the file's encoding cannot hold the
// value, the file holds bytes (broken UTF-16) that a rewrite would not reproduce, or it is
// larger than maxBytes.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value, std::uintmax_t maxBytes = NoSizeLimit);

} // namespace tesselmo::ini
