/*
 * Finds language files in one folder and answers lookups from them. The text lookups go through
 * Open, which resolves the path with LanguageFilePath and loads the file; FileState resolves it
 * the same way but only probes. Nothing except the folder's path is kept between calls.
 */
#include "lang/Languages.h"

#include "text/IniFile.h"
#include "text/TextEncoding.h"
#include "text/Utf8Path.h"

#include <optional>
#include <system_error>

namespace tesselmo {

namespace {

constexpr std::string_view Extension = ".ini";

// The name as UTF-8, or nothing when it has none: bytes that are no UTF-8 on a POSIX
// system, a lone surrogate on Windows.
std::optional<std::string> Utf8Name(const std::filesystem::path& name) {
    try {
        std::string text = Utf8FromPath(name);
        if (!text::IsValidUtf8(text))
            return std::nullopt;
        return text;
    } catch (...) {
        return std::nullopt;
    }
}

bool HasIniExtension(std::string_view name) {
    // The size test comes first, since the subtraction would wrap around for a name shorter than
    // the extension.
    return name.size() >= Extension.size() &&
           ini::NamesEqual(name.substr(name.size() - Extension.size()), Extension);
}

} // namespace

Languages::Languages(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path Languages::LanguageFilePath(std::string_view language) const {
    std::string fileName(language);
    fileName += Extension;
    std::filesystem::path exact = folder_ / PathFromUtf8(fileName);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop just ends.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        // Equal sizes make the extension start right where the language ends: "English" takes
        // "English.INI" but neither "english.ini" nor "English.old.ini".
        if (name.size() == fileName.size() && name.compare(0, language.size(), language) == 0 &&
            HasIniExtension(name)) {
            return it->path();
        }
    }
    // Nothing matched, so the path returned names no file found here; loading it gives a
    // LanguageFile that answers with nothing.
    return exact;
}

std::vector<std::string> Languages::GetLanguageList() const {
    std::vector<std::string> languages;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<std::string> name = Utf8Name(it->path().filename());
        if (!name || !HasIniExtension(*name))
            continue;
        // The extension check guarantees a dot, so rfind succeeds: "a.b.INI" gives "a.b", and
        // ".ini" alone gives an empty name.
        languages.push_back(name->substr(0, name->rfind('.')));
    }
    return languages;
}

LanguageFile Languages::Open(std::string_view language) const {
    return LanguageFile::Load(LanguageFilePath(language));
}

LanguageFile::State Languages::FileState(std::string_view language) const {
    return LanguageFile::Probe(LanguageFilePath(language));
}

std::string Languages::GetMessageText(std::string_view language, std::string_view key,
                                      std::string_view builtin) const {
    return Open(language).MessageText(key, builtin);
}

std::string Languages::GetTranslation(std::string_view language, std::string_view key) const {
    return Open(language).Translation(key);
}

std::optional<std::string> Languages::FindTranslation(std::string_view language, std::string_view key) const {
    return Open(language).FindTranslation(key);
}

} // namespace tesselmo
