/*
 * Maps a language name to an INI file in one folder and answers message and translation lookups
 * from it. Each lookup resolves the path with LanguageFilePath, then passes it to the INI reader
 * with a fixed section name. The methods share only folder_ and keep no file contents between
 * calls, so they can be called in any order.
 */
#include "lang/LangHelper.h"

#include "platform/IniFile.h"
#include "platform/Utf8Path.h"

#include <system_error>

namespace tesselmo {

namespace {

constexpr std::string_view Extension = ".ini";

bool HasIniExtension(std::string_view name) {
    return name.size() >= Extension.size() &&
           ini::NamesEqual(name.substr(name.size() - Extension.size()), Extension);
}

} // namespace

LangHelper::LangHelper(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path LangHelper::LanguageFilePath(std::string_view language) const {
    std::string fileName(language);
    fileName += Extension;
    std::filesystem::path exact = folder_ / PathFromUtf8(fileName);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        // Equal length, equal prefix and an INI ending together leave only the extension's letter
        // case free: for "English", "English.INI" matches, while "english.ini" and "English2.ini"
        // do not.
        if (name.size() == fileName.size() && name.compare(0, language.size(), language) == 0 &&
            HasIniExtension(name)) {
            return it->path();
        }
    }
    // The path returned here may name no file, so callers must not take it as proof that the
    // language exists.
    return exact;
}

std::vector<std::string> LangHelper::GetLanguageList() const {
    std::vector<std::string> languages;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        if (!HasIniExtension(name))
            continue;
        // The extension check guarantees a dot, and cutting at the last one keeps earlier dots:
        // "pt.BR.ini" gives "pt.BR".
        languages.push_back(name.substr(0, name.rfind('.')));
    }
    return languages;
}

std::string LangHelper::GetMessageText(std::string_view language, std::string_view key,
                                       std::string_view builtin) const {
    std::string value = ini::ReadProfileString(LanguageFilePath(language), "Messages", key, "");
    // A key present without text also yields builtin, so a message cannot be blanked.
    if (value.empty())
        return std::string(builtin);
    return value;
}

std::string LangHelper::GetTranslation(std::string_view language, std::string_view key) const {
    return FindTranslation(language, key).value_or(std::string());
}

std::optional<std::string> LangHelper::FindTranslation(std::string_view language,
                                                       std::string_view key) const {
    return ini::FindProfileString(LanguageFilePath(language), "Translations", key);
}

} // namespace tesselmo
