/*
 * Checks the conversions between Color and Hsv in both directions, and the shifts that change a
 * colour in place. Hue is in degrees, saturation and value run from 0 to 1, and alpha passes
 * through unchanged. The first tests compare against fixed tables; the later ones also compare two
 * routes that must end at the same colour. The 8-bit channels limit what a round trip keeps, which
 * is why the expected numbers follow rounding and truncation.
 */
#include <gtest/gtest.h>

#include "zelk/graphics/Color.h"

using Zelk::Color;
using Zelk::Hsv;

// For the last row the red rule gives 60 x (0 - 85) / 255 = -20, which a full turn brings to 340.
TEST(ColorTest, ColourToHsvTable)
{
    struct Case { Color color; float h, s, v; };
    const Case cases[] = {
        { Color(255, 0, 0, 7), 0.0f, 1.0f, 1.0f },
        { Color(255, 128, 0), 30.0f, 1.0f, 1.0f },          // red rule truncates 30.1
        { Color(128, 128, 128), 0.0f, 0.0f, 128.0f / 255.0f },
        { Color(0, 0, 0), 0.0f, 0.0f, 0.0f },               // no division by zero
        { Color(0, 255, 0), 120.0f, 1.0f, 1.0f },
        { Color(0, 0, 255), 240.0f, 1.0f, 1.0f },
        { Color(255, 255, 0), 60.0f, 1.0f, 1.0f },          // red and green tie: red rule
        { Color(255, 0, 85), 340.0f, 1.0f, 1.0f },
    };
    for (const Case& c : cases) {
        Hsv hsv(c.color);
        // Without the int casts the channels would print as characters, not numbers.
        SCOPED_TRACE(::testing::Message() << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b));
        // The hues in the table are whole degrees, so they can be compared almost exactly.
        EXPECT_FLOAT_EQ(hsv.h, c.h);
        EXPECT_NEAR(hsv.s, c.s, 1e-6);
        EXPECT_NEAR(hsv.v, c.v, 1e-6);
        EXPECT_EQ(hsv.a, c.color.a);
    }
}

// Channels round to nearest: value 0.5 gives 127.5 and so 128 in the 240 row.
TEST(ColorTest, HsvToColourSectors)
{
    struct Case { Hsv hsv; Color color; };
    const Case cases[] = {
        { Hsv(0.0f, 1.0f, 1.0f, 9), Color(255, 0, 0, 9) },
        { Hsv(10.0f, 1.0f, 1.0f), Color(255, 43, 0) },     // T = 42.5 rounds up
        { Hsv(90.0f, 1.0f, 1.0f), Color(127, 255, 0) },    // f = 90 x (float)(1/60) - 1 is just above 0.5
        { Hsv(180.0f, 1.0f, 1.0f), Color(0, 255, 255) },
        { Hsv(240.0f, 1.0f, 0.5f), Color(0, 0, 128) },
        { Hsv(270.0f, 1.0f, 1.0f), Color(128, 0, 255) },
        { Hsv(330.0f, 1.0f, 1.0f), Color(255, 0, 127) },   // sector 5
        { Hsv(359.9f, 1.0f, 1.0f), Color(255, 0, 0) },     // still sector 5
        { Hsv(360.0f, 1.0f, 1.0f), Color(255, 0, 0) },     // wraps to sector 0
        { Hsv(420.0f, 1.0f, 1.0f), Color(255, 255, 0) },
        { Hsv(0.0f, 0.0f, 128.0f / 255.0f), Color(128, 128, 128) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h=" << c.hsv.h << " v=" << c.hsv.v);
        EXPECT_EQ(Color(c.hsv), c.color);
    }
}

// -400 needs two turns to reach 320; adding 360 once would leave it at -40.
TEST(ColorTest, NegativeHueWrapsInsteadOfLeavingTheTable)
{
    EXPECT_EQ(Color(Hsv(-40.0f, 1.0f, 1.0f)), Color(Hsv(320.0f, 1.0f, 1.0f)));
    EXPECT_EQ(Color(Hsv(-400.0f, 1.0f, 1.0f)), Color(Hsv(320.0f, 1.0f, 1.0f)));
}

TEST(ColorTest, ShiftsWrapHueAndClampSaturationAndValue)
{
    Color base(Hsv(10.0f, 1.0f, 1.0f, 77));
    // The expected hues below count from exactly 10. The base stores green as 43, and 60 x 43 /
    // 255 = 10.1 reads back as 10.
    ASSERT_FLOAT_EQ(Hsv(base).h, 10.0f);

    struct Case { float dh, ds, dv; float h, s, v; };
    const Case cases[] = {
        { -30.0f, 0.0f, 0.0f, 340.0f, 1.0f, 1.0f },
        { 400.0f, 0.0f, 0.0f, 50.0f, 1.0f, 1.0f },
        { -400.0f, 0.0f, 0.0f, 330.0f, 1.0f, 1.0f }, // below -360: still lands in 0..360
        { 0.0f, -5.0f, 0.0f, 0.0f, 0.0f, 1.0f },     // grey: hue reads back 0
        { 0.0f, 0.0f, 2.0f, 10.0f, 1.0f, 1.0f },
        { 0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f },     // black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dh << " " << c.ds << " " << c.dv);
        // Shifts work in place, so each row starts from its own copy.
        Color shifted = base;
        shifted.ShiftHsv(c.dh, c.ds, c.dv);
        Hsv hsv(shifted);
        EXPECT_NEAR(hsv.h, c.h, 0.5f);
        EXPECT_NEAR(hsv.s, c.s, 1e-6);
        EXPECT_NEAR(hsv.v, c.v, 1e-6);
        EXPECT_EQ(shifted.a, 77);
    }

    // A shift of one component must match the full shift with zeros, or the colour built directly
    // from the shifted numbers.
    Color one = base, all = base;
    one.ShiftHue(-30.0f);
    all.ShiftHsv(-30.0f, 0.0f, 0.0f);
    EXPECT_EQ(one, all);
    Color value = base;
    value.ShiftValue(-0.5f);
    EXPECT_EQ(value, Color(Hsv(10.0f, 1.0f, 0.5f, 77)));
    Color sat = base;
    sat.ShiftSaturation(-0.5f);
    EXPECT_EQ(sat, Color(Hsv(10.0f, 0.5f, 1.0f, 77)));
}
