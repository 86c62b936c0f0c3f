// The value of a key track over time: interpolation codes, clamping,
// backward extrapolation, cursors that only move forward, and the step
// tracks (flip, switch, order).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anime_studio/TrackCursor.h"

using AnimeStudio::RotationKey;
using AnimeStudio::TrackCursor;

namespace {

// In the table below codes 0 and 1 both interpolate linearly, 3 holds, and other codes give zero
// as long as there is a second key.
RotationKey Key(float time, uint8_t code, float value)
{
    RotationKey key;
    key.time = time;
    key.interpolation = code;
    key.value = value;
    return key;
}

// The value at t from freshly reset cursors.
float ValueAt(const std::vector<RotationKey>& keys, float t)
{
    TrackCursor<RotationKey> cursor;
    cursor.Reset(keys);
    float value = -999.0f;
    EXPECT_TRUE(cursor.Evaluate(keys, t, value));
    return value;
}

} // namespace

// Each row uses a fresh cursor, so the result depends on the keys and t alone. The earlier key of
// the current pair decides the interpolation. Backwards, the slope of the first pair is carried
// on: from 10 at time 1 and 20 at time 2, t = 0.5 gives 10 - 0.5 * 10 = 5. The last key serves
// only as the end of a pair, so a held track of 1, 5, 9 stays at 5 however late t is.
TEST(TrackCursor, ValueTable)
{
    struct Case {
        const char* what;
        std::vector<RotationKey> keys;
        float t;
        float expected;
    };
    const Case cases[] = {
        {"linear between keys", {Key(0, 1, 0), Key(1, 0, 10)}, 0.25f, 2.5f},
        {"linear clamps after the last key", {Key(0, 1, 0), Key(1, 0, 10)}, 2.0f, 10.0f},
        {"linear extrapolates backwards", {Key(1, 0, 10), Key(2, 0, 20)}, 0.5f, 5.0f},
        {"hold keeps the current key", {Key(0, 3, 0), Key(1, 0, 10)}, 0.25f, 0.0f},
        {"hold never shows the last key", {Key(0, 3, 0), Key(1, 0, 10)}, 2.0f, 0.0f},
        {"hold shows the second-to-last key", {Key(0, 3, 1), Key(1, 3, 5), Key(2, 3, 9)}, 7.0f, 5.0f},
        {"code 2 gives zero", {Key(0, 2, 4), Key(1, 0, 10)}, 0.5f, 0.0f},
        {"code 200 (negative) gives zero", {Key(0, 200, 4), Key(1, 0, 10)}, 0.5f, 0.0f},
        {"one key with code 3 holds it", {Key(1, 3, 7)}, 0.0f, 7.0f},
        {"one key with code 7 holds it", {Key(1, 7, 7)}, 9.0f, 7.0f},
        {"keys at one time give the later value", {Key(1, 0, 3), Key(1, 0, 8)}, 1.0f, 8.0f},
        {"keys at one time, earlier t", {Key(1, 0, 3), Key(1, 0, 8)}, 0.0f, 8.0f},
        {"keys at one time after others", {Key(0, 0, 0), Key(1, 0, 3), Key(1, 0, 8)}, 1.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float value = ValueAt(c.keys, c.t);
        // Two keys at one time have a span of zero, where a plain division could yield NaN.
        EXPECT_FALSE(std::isnan(value));
        EXPECT_FLOAT_EQ(value, c.expected);
    }
}

// When Evaluate returns false it must leave the output as it was, so callers can preset a
// fallback; the 5.0f checks this.
TEST(TrackCursor, EmptyTracksHaveNoValueAndVectorsInterpolatePerComponent)
{
    TrackCursor<RotationKey> empty;
    std::vector<RotationKey> none;
    empty.Reset(none);
    float angle = 5.0f;
    EXPECT_FALSE(empty.Evaluate(none, 1.0f, angle));
    EXPECT_EQ(angle, 5.0f);
    // A cursor never reset has no value even over a track with keys.
    const std::vector<RotationKey> some = {Key(0, 0, 1), Key(1, 0, 2)};
    TrackCursor<RotationKey> unreset;
    EXPECT_FALSE(unreset.HasValue(some));
    EXPECT_FALSE(unreset.Evaluate(some, 0.5f, angle));
    EXPECT_EQ(angle, 5.0f);
    AnimeStudio::StepCursor<RotationKey> unresetStep;
    unresetStep.Advance(some, 5.0f);
    EXPECT_EQ(unresetStep.Current(some), nullptr);

    // The first key keeps its default time and code and so starts a linear pair at time 0. At 0.5
    // of 2.0 a quarter of the way is done: x = 4 / 4 = 1 and y = 10 - 20 / 4 = 5.
    std::vector<AnimeStudio::TranslationKey> moves(2);
    moves[0].value = {0.0f, 10.0f};
    moves[1].time = 2.0f;
    moves[1].value = {4.0f, -10.0f};
    TrackCursor<AnimeStudio::TranslationKey> cursor;
    cursor.Reset(moves);
    AnimeStudio::TranslationKey::Value at;
    ASSERT_TRUE(cursor.Evaluate(moves, 0.5f, at));
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.y, 5.0f);

    // Scale keys with a foreign code give (0, 0), not the unit scale.
    std::vector<AnimeStudio::ScaleKey> scales(2);
    // Setting the code on the first key is enough: with two keys the second never becomes current.
    scales[0].interpolation = 9;
    TrackCursor<AnimeStudio::ScaleKey> scaleCursor;
    scaleCursor.Reset(scales);
    AnimeStudio::ScaleKey::Value s;
    ASSERT_TRUE(scaleCursor.Evaluate(scales, 0.0f, s));
    EXPECT_EQ(s, AnimeStudio::ScaleKey::Value(0.0f, 0.0f));
}

