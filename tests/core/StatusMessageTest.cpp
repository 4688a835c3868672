#include "lang/StatusMessage.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tesselmo {
namespace {

TEST(FailureCount, ShowsFailedOrKeptOverTotal) {
    EXPECT_EQ(FailureCount({3, 100}), "3/100");
    EXPECT_EQ(FailureCount({0, 0}), "0/0");
    EXPECT_EQ(KeptCount({3, 100, 7}), "7/100");
}

TEST(ProgressCount, GroupsTheDigitsOfBothFigures) {
    struct Case {
        std::size_t done, total;
        std::string_view separator;
        std::string_view text;
    };
    const std::vector<Case> cases = {
        {0, 0, ",", "0/0"},
        {999, 1000, ",", "999/1,000"},
        {12345, 100000, ",", "12,345/100,000"},
        {1000000, 1000000, ".", "1.000.000/1.000.000"},
        {123456, 1234567, "\xE2\x80\xAF",
         "123\xE2\x80\xAF"
         "456/1\xE2\x80\xAF"
         "234\xE2\x80\xAF"
         "567"},
        {1234, 5678, "", "1234/5678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressCount(c.done, c.total, c.separator), c.text) << c.done << "/" << c.total;
}

} // namespace
} // namespace tesselmo
