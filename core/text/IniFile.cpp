#include "text/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "text/AsciiCase.h"
#include "text/TextEncoding.h"
#include "text/TextLines.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tesselmo::ini {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void TrimSpan(std::string_view text, std::size_t& begin, std::size_t& end) {
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
}

// What a line holds. Names and values are given as offsets into the whole text, with
// blanks and tabs around them dropped; a value keeps its enclosing quotes here. As in the
// profile service, there are no comments: ";x=1" is the key ";x". A header's name runs to
// the line's last "]", so "[a]b]" is the section "a]b".
struct ParsedLine {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    std::size_t nameBegin = 0, nameEnd = 0;
    std::size_t valueBegin = 0, valueEnd = 0;
};

ParsedLine ParseLine(std::string_view text, const Line& line) {
    ParsedLine parsed;
    std::size_t begin = line.begin;
    std::size_t end = line.end;
    TrimSpan(text, begin, end);
    if (begin == end)
        return parsed;
    if (text[begin] == '[') {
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

// As a caller of the service receives it: ended at a NUL and cut to its buffer.
std::string AsReturned(std::string_view value) {
    return std::string(text::CutToUtf16Units(value.substr(0, value.find('\0')), MaxValueUnits));
}

// What a read gives back when the key is missing: the default up to a NUL, without the
// blanks at its end (but for its first character), cut to MaxValueUnits, as the service
// gives it.
std::string ProfileDefault(std::string_view defaultValue) {
    std::string_view value = defaultValue.substr(0, defaultValue.find('\0'));
    // The service keeps the first character, blank or not.
    while (value.size() > 1 && value.back() == ' ')
        value.remove_suffix(1);
    return AsReturned(value);
}

// A raw value as stored, without a matching pair of enclosing quotes (" or ').
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view NameOf(std::string_view text, const ParsedLine& parsed) {
    return text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin);
}

// Whether a line's first character other than a blank is "[": only such a line can be a header.
bool MayBeHeader(std::string_view text, const Line& line) {
    std::size_t first = line.begin;
    while (first < line.end && IsBlank(text[first]))
        ++first;
    return first < line.end && text[first] == '[';
}

// Where a key stands in a decoded text, found in one walk over its lines. Only the first
// section of a name counts, and in it only the first key of a name. Names are trimmed
// (TrimName) before they are looked up; an empty section name finds nothing, "[]" included.
// Without a key the walk runs to the end of the section.
struct Location {
    std::optional<Line> header;  // the section's header line
    std::optional<Line> key;     // the key's line; when it is found the walk ends there
    std::optional<Line> lastKey; // the section's last key line of any name, if the key is missing
    std::size_t sectionEnd = 0;  // where the section ends (the next header or the text's end),
                                 // if the key is missing
};

Location Locate(std::string_view text, std::string_view section, std::optional<std::string_view> key) {
    section = TrimName(section);
    if (key)
        key = TrimName(*key);
    Location location;
    location.sectionEnd = text.size();
    if (section.empty())
        return location;
    ForEachLine(text, [&](std::size_t begin, std::size_t end, std::size_t breakLength) {
        const Line line{begin, end, breakLength};
        if (!location.header && !MayBeHeader(text, line))
            return true;
        const ParsedLine parsed = ParseLine(text, line);
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (location.header) {
                location.sectionEnd = begin;
                return false;
            }
            if (NamesEqual(NameOf(text, parsed), section))
                location.header = line;
        } else if (location.header && parsed.kind == ParsedLine::Kind::Key) {
            if (key && NamesEqual(NameOf(text, parsed), *key)) {
                location.key = line;
                return false;
            }
            location.lastKey = line;
        }
        return true;
    });
    return location;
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

bool NamesEqual(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

std::string_view TrimName(std::string_view name) {
    std::size_t begin = 0;
    std::size_t end = name.size();
    TrimSpan(name, begin, end);
    return name.substr(begin, end - begin);
}

std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key) {
    const Location location = Locate(text, section, key);
    if (!location.key)
        return std::nullopt;
    const ParsedLine parsed = ParseLine(text, *location.key);
    return AsReturned(Unquote(text.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin)));
}

Document Document::Load(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::string bytes;
    const std::error_code error = ReadFileBytes(file, bytes, maxBytes);
    if (!error)
        return FromBytes(std::move(bytes), maxBytes);
    if (error == std::errc::no_such_file_or_directory)
        return Document(State::Missing);
    return Document(error == std::errc::file_too_large ? State::TooLarge : State::Unreadable);
}

