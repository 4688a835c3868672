/*
 * Looks up and sets single values in INI text, and does the same on files. ParseLine decides what
 * one line is and hands back offsets into the whole text, so an edit can replace just a value and
 * leave the other bytes alone. Reading goes from ReadFileBytes through decoding to FindValue, with
 * ProfileDefault supplying the answer when nothing is found. Writing reads and decodes the file,
 * lets SetValue build the new text with the help of SplitLines and Locate, then encodes it and
 * replaces the file. FindValue and Locate must keep the same matching rules, or a value written
 * would not be the one read back. Nothing is cached between calls.
 */
#include "platform/IniFile.h"

#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/TextEncoding.h"
#include "platform/TextLines.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h names its own profile function so, which would rename ours.
#undef WriteProfileString
#endif

namespace tesselmo::ini {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Moves both ends inward and never past each other, so a span of blanks ends up empty with begin
// == end. The offsets stay relative to the whole text.
void TrimSpan(std::string_view text, std::size_t& begin, std::size_t& end) {
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
}

} // namespace

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    ForEachLine(text, [&](std::size_t begin, std::size_t end, std::size_t breakLength) {
        lines.push_back({begin, end, breakLength});
        return true;
    });
    return lines;
}

// Lines that are neither a header nor a key come back as the default ParsedLine. There is no
// comment syntax here: "; a=b" is a key named "; a". For "  k = v " at offset 0 the name is the
// range 2 to 3 and the value 6 to 7.
ParsedLine ParseLine(std::string_view text, const Line& line) {
    ParsedLine parsed;
    std::size_t begin = line.begin;
    std::size_t end = line.end;
    TrimSpan(text, begin, end);
    if (begin == end)
        return parsed;
    if (text[begin] == '[') {
        // The last "]" closes the header and whatever follows it is ignored, so "[a]b] x" names
        // "a]b". A "[" without any "]" makes the line neither header nor key, even if it holds
        // "=".
        const std::size_t found = text.substr(begin + 1, end - begin - 1).rfind(']');
        if (found == std::string_view::npos)
            return parsed;
        const std::size_t close = begin + 1 + found;
        parsed.kind = ParsedLine::Kind::Section;
        parsed.nameBegin = begin + 1;
        parsed.nameEnd = close;
        TrimSpan(text, parsed.nameBegin, parsed.nameEnd);
        return parsed;
    }
    // Cutting the text at end, not at begin, bounds the search while keeping the result an offset
    // into the whole text. The first "=" splits the line, so later ones belong to the value.
    const std::size_t equals = text.substr(0, end).find('=', begin);
    if (equals == std::string_view::npos)
        return parsed;
    parsed.kind = ParsedLine::Kind::Key;
    parsed.nameBegin = begin;
    parsed.nameEnd = equals;
    TrimSpan(text, parsed.nameBegin, parsed.nameEnd);
    parsed.valueBegin = equals + 1;
    parsed.valueEnd = end;
    TrimSpan(text, parsed.valueBegin, parsed.valueEnd);
    return parsed;
}

bool NamesEqual(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

std::string_view TrimName(std::string_view name) {
    std::size_t begin = 0;
    std::size_t end = name.size();
    TrimSpan(name, begin, end);
    return name.substr(begin, end - begin);
}

namespace {

// A value as a caller of the service receives it: its text ends at a NUL, and it fits
// the caller's buffer.
std::string AsReturned(std::string_view value) {
    return std::string(text::CutToUtf16Units(value.substr(0, value.find('\0')), MaxValueUnits));
}

} // namespace

// Only spaces are dropped from the end, not tabs, and quotes stay: "ab  " gives "ab", while three
// spaces give one.
std::string ProfileDefault(std::string_view defaultValue) {
    std::string_view value = defaultValue.substr(0, defaultValue.find('\0'));
    // The service keeps the first character, blank or not.
    while (value.size() > 1 && value.back() == ' ')
        value.remove_suffix(1);
    return AsReturned(value);
}

// Takes off one matching pair at most. A lone quote is too short to be a pair and stays; two
// quotes give an empty value.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The lines must come from SplitLines on this same text. The first section of the name and the
// first matching key in it win, as in FindValue. The scan goes on after the key is found, so that
// lastLineOfSection covers blank and unrecognised lines up to the next header.
Location Locate(std::string_view text, const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
    section = TrimName(section);
    key = TrimName(key);
    Location location;
    if (section.empty()) // no header names it; see FindValue
        return location;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = ParseLine(text, lines[i]);
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (location.sectionLine)
                break; // the section we were in has ended
            if (NamesEqual(text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin), section)) {
                location.sectionLine = i;
                location.lastLineOfSection = i;
            }
            continue;
        }
        if (!location.sectionLine)
            continue;
        location.lastLineOfSection = i;
        if (parsed.kind == ParsedLine::Kind::Key && !location.keyLine &&
            NamesEqual(text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin), key)) {
            location.keyLine = i;
        }
    }
    return location;
}

