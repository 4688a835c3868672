#pragma once

#include <string>
#include <string_view>

namespace tesselmo::text {

// How a text file was stored, so that a file we rewrite keeps its encoding.
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

struct Decoded {
    std::string utf8;
    Encoding encoding = Encoding::Utf8;
};

// Any bytes decode: a BOM selects UTF-8 or UTF-16 (little or big endian); without one the
// bytes are UTF-8 when they are valid UTF-8 and Windows-1252 otherwise. Broken UTF-16
// (an odd last byte, a lone surrogate) becomes U+FFFD.
Decoded Decode(std::string_view bytes);
// The same, taking over bytes that are already UTF-8 without a BOM (the common case) as they are.
Decoded Decode(std::string&& bytes);

// The inverse of Decode for text that came from it; characters that Windows-1252 cannot
// hold are written as "?".
std::string Encode(std::string_view utf8, Encoding encoding);

bool IsValidUtf8(std::string_view bytes);

// The cuts below never cut inside a character: the start of a UTF-8 text they give ends
// where a character ends, and a byte that is not part of a valid sequence counts as one
// character of its own.

// The first maxChars characters of a UTF-8 text.
std::string_view CutToChars(std::string_view utf8, std::size_t maxChars);

// The longest start of a UTF-8 text of at most maxBytes bytes.
std::string_view CutToBytes(std::string_view utf8, std::size_t maxBytes);

// The longest start of a UTF-8 text that takes at most maxUnits UTF-16 code units: a
// character beyond the BMP (two units, a surrogate pair) that does not fit whole is left
// out whole.
std::string_view CutToUtf16Units(std::string_view utf8, std::size_t maxUnits);

} // namespace tesselmo::text
