/*
 * Turns the texts of a prefix, a postfix, a count and a starting number into a list of numbered
 * names, or into the reason why there is none. BuildNameList runs its checks in a fixed order:
 * empty texts, conversion, number of names, last number, total size. Only when all have passed
 * does it build names. The size check relies on NumberTextLength agreeing with what NumberText
 * later writes, so a change to the padding rule has to be made in both.
 */
#include "naming/NameList.h"

#include "lang/Messages.h"
#include "naming/IntConversion.h"

#include <charconv>

namespace tesselmo {

bool NumberBoxTakes(char32_t typed) {
    return typed == 8 || (typed >= U'0' && typed <= U'9');
}

std::string NameListResult::Text() const {
    std::size_t size = 0;
    for (const auto& name : names)
        size += name.size() + 1;
    std::string text;
    text.reserve(size);
    for (const auto& name : names) {
        text += name;
        text += '\n';
    }
    return text;
}

// Returns a view into the caller's text, which must outlive it. The casts matter where char is
// signed: bytes from 0x80 up would otherwise be negative and be trimmed as if they were blanks.
// Text made only of such characters gives an empty view.
std::string_view TrimControlAndBlank(std::string_view text) {
    // Bytes of a multi-byte UTF-8 sequence are all 0x80 or above, so trimming bytes up to
    // 0x20 never cuts into a character.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

std::string NumberText(std::int32_t value, bool padZeros, std::size_t padWidth) {
    char digits[16];
    // Widened before negating, because the magnitude of -2147483648 does not fit in 32 bits.
    const std::int64_t wide = value;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)ec;
    const std::size_t digitCount = static_cast<std::size_t>(end - digits);

    std::string text;
    if (value < 0)
        text += '-';
    // The sign does not count towards the width: -5 at width 3 becomes "-005". A width above 16
    // turns padding off altogether instead of being capped.
    if (padZeros && padWidth <= 16 && digitCount < padWidth)
        text.append(padWidth - digitCount, '0');
    text.append(digits, digitCount);
    return text;
}

std::size_t NumberTextLength(std::int32_t value, bool padZeros, std::size_t padWidth) {
    std::uint64_t magnitude =
        static_cast<std::uint64_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
    // Starts at one so that 0 counts as one digit.
    std::size_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    if (padZeros && padWidth <= 16 && digits < padWidth)
        digits = padWidth;
    return digits + (value < 0 ? 1 : 0);
}

NameListResult BuildNameList(std::string_view prefix, std::string_view postfix, std::string_view countText,
                             std::string_view startText, bool padZeros) {
    NameListResult result;
    // Only a truly empty text stops here; a single blank goes on and fails the conversion instead.
    if (countText.empty()) {
        result.kind = NameListResult::Kind::Message;
        result.message = msg::NumberOfFolder;
        return result;
    }
    if (startText.empty()) {
        result.kind = NameListResult::Kind::Message;
        result.message = msg::StartingNumber;
        return result;
    }

    // Taken from the text, not the value: "10" pads to two digits and "010" to three, though both
    // ask for ten names. Blanks, a sign or a hexadecimal marker count as well.
    const std::size_t padWidth = countText.size();
    // The start text is converted first, so when both are wrong its failure is reported.
    const auto start = TryStrToInt(startText);
    if (!start) {
        result.kind = NameListResult::Kind::ConversionFailure;
        result.error = ConversionMessage(startText);
        return result;
    }
    const auto count = TryStrToInt(countText);
    if (!count) {
        result.kind = NameListResult::Kind::ConversionFailure;
        result.error = ConversionMessage(countText);
        return result;
    }

    result.kind = NameListResult::Kind::Names;
    // A count of zero or less is a success with no names.
    if (*count <= 0)
        return result;

    if (*count > MaxPreviewNames) {
        result.kind = NameListResult::Kind::Refused;
        result.message = msg::TooManyFolders;
        return result;
    }
    // The last number must still be a 32-bit value: refuse rather than wrap to negatives.
    if (static_cast<std::int64_t>(*start) + *count - 1 > INT32_MAX) {
        // Start 2147483647 with count 1 still passes; count 2 is refused.
        result.kind = NameListResult::Kind::Refused;
        result.message = msg::NumberOverflow;
        return result;
    }

    const std::string_view head = TrimControlAndBlank(prefix);
    const std::string_view tail = TrimControlAndBlank(postfix);
    // The whole text is measured before anything is built, so a refusal costs nothing.
    const std::size_t fixedBytes = head.size() + tail.size() + 1;
    std::size_t textBytes = 0;
    // Stops once the limit is passed. The sum *start + i cannot overflow, as the last number was
    // checked above.
    for (std::int32_t i = 0; i < *count && textBytes <= MaxPreviewBytes; ++i)
        textBytes += fixedBytes + NumberTextLength(*start + i, padZeros, padWidth);
    if (textBytes > MaxPreviewBytes) {
        result.kind = NameListResult::Kind::Refused;
        result.message = msg::PreviewTooLarge;
        return result;
    }
    result.names.reserve(static_cast<std::size_t>(*count));
    for (std::int32_t i = 0; i < *count; ++i) {
        std::string name;
        name.reserve(head.size() + tail.size() + 12);
        name += head;
        name += NumberText(*start + i, padZeros, padWidth);
        name += tail;
        result.names.push_back(std::move(name));
    }
    return result;
}

} // namespace tesselmo
