/*
 * Runs UrlEncode over a table of texts: letters, digits and - _ . ~ stay as they are, while other
 * bytes become a percent sign and two hexadecimal digits, as a space becomes %20.
 */
#include <gtest/gtest.h>

#include <string>

#include "zelk_ext/network/UrlEncode.h"

TEST(UrlEncode, KeepsUnreservedBytesAndWritesOthersAsTwoUpperCaseDigits)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    // The text with a zero byte is built with its length, 5, because a plain literal would end at
    // that byte.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b/c?d", "a%20b%2Fc%3Fd"},
        {"=&%+#", "%3D%26%25%2B%23"},
        {"\xE9", "%E9"},
        {"caf\xC3\xA9", "caf%C3%A9"}, // UTF-8: one group per byte
        {std::string("\x00\x01\n\x7F\xFF", 5), "%00%01%0A%7F%FF"},
        {"203.0.113.7", "203.0.113.7"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZelkExt::UrlEncode(c.text), c.encoded) << c.text;
}
