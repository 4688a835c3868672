// The text-to-number conversion must never misbehave, and on plain decimal input it must
// agree with an independent reading of the same digits.

#include "naming/IntConversion.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

// Each input is converted by TryStrToInt and, if it has plain decimal form, also by
// std::from_chars into a wider type, and the two results must match. Input of any other form has
// no expected value here. Whenever TryStrToInt gives nothing, StrToInt must throw, carrying the
// whole input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = tesselmo::TryStrToInt(text);

    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view rest = text.substr(i);
    if (!rest.empty() && rest.front() == '+')
        rest.remove_prefix(1);
    const bool decimal = !rest.empty() && rest.find_first_not_of("-0123456789") == std::string_view::npos &&
                         rest.find('-', 1) == std::string_view::npos && rest != "-";
    // from_chars takes a minus but no plus, so the plus was cut off above; "+-5" would then pass
    // as -5 and is left out. For "  2147483648" the expected value exceeds INT32_MAX, so
    // TryStrToInt must give nothing.
    if (decimal && !(text.size() > i && text[i] == '+' && rest.front() == '-')) {
        long long expected = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), expected);
        const bool fits = ec == std::errc() && end == rest.data() + rest.size() && expected >= INT32_MIN &&
                          expected <= INT32_MAX;
        if (fits != value.has_value() || (fits && *value != expected))
            std::abort();
    }
    if (!value) {
        try {
            tesselmo::StrToInt(text);
            std::abort();
        } catch (const tesselmo::ConversionError& error) {
            if (error.Text() != text)
                std::abort();
        }
    }
    return 0;
}
