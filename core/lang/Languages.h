#pragma once

#include "lang/LanguageFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesselmo {

// Lookups in the language files, which lie in one folder (beside the executable in the
// program; anywhere in tests). A language is a file's name without its extension. Every
// lookup reads the file anew, so an edited file takes effect at the next lookup; a missing
// file, section or key is never an error. Work that makes many lookups at once (translating
// a window) opens the file once and asks the LanguageFile. A file above
// MaxLanguageFileBytes is never read: its lookups give the built-in texts.
class Languages {
public:
    explicit Languages(std::filesystem::path folder);

    // The folder, the language name unchanged and ".ini". Where the file system tells
    // letter case apart and no such file exists, an entry whose extension differs only in
    // case (ENGLISH.INI) is taken instead, so every language the list offers can be read.
    std::filesystem::path LanguageFilePath(std::string_view language) const;

    // Every entry of the folder named "*.ini" (extension in any case), folders included,
    // in the order the folder lists them, each name up to its last dot. A name that is not
    // valid UTF-8 cannot be shown as it is, nor found again from what is shown, so it is
    // left out.
    std::vector<std::string> GetLanguageList() const;

    // The language's file, read once.
    LanguageFile Open(std::string_view language) const;

    // What opening the language's file would give, from its size alone.
    LanguageFile::State FileState(std::string_view language) const;

    // The value of key in section "Messages", or builtin when the value is missing or empty.
    std::string GetMessageText(std::string_view language, std::string_view key,
                               std::string_view builtin) const;

    // The value of key in section "Translations", or the empty text.
    std::string GetTranslation(std::string_view language, std::string_view key) const;

    // The value of key in section "Translations", or nothing when the file, the section or
    // the key is missing; a present key with an empty value gives the empty text.
    std::optional<std::string> FindTranslation(std::string_view language, std::string_view key) const;

private:
    std::filesystem::path folder_;
};

} // namespace tesselmo