TEST(TrackCursor, CursorsOnlyMoveForwardUntilReset)
{
    // The two pairs have different slopes, 10 and 20 per time unit, so a value at 0.5 tells which
    // pair the cursor stands on.
    const std::vector<RotationKey> keys = {Key(0, 0, 0), Key(1, 0, 10), Key(2, 0, 30)};
    TrackCursor<RotationKey> cursor;
    cursor.Reset(keys);
    float value;
    ASSERT_TRUE(cursor.Evaluate(keys, 1.5f, value));
    EXPECT_FLOAT_EQ(value, 20.0f);
    // Going back in time without a reset extrapolates the later pair.
    ASSERT_TRUE(cursor.Evaluate(keys, 0.5f, value));
    // The cursor still stands on the key at time 1, so the result is 10 - 0.5 * 20 = 0 and not the
    // 5 that the first pair gives after a reset.
    EXPECT_FLOAT_EQ(value, 0.0f);
    cursor.Reset(keys);
    ASSERT_TRUE(cursor.Evaluate(keys, 0.5f, value));
    EXPECT_FLOAT_EQ(value, 5.0f);
    // A long step walks past several keys at once; the last never becomes current.
    ASSERT_TRUE(cursor.Evaluate(keys, 9.0f, value));
    EXPECT_EQ(cursor.Current(), &keys[1]);
    EXPECT_FLOAT_EQ(value, 30.0f);
}

// Unlike TrackCursor, a StepCursor can make the last key current, because a step value needs no
// following key to form a pair.
TEST(TrackCursor, StepTracksReachTheirLastKey)
{
    std::vector<AnimeStudio::FlipKey> flips(2);
    flips[0].value = 1;
    flips[1].time = 1.0f;
    flips[1].value = 0;
    AnimeStudio::StepCursor<AnimeStudio::FlipKey> flip;
    flip.Reset(flips);
    flip.Advance(flips, 0.99f);
    EXPECT_TRUE(AnimeStudio::IsFlipped(*flip.Current(flips)));
    // A key takes effect at exactly its own time, not just after it.
    flip.Advance(flips, 1.0f);
    EXPECT_FALSE(AnimeStudio::IsFlipped(*flip.Current(flips)));
    flips[0].value = 2; // only 1 mirrors
    EXPECT_FALSE(AnimeStudio::IsFlipped(flips[0]));

    std::vector<AnimeStudio::SwitchKey> switches(3);
    switches[0].child = 2;
    switches[1].time = 1.0f;
    switches[1].child = -1;
    switches[2].time = 2.0f;
    switches[2].child = 0;
    AnimeStudio::StepCursor<AnimeStudio::SwitchKey> step;
    step.Reset(switches);
    std::vector<int32_t> entered;
    // The callback runs once for each key passed, in order, even when one step crosses several.
    // The key that is current after Reset, with child 2, is not reported.
    step.Advance(switches, 5.0f, [&](const AnimeStudio::SwitchKey& key) { entered.push_back(key.child); });
    EXPECT_EQ(entered, (std::vector<int32_t>{-1, 0}));
    EXPECT_EQ(step.Current(switches), &switches[2]);

    AnimeStudio::StepCursor<AnimeStudio::FlipKey> none;
    std::vector<AnimeStudio::FlipKey> noFlips;
    none.Reset(noFlips);
    none.Advance(noFlips, 3.0f);
    // An empty track has no current key, so Current must be tested before it is dereferenced
    // unless the track is known to have keys.
    EXPECT_EQ(none.Current(noFlips), nullptr);
}

TEST(TrackCursor, OrderKeyInForceIsTheLastAtOrBeforeTheFrame)
{
    std::vector<AnimeStudio::OrderKey> keys(2);
    keys[0].frame = 10;
    keys[1].frame = 20;
    // Before the first key no order is in force, hence null and not the first key.
    EXPECT_EQ(AnimeStudio::FindOrderKey(keys, 5), nullptr);
    EXPECT_EQ(AnimeStudio::FindOrderKey(keys, 10), &keys[0]);
    EXPECT_EQ(AnimeStudio::FindOrderKey(keys, 19), &keys[0]);
    EXPECT_EQ(AnimeStudio::FindOrderKey(keys, 20), &keys[1]);
    // This frame is above the largest signed 32-bit value, 2147483647, so a signed comparison
    // would see it as negative and find no key.
    EXPECT_EQ(AnimeStudio::FindOrderKey(keys, 4000000000u), &keys[1]);
}