std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key) {
    // One pass without building the list of lines: language files are read at every
    // lookup, and a large one must not cost a vector of all its lines each time.
    section = TrimName(section);
    key = TrimName(key);
    // An empty section name finds nothing, "[]" included: the service takes it for the
    // keys above the first header, which belong to no section here.
    if (section.empty())
        return std::nullopt;
    bool inSection = false;
    std::optional<std::string> found;
    ForEachLine(text, [&](std::size_t begin, std::size_t end, std::size_t) {
        std::size_t first = begin;
        while (first < end && IsBlank(text[first]))
            ++first;
        // Outside the section only a section header matters.
        if (!inSection && (first == end || text[first] != '['))
            return true;
        const ParsedLine parsed = ParseLine(text, Line{begin, end, 0});
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (inSection)
                return false; // only the first section of the name counts
            inSection = NamesEqual(text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin), section);
        } else if (inSection && parsed.kind == ParsedLine::Kind::Key &&
                   NamesEqual(text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin), key)) {
            // Blanks around the value were trimmed before the quotes come off, so those inside the
            // quotes survive. Returning false stops at the first matching key; later duplicates
            // are not looked at.
            found = AsReturned(Unquote(text.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin)));
            return false;
        }
        return true;
    });
    return found;
}

std::error_code ReadFileBytes(const std::filesystem::path& file, std::string& bytes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // Tested before ec, which may be set for a missing file too: WriteProfileString relies on this
    // exact error to tell a new file from an unreadable one.
    if (status.type() == std::filesystem::file_type::not_found)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec)
        return ec;
    if (status.type() == std::filesystem::file_type::directory)
        return std::make_error_code(std::errc::is_a_directory);
    if (status.type() != std::filesystem::file_type::regular)
        return std::make_error_code(std::errc::invalid_argument);
