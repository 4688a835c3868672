// Any bytes as an INI file: decoding gives valid UTF-8, a lookup never misbehaves and
// gives valid UTF-8 of at most the longest value.

#include "FuzzInput.h"
#include "platform/IniFile.h"
#include "platform/TextEncoding.h"

#include <cstdlib>

namespace {

std::size_t CountChars(std::string_view utf8) {
    std::size_t chars = 0;
    for (const char c : utf8)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto f = tesselmo::fuzz::Fields(data, size, 3);
    const auto decoded = tesselmo::text::Decode(f[2]);
    if (!tesselmo::text::IsValidUtf8(decoded.utf8))
        std::abort();
    // Decoding what we encode gives the same text back.
    const auto again = tesselmo::text::Decode(tesselmo::text::Encode(decoded.utf8, decoded.encoding));
    if (decoded.encoding != tesselmo::text::Encoding::Windows1252 && again.utf8 != decoded.utf8)
        std::abort();

    const auto value = tesselmo::ini::FindValue(decoded.utf8, f[0], f[1]);
    if (value && (!tesselmo::text::IsValidUtf8(*value) || CountChars(*value) > tesselmo::ini::MaxValueChars))
        std::abort();
    return 0;
}
