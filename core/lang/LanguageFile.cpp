/*
 * Wraps a parsed INI document and answers lookups by section and key from it. Load and FromBytes
 * both build the document under the same size limit, while Probe judges a path without building
 * one. The message and translation lookups all go through Find and differ in how they treat a
 * missing or empty value.
 */
#include "lang/LanguageFile.h"

#include <system_error>
#include <utility>

namespace tesselmo {

namespace fs = std::filesystem;

LanguageFile::State LanguageFile::Probe(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return State::Absent;
    // The file can vanish after the check above. On failure file_size returns the largest
    // uintmax_t, so without the test of ec it would be reported as TooLarge.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return State::Absent;
    // The limit is inclusive: a file of exactly MaxLanguageFileBytes still counts as Read.
    return size > MaxLanguageFileBytes ? State::TooLarge : State::Read;
}

LanguageFile LanguageFile::Load(const fs::path& file) {
    return LanguageFile(ini::Document::Load(file, MaxLanguageFileBytes));
}

LanguageFile LanguageFile::FromBytes(std::string bytes) {
    return LanguageFile(ini::Document::FromBytes(std::move(bytes), MaxLanguageFileBytes));
}

LanguageFile::State LanguageFile::GetState() const {
    switch (document_.GetState()) {
    case ini::Document::State::Read:
        return State::Read;
    case ini::Document::State::TooLarge:
        return State::TooLarge;
    default:
        return State::Absent;
    }
}

std::optional<std::string> LanguageFile::Find(std::string_view section, std::string_view key) const {
    return document_.Find(section, key);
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