Document Document::FromBytes(std::string bytes, std::uintmax_t maxBytes) {
    if (bytes.size() > maxBytes)
        return Document(State::TooLarge);
    Document document(State::Read);
    document.text_ = text::Decode(std::move(bytes)).utf8;
    return document;
}

std::optional<std::string_view> Document::Section(std::string_view section) const {
    const auto found = std::find_if(sections_.begin(), sections_.end(),
                                    [&](const auto& entry) { return NamesEqual(entry.first, section); });
    if (found == sections_.end()) {
        const Location location = Locate(text_, section, std::nullopt);
        std::optional<std::pair<std::size_t, std::size_t>> span;
        if (location.header)
            span.emplace(location.header->begin, location.sectionEnd);
        sections_.emplace_back(std::string(section), span);
        return Section(section);
    }
    if (!found->second)
        return std::nullopt;
    return std::string_view(text_).substr(found->second->first, found->second->second - found->second->first);
}

std::optional<std::string> Document::Find(std::string_view section, std::string_view key) const {
    section = TrimName(section);
    if (state_ != State::Read || section.empty())
        return std::nullopt;
    // The section alone, header first, reads as the whole text would for this section.
    const std::optional<std::string_view> text = Section(section);
    return text ? FindValue(*text, section, key) : std::nullopt;
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue, const ReadPolicy& policy) {
    const Document document = Document::Load(file, policy.maxBytes);
    const Document::State state = document.GetState();
    if (state == Document::State::Read) {
        if (std::optional<std::string> value = FindValue(document.Text(), section, key))
            return *std::move(value);
    } else if (state != Document::State::Missing && policy.whenUnreadable == WhenUnreadable::GiveEmpty) {
        return {};
    }
    return ProfileDefault(defaultValue);
}

namespace {

#ifdef _WIN32
constexpr std::string_view NativeLineBreak = "\r\n";
#else
constexpr std::string_view NativeLineBreak = "\n";
#endif

bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string StoredForm(std::string_view value) {
    const bool blankAtEnd = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    if (blankAtEnd || Unquote(value).size() != value.size())
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

} // namespace

std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value) {
    section = TrimName(section);
    key = TrimName(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || section.empty() ||
        key.find('=') != std::string_view::npos || key.empty() || key.front() == '[')
        return std::nullopt;

    const Location location = Locate(text, section, key);
    const std::string stored = StoredForm(value);
    std::string result(text);

    if (location.key) {
        const ParsedLine parsed = ParseLine(text, *location.key);
        result.replace(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin, stored);
        return result;
    }

    std::string lineBreak(NativeLineBreak);
    if (const std::size_t first = text.find_first_of("\r\n"); first != std::string_view::npos)
        lineBreak = text.substr(first, text.substr(first, 2) == "\r\n" ? 2 : 1);
    const std::string entry = std::string(key) + "=" + stored;

    if (location.header) {
        // After the section's last key, so blank lines and comments that close it stay after it.
        const Line& line = location.lastKey ? *location.lastKey : *location.header;
        if (line.breakLength == 0) // the text's last line, without a break of its own
            result.insert(line.end, lineBreak + entry);
        else
            result.insert(line.end + line.breakLength, entry + lineBreak);
        return result;
    }

    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        result += lineBreak;
    result += "[" + std::string(section) + "]" + lineBreak + entry + lineBreak;
    return result;
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value, std::uintmax_t maxBytes) {
    // Names or a value that no text could store are refused before the file is touched.
    if (!SetValue("", section, key, value))
        return false;
    return UpdateFileContents(file, [&](std::string& newBytes) {
        std::string bytes;
        text::Decoded decoded;
        const std::error_code read = ReadFileBytes(file, bytes, maxBytes);
        const bool exists = read != std::errc::no_such_file_or_directory;
        if (exists) {
            if (read)
                return UpdateVerdict::Refuse;
            decoded = text::Decode(bytes);
            if (text::Encode(decoded.utf8, decoded.encoding) != bytes)
                return UpdateVerdict::Refuse;
        }
        const std::optional<std::string> updated = SetValue(decoded.utf8, section, key, value);
        if (!updated)
            return UpdateVerdict::Refuse;
        newBytes = text::Encode(*updated, decoded.encoding);
        if (text::Decode(newBytes).utf8 != *updated)
            return UpdateVerdict::Refuse;
        return exists && newBytes == bytes ? UpdateVerdict::Unchanged : UpdateVerdict::Replace;
    });
}

} // namespace tesselmo::ini
