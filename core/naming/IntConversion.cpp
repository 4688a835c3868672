#include "naming/IntConversion.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace tesselmo {

std::string ConversionMessage(std::string_view text) {
    std::string message = "''";
    message += text;
    message += "'' is not a valid integer value";
    return message;
}

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(ConversionMessage(text)), text_(text) {}

namespace {

// The digits of text from first to its end, all of them, as a number of base within limit.
std::optional<std::uint32_t> DigitsOnly(std::string_view text, std::size_t first, int base,
                                        std::uint32_t limit) {
    // from_chars takes no sign and no blank for an unsigned type, and no "0x" in base 16.
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + first, end, value, base);
    if (error != std::errc() || stop != end || value > limit)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;

    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X' ||
        (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))) {
        const std::optional<std::uint32_t> bits =
            DigitsOnly(text, i + (text[i] == '0' ? 2 : 1), 16, UINT32_MAX);
        if (!bits)
            return std::nullopt;
        // The 32 bits are a two's-complement value; negation wraps the same way.
        return static_cast<std::int32_t>(negative ? 0u - *bits : *bits);
    }
    const std::optional<std::uint32_t> value = DigitsOnly(text, i, 10, negative ? 2147483648u : 2147483647u);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                              : static_cast<std::int64_t>(*value));
}

std::int32_t StrToInt(std::string_view text) {
    if (auto value = TryStrToInt(text))
        return *value;
    throw ConversionError(text);
}

} // namespace tesselmo
