#include "naming/IntConversion.h"

#include <gtest/gtest.h>
TEST(Placeholder, Builds) { EXPECT_EQ(tesselmo::StrToInt("1"), 1); }
