/*
 * Checks how typed text becomes a 32-bit number, and how a prefix, a postfix, a count text and a
 * start text become a list of folder names. The conversion tests come first because the list
 * builder reports the same conversion errors for its two number texts. A build ends as names, a
 * message about an empty text, a conversion failure or a refusal, and the tests read the kind to
 * tell which of the result's parts counts. Messages are compared by key, so their wording can
 * change without breaking these tests. No state is shared between tests.
 */
#include "lang/Messages.h"
#include "naming/IntConversion.h"
#include "naming/NameList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tesselmo {
namespace {

// An empty value means the text must fail to convert, which keeps failure apart from a converted
// 0.
struct ConversionCase {
    std::string text;
    std::optional<std::int32_t> value;
};

TEST(IntConversion, AcceptsExactlyTheDocumentedForms) {
    // Decimal text must fit the signed range, so 2147483648 fails, while hexadecimal text is taken
    // as a 32-bit pattern: $80000000 is the smallest number and $FFFFFFFF is -1. $100000000 needs
    // a 33rd bit and fails. Spaces are skipped in front only; a tab, or a space after the digits,
    // fails.
    const std::vector<ConversionCase> cases = {
        {"0", 0},
        {"10", 10},
        {"007", 7},
        {"  5", 5},
        {"+5", 5},
        {"-2", -2},
        {" -2", -2},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"+0002147483647", 2147483647},
        {"$FF", 255},
        {"$ff", 255},
        {"xA", 10},
        {"X1f", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"+0x7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"-$80000000", INT32_MIN}, // the 32-bit value negated wraps onto itself
        {"-$FFFFFFFF", 1},
        {"$000000000001", 1},
        // failures
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"5 ", std::nullopt},
        {"\t5", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$100000000", std::nullopt},
        {"$G", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"5-", std::nullopt},
        {"\xC2\xA0"
         "5",
         std::nullopt},                 // a no-break space is not a blank
        {"\xEF\xBC\x95", std::nullopt}, // a full-width digit five
        {"1e3", std::nullopt},
        // No second sign or blank after a hexadecimal mark, and one mark only.
        {"$-5", std::nullopt},
        {"0x+5", std::nullopt},
        {"$ 5", std::nullopt},
        {"x", std::nullopt},
        {"0x0x5", std::nullopt},
        {"$0x5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << "text: [" << c.text << "]";
    }
}

TEST(IntConversion, FailureNamesTheWholeUntrimmedText) {
    try {
        // The leading blank alone would be accepted, as in "  5"; the trailing one causes the
        // failure. The error must still quote both.
        StrToInt(" 5 ");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'' 5 '' is not a valid integer value");
        EXPECT_EQ(error.Text(), " 5 ");
    }
    EXPECT_EQ(ConversionMessage(""), "'''' is not a valid integer value");
}

// Returns a copy, since callers pass a temporary result that is gone once their statement ends.
// The kind check is not fatal, so a wrong kind is reported along with the names that differ.
std::vector<std::string> Names(const NameListResult& result) {
    EXPECT_EQ(result.kind, NameListResult::Kind::Names);
    return result.names;
}

// The count is kept as text because its length matters as well as its value: "3" and "003" ask for
// the same three names but pad them differently.
struct PreviewCase {
    std::string prefix, postfix, count, start;
    bool pad;
    std::vector<std::string> names;
};

TEST(BuildNameList, NamesAndPadding) {
    // The pad width is the length of the count text as typed, blanks and marks included: " 5" and
    // "$3" both give two digits. The sign stands outside the width, so -2 at width two is "-02". A
    // count text of 16 characters still pads, one of 17 turns padding off. A count of zero or
    // below is a valid, empty list rather than an error.
    const std::vector<PreviewCase> cases = {
        {"", "", "10", "1", true, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}},
        {"", "", "10", "1", false, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"Photo_", "_raw", "3", "8", true, {"Photo_8_raw", "Photo_9_raw", "Photo_10_raw"}},
        {"", "", "003", "1", true, {"001", "002", "003"}},
        {"", "", "5", "-2", true, {"-2", "-1", "0", "1", "2"}},
        {"", "", "05", "-2", true, {"-02", "-01", "00", "01", "02"}},
        {"", "", "05", "-2", false, {"-2", "-1", "0", "1", "2"}},
        {"Project ", " A", "2", "1", true, {"Project1A", "Project2A"}},
        {"\t x\t", "\r\ny \x1F", "1", "1", true, {"x1y"}},
        // A no-break space and an ideographic space are characters of the name.
        {"\xC2\xA0"
         "a",
         "b\xE3\x80\x80",
         "1",
         "1",
         true,
         {"\xC2\xA0"
          "a1b\xE3\x80\x80"}},
        {"", "", "0000000000000002", "1", true, {"0000000000000001", "0000000000000002"}},
        {"", "", "00000000000000002", "1", true, {"1", "2"}},
        {"", "", " 5", "1", true, {"01", "02", "03", "04", "05"}},
        {"", "", "1", "123", true, {"123"}}, // never cut to the pad width
        {"", "", "1", "2147483647", true, {"2147483647"}},
        {"", "", "1", "-2147483648", true, {"-2147483648"}},
        {"", "", "$3", "1", true, {"01", "02", "03"}},
        {"", "", "0", "1", true, {}},
        {"", "", "-3", "1", true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(BuildNameList(c.prefix, c.postfix, c.count, c.start, c.pad)), c.names)
            << "count [" << c.count << "] start [" << c.start << "]";
    }
}

TEST(BuildNameList, EmptyTextsAreMessagesCheckedInOrder) {
    // With both texts empty only the count is reported, so the count's emptiness is tested first.
    auto r = BuildNameList("", "", "", "", true);
    EXPECT_EQ(r.kind, NameListResult::Kind::Message);
    EXPECT_EQ(r.message.key, msg::NumberOfFolder.key);

    r = BuildNameList("", "", "", "abc", true); // the start text is not looked at
    EXPECT_EQ(r.message.key, msg::NumberOfFolder.key);

    r = BuildNameList("", "", "5", "", true);
    EXPECT_EQ(r.kind, NameListResult::Kind::Message);
    EXPECT_EQ(r.message.key, msg::StartingNumber.key);

    r = BuildNameList("", "", "   ", "1", true); // blanks are not empty: they fail to convert
    EXPECT_EQ(r.kind, NameListResult::Kind::ConversionFailure);
}

TEST(BuildNameList, ConversionFailureReportsTheStartTextFirst) {
    // Conversion goes the other way round from the empty checks: with both texts bad, the start
    // text "a" is reported and the count "b" is not.
    auto r = BuildNameList("", "", "b", "a", true);
    EXPECT_EQ(r.kind, NameListResult::Kind::ConversionFailure);
    EXPECT_EQ(r.error, "''a'' is not a valid integer value");

    r = BuildNameList("", "", "abc", "1", true);
    EXPECT_EQ(r.error, "''abc'' is not a valid integer value");

    r = BuildNameList("", "", "5 ", "1", true);
    EXPECT_EQ(r.error, "''5 '' is not a valid integer value");

    // A number too large for 32 bits counts as a failed conversion, not as a refused size.
    r = BuildNameList("", "", "2147483648", "1", true);
    EXPECT_EQ(r.kind, NameListResult::Kind::ConversionFailure);
}

TEST(BuildNameList, RefusesRunsPastTheLargestNumberAndOversizedCounts) {
    // The last number is start + count - 1, here 2147483648, one past the largest.
    auto r = BuildNameList("", "", "2", "2147483647", true);
    EXPECT_EQ(r.kind, NameListResult::Kind::Refused);
    EXPECT_EQ(r.message.key, msg::NumberOverflow.key);
    EXPECT_TRUE(r.names.empty());

    // This run would end exactly at 2147483647, so only the limit on the count can refuse it.
    r = BuildNameList("", "", "2147483647", "1", true);
    EXPECT_EQ(r.message.key, msg::TooManyFolders.key);

    // One more than the largest accepted count, which is built below.
    r = BuildNameList("", "", "1000001", "1", true);
    EXPECT_EQ(r.kind, NameListResult::Kind::Refused);
    EXPECT_EQ(r.message.key, msg::TooManyFolders.key);

    r = BuildNameList("", "", "1000000", "-5", false);
    // Fatal checks, because front() and back() on an empty list would be undefined.
    ASSERT_EQ(r.kind, NameListResult::Kind::Names);
    ASSERT_EQ(r.names.size(), 1000000u);
    EXPECT_EQ(r.names.front(), "-5");
    // -5 + 1000000 - 1 = 999994.
    EXPECT_EQ(r.names.back(), "999994");

    r = BuildNameList("", "", "3", "2147483645", false); // ends exactly at the limit
    EXPECT_EQ(Names(r), (std::vector<std::string>{"2147483645", "2147483646", "2147483647"}));
}

TEST(BuildNameList, RefusesAPreviewWhoseTextWouldPassTheByteLimit) {
    // 524288 names of six digits each: 128 bytes a line make exactly the limit.
    static_assert(MaxPreviewBytes == 524288u * 128);
    // 121 bytes of prefix, 6 digits and the line break make 128. Small numbers have six digits
    // too, as the count text "524288" pads them to its own length.
    const std::string fits(121, 'p');
    auto r = BuildNameList(fits, "", "524288", "1", true);
    ASSERT_EQ(r.kind, NameListResult::Kind::Names);
    EXPECT_EQ(r.Text().size(), MaxPreviewBytes);

    // One byte more on every line, whether in the prefix or the postfix; blanks that are
    // trimmed away do not count.
    for (const auto& [prefix, postfix] :
         {std::pair<std::string, std::string>{fits + "p", ""}, {fits, "s"}, {fits.substr(1), "\xC3\xA9"}}) {
        // The last pair has 120 letters and one two-byte letter: still 121 characters but 122
        // bytes, so it is refused only if bytes are counted.
        r = BuildNameList(prefix, postfix, "524288", "1", true);
        EXPECT_EQ(r.kind, NameListResult::Kind::Refused);
        EXPECT_EQ(r.message.key, msg::PreviewTooLarge.key);
        EXPECT_TRUE(r.names.empty());
    }
    EXPECT_EQ(BuildNameList("  " + fits + "\t", " ", "524288", "1", true).kind, NameListResult::Kind::Names);

    // What used to exhaust the memory: a million names behind a long prefix.
    for (std::size_t length : {1000u, 10000u}) {
        // Even the shorter prefix needs about 1008 bytes a line, roughly a thousand million in all
        // against a limit of 67108864.
        r = BuildNameList(std::string(length, 'x'), "", "1000000", "1", true);
        EXPECT_EQ(r.kind, NameListResult::Kind::Refused) << length;
        EXPECT_EQ(r.message.key, msg::PreviewTooLarge.key) << length;
    }
    // Negative numbers carry their sign, and padding widens every number.
    EXPECT_EQ(BuildNameList(fits, "", "524288", "-524288", true).message.key, msg::PreviewTooLarge.key);
    // The leading zero makes the count text seven characters long, so each line grows to 129
    // bytes.
    EXPECT_EQ(BuildNameList(fits, "", "0524288", "1", true).message.key, msg::PreviewTooLarge.key);
}

TEST(NumberTextLength, IsTheLengthOfTheNumberText) {
    // The length is worked out apart from the text, and the two must agree or the byte limit would
    // be judged on a wrong size. The values sit where a digit or a sign is gained, and widths 16
    // and 17 lie on either side of the point where padding stops.
    for (std::int32_t value : {0, 7, 10, -1, -10, 999999, 1000000, INT32_MAX, INT32_MIN})
        for (std::size_t width : {0u, 1u, 5u, 12u, 16u, 17u})
            for (bool pad : {false, true})
                EXPECT_EQ(NumberTextLength(value, pad, width), NumberText(value, pad, width).size())
                    << value << " " << width << " " << pad;
}

TEST(BuildNameList, TextEndsEveryNameWithALineBreak) {
    // The last name has its break too, which the byte limit counts; an empty list gives no stray
    // break.
    EXPECT_EQ(BuildNameList("a", "", "2", "1", false).Text(), "a1\na2\n");
    EXPECT_EQ(BuildNameList("a", "", "0", "1", false).Text(), "");
}

TEST(NumberBoxTakes, DigitsAndBackspaceOnly) {
    // '/' and ':' are the neighbours of '0' and '9', so they catch a range that is off by one at
    // either end. 8 is the backspace character.
    const std::vector<std::pair<char32_t, bool>> cases = {
        {U'0', true},       {U'5', true},  {U'9', true},   {8, true},     {U'/', false},
        {U':', false},      {U'a', false}, {U' ', false},  {U'-', false}, {U'+', false},
        {0, false},         {127, false},  {U'\n', false}, {22, false}, // Ctrl+V's control character
        {U'\u0663', false}, // ARABIC-INDIC DIGIT THREE: a digit, but not one of 0-9
        {U'\uFF11', false}, // FULLWIDTH DIGIT ONE
    };
    // Shown as a number, since several of these characters would be invisible in a failure report.
    for (const auto& [typed, takes] : cases)
        EXPECT_EQ(NumberBoxTakes(typed), takes) << static_cast<std::uint32_t>(typed);
}

} // namespace
} // namespace tesselmo
