#include "text/TextEncoding.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tesselmo::text {

namespace {

// Windows-1252 0x80..0x9F; its five undefined bytes are C1 controls, as on Windows, to round-trip.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80)
        return 1;
    std::size_t length;
    char32_t min;
    char32_t cp;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

char32_t DecodeUtf8At(std::string_view text, std::size_t i, std::size_t length) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (length == 1)
        return b0;
    char32_t cp = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

// The longest start of utf8 whose characters cost at most budget together, cost(length)
// giving what a character costs by the length of its sequence (0 for a broken byte).
template <typename Cost> std::string_view CutWithin(std::string_view utf8, std::size_t budget, Cost cost) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t length = Utf8SequenceLength(utf8, i);
        const std::size_t needed = cost(length);
        if (needed > budget)
            break;
        budget -= needed;
        i += length == 0 ? 1 : length;
    }
    return utf8.substr(0, i);
}

std::string DecodeUtf16(std::string_view bytes, bool littleEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(littleEndian ? (a | (b << 8)) : ((a << 8) | b));
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        const char16_t c = unitAt(u * 2);
        if (c >= 0xD800 && c <= 0xDBFF && u + 1 < units) {
            const char16_t low = unitAt((u + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00));
                ++u;
                continue;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            AppendUtf8(out, 0xFFFD);
        else
            AppendUtf8(out, c);
    }
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, 0xFFFD);
    return out;
}

void AppendUtf16(std::string& out, char16_t unit, bool littleEndian) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>(unit >> 8);
    if (littleEndian) {
        out += lo;
        out += hi;
    } else {
        out += hi;
        out += lo;
    }
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

Decoded Decode(std::string_view bytes) {
    Decoded result;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        result.encoding = Encoding::Utf8Bom;
        bytes.remove_prefix(3);
        if (IsValidUtf8(bytes)) {
            result.utf8.assign(bytes);
            return result;
        }
        // A BOM before bytes that are no UTF-8: read as without one rather than refused.
    } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        result.encoding = Encoding::Utf16LE;
        result.utf8 = DecodeUtf16(bytes.substr(2), true);
        return result;
    } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
        result.encoding = Encoding::Utf16BE;
        result.utf8 = DecodeUtf16(bytes.substr(2), false);
        return result;
    } else if (IsValidUtf8(bytes)) {
        result.encoding = Encoding::Utf8;
        result.utf8.assign(bytes);
        return result;
    }

    if (result.encoding != Encoding::Utf8Bom)
        result.encoding = Encoding::Windows1252;
    result.utf8.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            result.utf8 += c;
        else if (b < 0xA0)
            AppendUtf8(result.utf8, Cp1252High[b - 0x80]);
        else
            AppendUtf8(result.utf8, b);
    }
    return result;
}

Decoded Decode(std::string&& bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF") || !IsValidUtf8(bytes))
        return Decode(std::string_view(bytes));
    return Decoded{std::move(bytes), Encoding::Utf8};
}

std::string Encode(std::string_view utf8, Encoding encoding) {
    if (encoding == Encoding::Utf8)
        return std::string(utf8);
    if (encoding == Encoding::Utf8Bom)
        return "\xEF\xBB\xBF" + std::string(utf8);

    std::string out;
    const bool utf16 = encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
    const bool littleEndian = encoding == Encoding::Utf16LE;
    if (utf16)
        out += littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = Utf8SequenceLength(utf8, i);
        char32_t cp = 0xFFFD;
        if (length == 0)
            length = 1;
        else
            cp = DecodeUtf8At(utf8, i, length);
        i += length;
        if (utf16) {
            if (cp >= 0x10000) {
                const char32_t v = cp - 0x10000;
                AppendUtf16(out, static_cast<char16_t>(0xD800 + (v >> 10)), littleEndian);
                AppendUtf16(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)), littleEndian);
            } else {
                AppendUtf16(out, static_cast<char16_t>(cp), littleEndian);
            }
            continue;
        }
        // Windows-1252
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char byte = '?';
        for (std::size_t k = 0; k < Cp1252High.size(); ++k) {
            if (Cp1252High[k] == cp) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += byte;
    }
    return out;
}

std::string_view CutToChars(std::string_view utf8, std::size_t maxChars) {
    return CutWithin(utf8, maxChars, [](std::size_t) { return std::size_t{1}; });
}

std::string_view CutToBytes(std::string_view utf8, std::size_t maxBytes) {
    return CutWithin(utf8, maxBytes, [](std::size_t length) { return length == 0 ? 1 : length; });
}

std::string_view CutToUtf16Units(std::string_view utf8, std::size_t maxUnits) {
    // A broken byte stands for one replacement character; four bytes are a pair.
    return CutWithin(utf8, maxUnits, [](std::size_t length) { return std::size_t{length == 4 ? 2u : 1u}; });
}

} // namespace tesselmo::text
