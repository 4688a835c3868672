// Any bytes as a language file: every lookup on the file read once gives exactly what the
// INI reader gives from the whole decoded text, for the section asked twice in a row and for
// a second section after it.

#include "FuzzInput.h"
#include "lang/LanguageFile.h"
#include "text/IniFile.h"
#include "text/TextEncoding.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto f = tesselmo::fuzz::Fields(data, size, 4);
    const auto file = tesselmo::LanguageFile::FromBytes(f[3]);
    const std::string decoded = tesselmo::text::Decode(f[3]).utf8;
    const std::string& section = f[0];
    for (const std::string* key : {&f[1], &f[2]}) {
        if (file.Find(section, *key) != tesselmo::ini::FindValue(decoded, section, *key))
            std::abort();
    }
    for (const char* other : {"Messages", "Translations"}) {
        if (file.Find(other, f[1]) != tesselmo::ini::FindValue(decoded, other, f[1]))
            std::abort();
    }
    return 0;
}