#ifdef _WIN32
    // Shared for deleting too, so that a writer may replace the file while it is read; a
    // writer that has just put its new file in place holds it unshared for a moment.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    // Only a sharing violation is waited out, in at most 400 steps of 5 ms; another error ends the
    // loop at once and is reported below.
    for (int waited = 0;
         handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION && waited < 2000;
         waited += 5) {
        Sleep(5);
        handle = CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE)
        return std::error_code(static_cast<int>(GetLastError()), std::system_category());
    bytes.clear();
    char buffer[1 << 16];
    DWORD got = 0;
    bool ok = true;
    // A successful read of zero bytes is the end of the file; ok turns false only on a failed
    // read.
    while ((ok = ReadFile(handle, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(handle);
    return ok ? std::error_code() : std::make_error_code(std::errc::io_error);
#else
    // Opening a stream need not set errno, so a value left from earlier must not be taken for the
    // cause.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return errno ? std::error_code(errno, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
    bytes.clear();
    char buffer[1 << 16];
    // The last, short read fails but still delivers bytes, which gcount tells. A file of 70000
    // bytes comes as 65536 and then 4464. Since that failure is normal, only bad() counts as an
    // error afterwards.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    return in.bad() ? std::make_error_code(std::errc::io_error) : std::error_code();
#endif
}

// A file that cannot be read gives the same answer as a missing key, so ReadProfileString falls
// back to the default for both.
std::optional<std::string> FindProfileString(const std::filesystem::path& file, std::string_view section,
                                             std::string_view key) {
    std::string bytes;
    if (ReadFileBytes(file, bytes))
        return std::nullopt;
    // Text that is already UTF-8 without a BOM, the common case, is searched in place.
    if (text::IsValidUtf8(bytes) && !bytes.starts_with("\xEF\xBB\xBF"))
        return FindValue(bytes, section, key);
    return FindValue(text::Decode(bytes).utf8, section, key);
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue) {
    // A key present with an empty value counts as found and gives an empty string, not the
    // default.
    if (std::optional<std::string> value = FindProfileString(file, section, key))
        return *std::move(value);
    return ProfileDefault(defaultValue);
}

namespace {

#ifdef _WIN32
constexpr std::string_view NativeLineBreak = "\r\n";
#else
constexpr std::string_view NativeLineBreak = "\n";
#endif

bool HasLineBreak(std::string_view text) {
    // The length is given because the literal holds a NUL, where a plain string_view would end. A
    // NUL is refused since AsReturned would cut the value there.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Adds quotes where reading would otherwise lose something: outer blanks would be trimmed, and a
// value already in quotes would lose them. Thus "a" with its quotes is stored with two pairs, of
// which Unquote removes one.
std::string StoredForm(std::string_view value) {
    const bool blankAtEnd = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    if (blankAtEnd || Unquote(value).size() != value.size())
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

} // namespace

std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value) {
    // Names are looked up trimmed, so they are written trimmed. A "]" in a section name is
    // safe, since a header runs to its last "]"; a key starting with "[" would read as a
    // header.
    section = TrimName(section);
    key = TrimName(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || section.empty() ||
        key.find('=') != std::string_view::npos || key.empty() || key.front() == '[')
        return std::nullopt;

    const std::vector<Line> lines = SplitLines(text);
    const Location location = Locate(text, lines, section, key);
    const std::string stored = StoredForm(value);
    std::string result(text);

    if (location.keyLine) {
        const ParsedLine parsed = ParseLine(text, lines[*location.keyLine]);
        // Only the trimmed value range is replaced, so "k = old" becomes "k = new" with its
        // spacing kept. An empty value has an empty range just after the "=", which makes this an
        // insertion.
        result.replace(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin, stored);
        return result;
    }

    // New lines take the first line break found in the text, and the native one only if it has
    // none.
    std::string_view lineBreak = NativeLineBreak;
    for (const Line& line : lines) {
        if (line.breakLength > 0) {
            lineBreak = text.substr(line.end, line.breakLength);
            break;
        }
    }
    const std::string entry = std::string(key) + "=" + stored;

    if (location.sectionLine) {
        std::size_t after = *location.sectionLine;
        // The entry goes below the section's last key, or below the header if it has none. With
        // "[a]", "x=1", an empty line and "[b]", it lands after "x=1" and the empty line still
        // separates the sections.
        for (std::size_t i = location.lastLineOfSection; i > *location.sectionLine; --i) {
            if (ParseLine(text, lines[i]).kind == ParsedLine::Kind::Key) {
                after = i;
                break;
            }
        }
        const Line& line = lines[after];
        if (line.breakLength == 0) // the file's last line, without a break of its own
            result.insert(line.end, std::string(lineBreak) + entry);
        else
            result.insert(line.end + line.breakLength, entry + std::string(lineBreak));
        return result;
    }

    // An unfinished last line needs a break first, or the new header would be glued to it.
    if (!lines.empty() && lines.back().breakLength == 0)
        result += lineBreak;
    result += "[" + std::string(section) + "]" + std::string(lineBreak) + entry + std::string(lineBreak);
    return result;
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::string bytes;
    text::Decoded decoded;
    const std::error_code read = ReadFileBytes(file, bytes);
    // Every other read error counts as an existing file, so the write is refused below instead of
    // putting a nearly empty file in its place.
    const bool exists = read != std::errc::no_such_file_or_directory;
    if (exists) {
        if (read)
            return false;
        decoded = text::Decode(bytes);
        // If decoding and encoding do not reproduce the file exactly, saving would change bytes
        // outside the edited value, so nothing is written.
        if (text::Encode(decoded.utf8, decoded.encoding) != bytes)
            return false;
    }
    const std::optional<std::string> updated = SetValue(decoded.utf8, section, key, value);
    if (!updated)
        return false;
    const std::string newBytes = text::Encode(*updated, decoded.encoding);
    // Refuses text the file's encoding cannot hold, before the file is touched.
    if (text::Decode(newBytes).utf8 != *updated)
        return false;
    if (exists && newBytes == bytes) {
        RemoveReplacementLeftover(file);
        return true;
    }
    return ReplaceFileContents(file, newBytes);
}

} // namespace tesselmo::ini
