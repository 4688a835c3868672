// Any bytes as an INI file: decoding gives valid UTF-8, a lookup never misbehaves and
// gives valid UTF-8 of at most the longest value, without a NUL.

#include "FuzzInput.h"
#include "text/IniFile.h"
#include "text/TextEncoding.h"

#include <cstdlib>

namespace {

// UTF-16 code units of valid UTF-8: one per character, two for one of four bytes.
std::size_t CountUtf16Units(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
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
    if (value &&
        (!tesselmo::text::IsValidUtf8(*value) || CountUtf16Units(*value) > tesselmo::ini::MaxValueUnits ||
         value->find('\0') != std::string::npos))
        std::abort();
    return 0;
}
