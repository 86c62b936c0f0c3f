/*
 * Conversion between UTF-8 and wide strings, and the text that the << operators append for
 * numbers, are compared with exact results.
 */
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

TEST(NarrowString, InvalidCodePointGivesAnEmptyString)
{
    WideString wide(U"ok");
    // 0xD800 is a surrogate, which UTF-8 cannot encode. The valid "ok" before it is dropped too,
    // so no partial text comes back.
    wide.push_back(0xD800);
    EXPECT_EQ(NarrowString(wide), "");
    EXPECT_EQ(NarrowString(WideString()), "");
}

TEST(WideString, EndsAtAnEmbeddedZero)
{
    // The explicit length carries the zero and "cd" into the narrow string, and the conversion
    // stops at the zero.
    WideString wide(NarrowString("ab\0cd", 5));
    EXPECT_EQ(wide, WideString(U"ab"));
    EXPECT_TRUE(WideString(NarrowString()).empty());
}

TEST(NarrowString, AppendsEveryNumberTypeInFull)
{
    NarrowString s;
    s << 4294967295u << ' ' << 18446744073709551615ul << ' ' << -2147483647 - 1 << ' ' << -0.25f;
    EXPECT_EQ(s, "4294967295 18446744073709551615 -2147483648 -0.250000");
    // Large floats print every digit without an exponent.
    NarrowString big;
    // 39 integer digits, the point and six decimals make 46 characters.
    big << 3.0e38f;
    EXPECT_EQ(big.size(), 46u);
    EXPECT_EQ(big.find('e'), NarrowString::npos);
}
