#include "lang/LanguageFile.h"

#include "platform/IniFile.h"
#include "platform/TextEncoding.h"

#include <fstream>
#include <system_error>

namespace tesselmo {

namespace fs = std::filesystem;

LanguageFile::State LanguageFile::Probe(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return State::Absent;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return State::Absent;
    return size > MaxLanguageFileBytes ? State::TooLarge : State::Read;
}

LanguageFile LanguageFile::Load(const fs::path& file) {
    LanguageFile result;
    result.state_ = Probe(file);
    if (result.state_ != State::Read)
        return result;

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.state_ = State::Absent;
        return result;
    }
    // Read no more than the limit allows, even if the file grew since its size was taken.
    std::string bytes;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > MaxLanguageFileBytes) {
            result.state_ = State::TooLarge;
            return result;
        }
    }
    if (in.bad()) {
        result.state_ = State::Absent;
        return result;
    }
    return FromBytes(std::move(bytes));
}

LanguageFile LanguageFile::FromBytes(std::string bytes) {
    LanguageFile result;
    if (bytes.size() > MaxLanguageFileBytes) {
        result.state_ = State::TooLarge;
        return result;
    }
    result.state_ = State::Read;
    // Text that is already UTF-8 without a BOM, the common case, is used as it is.
    if (text::IsValidUtf8(bytes) && !bytes.starts_with("\xEF\xBB\xBF"))
        result.text_ = std::move(bytes);
    else
        result.text_ = text::Decode(bytes).utf8;
    return result;
}

std::optional<std::pair<std::size_t, std::size_t>> LanguageFile::SectionSpan(std::string_view section) const {
    for (const auto& [name, span] : sections_) {
        if (ini::NamesEqual(name, section))
            return span;
    }
    // Section headers are found as the reader finds them: a line whose first character
    // other than a blank is "[" and that parses as a header.
    const std::string_view text = text_;
    std::optional<std::pair<std::size_t, std::size_t>> span;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        std::size_t first = begin;
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        if (first < end && text[first] == '[') {
            const ini::ParsedLine parsed = ini::ParseLine(text, ini::Line{begin, end, 0});
            if (parsed.kind == ini::ParsedLine::Kind::Section) {
                if (span) {
                    span->second = begin;
                    break;
                }
                if (ini::NamesEqual(text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin),
                                    section))
                    span.emplace(begin, text.size());
            }
        }
        begin = end + 1;
    }
    sections_.emplace_back(std::string(section), span);
    return span;
}

std::optional<std::string> LanguageFile::Find(std::string_view section, std::string_view key) const {
    if (state_ != State::Read)
        return std::nullopt;
    // The reader trims the names it is asked for, and a blank name finds nothing there.
    section = ini::TrimName(section);
    if (section.empty())
        return std::nullopt;
    const auto span = SectionSpan(section);
    if (!span)
        return std::nullopt;
    // The section alone, header first, reads as the whole file would for this section.
    return ini::FindValue(std::string_view(text_).substr(span->first, span->second - span->first), section,
                          key);
}

std::string LanguageFile::MessageText(std::string_view key, std::string_view builtin) const {
    std::optional<std::string> value = Find("Messages", key);
    if (!value || value->empty())
        return std::string(builtin);
    return std::move(*value);
}

std::string LanguageFile::Translation(std::string_view key) const {
    return Find("Translations", key).value_or(std::string());
}

std::optional<std::string> LanguageFile::FindTranslation(std::string_view key) const {
    return Find("Translations", key);
}

} // namespace tesselmo
