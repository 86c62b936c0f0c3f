/*
 * Pins down how text is turned into numbers, both the value and the place where reading stops. A
 * table drives StrToFloat over signs, white space, malformed text and more digits than a double
 * holds, then separate tests cover the fraction rounding, runs of 400 digits and the call without
 * an end pointer. HexToByte gets a table of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "zelk/system/CUtils.h"

using Zelk::HexToByte;
using Zelk::StrToFloat;

TEST(StrToFloat, ParsesTheLeadingNumber)
{
    // consumed counts everything the parser stepped over, so "  -x" gives 3 for two blanks and the
    // sign although no digit follows, and "1e5" gives 1 because exponents are not read.
    struct Case {
        const char* text;
        double expected;
        size_t consumed;
    };
    // Fractions scale by a single-precision 0.1, so they are compared at a
    // relative tolerance of 1e-6; integer parts are exact.
    const Case cases[] = {
        {"  -12.5xyz", -12.5, 7},
        {"1e5", 1.0, 1},
        {"5.", 5.0, 2},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {" \t\n\v\f\r+7", 7.0, 8},
        {"  -x", 0.0, 3},
        {"+-1", 0.0, 1},
        {".25", 0.25, 3},
        {"-0.75;", -0.75, 5},
        {"3.14159", 3.14159, 7},
        {"1.5.5", 1.5, 3},
        {"0x1F", 0.0, 1},
        {"inf", 0.0, 0},
        {"007", 7.0, 3},
        {"4294967296", 4294967296.0, 10},
        {"18446744073709551615", 18446744073709551615.0, 20},
        {"123456789012345678901234567890", 1.2345678901234568e29, 30},
        {"0.333333333333333333333333333", 0.3333333333333333, 29},
        {"2.000000000000000000000000001", 2.0, 29},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        double value = StrToFloat(c.text, &end);
        EXPECT_NEAR(value, c.expected, std::fabs(c.expected) * 1e-6) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << '"' << c.text << '"';
    }
    EXPECT_EQ(StrToFloat("4294967296"), 4294967296.0);
    EXPECT_EQ(StrToFloat("-12345678901234"), -12345678901234.0);
}

TEST(StrToFloat, FractionsUseTheSinglePrecisionTenth)
{
    double half = StrToFloat("0.5");
    // 0.1f widened to double is about 0.1000000015, so five times it is slightly above 0.5 and
    // only narrowing to float gives 0.5 again.
    EXPECT_EQ(half, 5 * static_cast<double>(0.1f));
    EXPECT_NE(half, 0.5);
    EXPECT_EQ(static_cast<float>(half), 0.5f);
}

TEST(StrToFloat, VeryLongDigitRunsStayFinite)
{
    std::string zeros = std::string(400, '0') + "1";
    const char* end = nullptr;
    EXPECT_EQ(StrToFloat(zeros.c_str(), &end), 1.0);
    EXPECT_EQ(end, zeros.c_str() + zeros.size());

    // The last digit stands for 10^-401, below the smallest double, so the result has to be 0 and
    // not NaN.
    std::string tiny = "0." + std::string(400, '0') + "1";
    double value = StrToFloat(tiny.c_str(), &end);
    EXPECT_FALSE(std::isnan(value));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(end, tiny.c_str() + tiny.size());

    std::string huge(400, '9');
    value = StrToFloat(huge.c_str());
    EXPECT_FALSE(std::isnan(value));
    EXPECT_GT(value, 1e300);
}

TEST(StrToFloat, EndPointerIsOptional)
{
    EXPECT_EQ(StrToFloat("42"), 42.0);
}

TEST(HexToByte, ReadsTwoUpperCaseDigits)
{
    struct Case {
        const char* text;
        unsigned int expected;
    };
    // Characters outside 0-9 and A-F count as 0: "7f" is 7 * 16 + 0 = 112 and "1a" is 16.
    const Case cases[] = {
        {"FF", 255}, {"00", 0}, {"9A", 154}, {"A9", 169}, {"7f", 112},
        {"1a", 16},  {"G0", 0}, {"ff", 0},   {"0G", 0},   {" 5", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(HexToByte(c.text), c.expected) << c.text;
}
