/*
 * Converts text to a signed 32-bit number in one pass from left to right: blanks, a sign, a
 * hexadecimal marker, then digits up to the very end. TryStrToInt does all the parsing and reports
 * failure as an empty optional, while StrToInt wraps it and throws instead. The failure wording is
 * a separate function, so a caller that doesn't throw can show the same message as the exception.
 */
#include "naming/IntConversion.h"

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

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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
    // Text that is empty, all blanks or only a sign ends here, which also keeps the read of
    // text[i] below in bounds.
    if (i >= text.size())
        return std::nullopt;

    bool hex = false;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hex = true;
        ++i;
    } else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A marker without digits, such as "$" or "0x", is no number. A lone "0" never gets here as
    // hexadecimal, because the marker test needs a following x.
    if (i >= text.size())
        return std::nullopt;

    // Accumulate in 64 bits and stop as soon as the value leaves the range, so that a
    // long run of digits cannot overflow the accumulator.
    std::uint64_t value = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(d);
            if (value > 0xFFFFFFFFull)
                return std::nullopt;
        }
        // The 32 bits are a two's-complement value; negation wraps the same way.
        std::uint32_t bits = static_cast<std::uint32_t>(value);
        // "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 1.
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    // The negative range reaches one further: "-2147483648" converts, "2147483648" does not.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negated in 64 bits, since 2147483648 has no positive 32-bit form.
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(signedValue);
}

std::int32_t StrToInt(std::string_view text) {
    if (auto value = TryStrToInt(text))
        return *value;
    throw ConversionError(text);
}

} // namespace tesselmo
