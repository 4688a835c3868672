#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tesselmo {

// Raised when a text that should hold a whole number does not. Its message names the
// whole text as the user typed it, untrimmed, between doubled apostrophes.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string ConversionMessage(std::string_view text);

// Accepts: blanks (code 32 only), an optional sign, then decimal digits within the signed
// 32-bit range, or a hexadecimal number after "$", "x", "X", "0x" or "0X" of at most
// FFFFFFFF whose 32 bits are taken as a signed value (negated after "-"); nothing after.
// Everything else yields no value.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but a text that does not convert raises ConversionError.
std::int32_t StrToInt(std::string_view text);

} // namespace tesselmo
