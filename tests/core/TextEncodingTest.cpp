#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace tesselmo {
namespace {

// "a", "é" (2 bytes), "€" (3 bytes), "𝄞" (4 bytes, a surrogate pair in UTF-16), "b".
constexpr std::string_view Mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"
                                   "b";

struct CutCase {
    std::string_view text;
    std::size_t limit;
    std::size_t chars, bytes, units; // the length, in bytes, of what each cut keeps
};

TEST(TextCuts, NeverCutInsideACharacter) {
    const CutCase cases[] = {
        {Mixed, 0, 0, 0, 0},
        {Mixed, 1, 1, 1, 1},
        {Mixed, 2, 3, 1, 3},
        {Mixed, 3, 6, 3, 6},
        {Mixed, 4, 10, 3, 6}, // the pair does not fit in one unit left
        {Mixed, 5, 11, 3, 10},
        {Mixed, 6, 11, 6, 11},
        {Mixed, 9, 11, 6, 11},
        {Mixed, 10, 11, 10, 11},
        {Mixed, 100, 11, 11, 11},
        // Bytes that are no UTF-8 count as one character each, wherever they stand.
        {"\x80\x80\x80", 2, 2, 2, 2},
        {"a\xE2\x82", 2, 2, 2, 2},
        {"\xE2\x82\xAC\x80", 4, 4, 4, 4},
        {"", 5, 0, 0, 0},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "limit " << c.limit << ", " << c.text.size() << " bytes");
        EXPECT_EQ(text::CutToChars(c.text, c.limit), c.text.substr(0, c.chars));
        EXPECT_EQ(text::CutToBytes(c.text, c.limit), c.text.substr(0, c.bytes));
        EXPECT_EQ(text::CutToUtf16Units(c.text, c.limit), c.text.substr(0, c.units));
    }
}

} // namespace
} // namespace tesselmo
