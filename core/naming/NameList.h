#pragma once

#include "lang/Messages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesselmo {

// The most names one preview may hold. A larger count is refused rather than letting the
// list grow until memory runs out.
inline constexpr std::int32_t MaxPreviewNames = 1000000;

// The most bytes of UTF-8 text, line breaks included, that one preview may hold. Long
// prefixes make a million names far larger than the count alone suggests; such a preview
// is refused before any name is built.
inline constexpr std::size_t MaxPreviewBytes = 64u * 1024 * 1024;

// The digit rule of the two number boxes: a digit 0-9 and Backspace (8) are typed; every
// other character is refused, and the box then shows InputDigits alone in the status line.
bool NumberBoxTakes(char32_t typed);

// What a preview amounts to. Exactly one of four things happens:
//  - Message: an empty number box; the status message to write; the list is left as it is;
//  - Refused: both boxes hold text but the run cannot be built (past the largest number,
//    too many names, too much text); the status message to write; the list is emptied;
//  - ConversionFailure: error holds the conversion message; the list is emptied;
//  - Names: names replace the list's whole content (possibly with nothing).
// Once both number boxes hold text, every outcome but Names leaves an empty list, so that
// a refused preview never leaves an older list behind for Create to make.
struct NameListResult {
    enum class Kind { Message, Refused, ConversionFailure, Names };

    Kind kind = Kind::Names;
    MessageDef message;
    std::string error;
    std::vector<std::string> names;

    // The names as one text, each followed by a line break, as the list holds them.
    std::string Text() const;
};

// Drops every leading and trailing character whose code is 32 or below; anything else,
// a no-break space included, is kept.
std::string_view TrimControlAndBlank(std::string_view text);

// The running number written as a name needs it: zeros go after the sign until there are
// at least padWidth digits when padding is on and padWidth is 16 or less.
std::string NumberText(std::int32_t value, bool padZeros, std::size_t padWidth);

// The length of NumberText(value, padZeros, padWidth), without building it.
std::size_t NumberTextLength(std::int32_t value, bool padZeros, std::size_t padWidth);

// Prefix and postfix are used trimmed; the count and start texts exactly as typed. The
// pad width is the length of the count text before it is converted.
NameListResult BuildNameList(std::string_view prefix, std::string_view postfix, std::string_view countText,
                             std::string_view startText, bool padZeros);

} // namespace tesselmo
