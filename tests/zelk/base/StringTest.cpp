#include <gtest/gtest.h>

#include "zelk/base/NarrowString.h"

using Zelk::NarrowString;
using Zelk::WideString;

TEST(NarrowString, EncodesAndDecodesUtf8)
{
    WideString wide(NarrowString("\xC3\xA9"));
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0], U'\u00E9');
    EXPECT_EQ(NarrowString(wide), "\xC3\xA9");
}

TEST(NarrowString, AppendsNumbersAndCharacters)
{
    NarrowString s("n=");
    s << -5 << 'x';
    EXPECT_EQ(s, "n=-5x");
    NarrowString f;
    f << 1.5f;
    EXPECT_EQ(f, "1.500000");
}
