/*
 * The generator is held to the standard MT19937 stream and the checksum to fixed values. Generator
 * tests seed one or more objects, draw from them and compare with literals, with std::mt19937 or
 * with a second generator given the same seed. The run seed is static state that reaches
 * generators built later, so the test that sets it clears it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "zelk/application/doruvori/DoruvoriTime.h"
#include "zelk/base/Crc32.h"
#include "zelk/base/RNG.h"

using Zelk::RNG;

TEST(RNG, MatchesTheReferenceSequence)
{
    RNG rng;
    rng.Seed(5489);
    EXPECT_EQ(rng.GetInt(), 3499211612u);
    EXPECT_EQ(rng.GetInt(), 581869302u);

    // Across several regenerations (every 624 draws) and for other seeds the
    // outputs follow the standard library's MT19937.
    for (uint32_t seed : {5489u, 0u, 1u, 0xFFFFFFFFu, 19650218u}) {
        rng.Seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) {
            uint32_t expected = static_cast<uint32_t>(reference());
            uint32_t got = rng.GetInt();
            // Stopping at the first mismatch gives one failure per seed, since a wrong state word
            // would spoil the draws that follow.
            if (got != expected) {
                ADD_FAILURE() << "seed " << seed << " draw " << i << ": " << got << " != " << expected;
                break;
            }
        }
    }
}

TEST(RNG, TenThousandthDrawOfTheDefaultSeed)
{
    RNG rng;
    rng.Seed(5489);
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) value = rng.GetInt();
    // The C++ standard fixes this value for mt19937. Draw 10000 lies in the seventeenth block of
    // 624, so errors in regeneration have had time to spread.
    EXPECT_EQ(value, 4123659995u);
}

TEST(RNG, ReseedingRestartsTheSequence)
{
    RNG rng;
    rng.Seed(1234);
    uint32_t first[3] = {rng.GetInt(), rng.GetInt(), rng.GetInt()};
    // With the three draws above this passes 624, so Seed has to reset the position in the block
    // as well as the state words.
    for (int i = 0; i < 700; ++i) rng.GetInt();
    rng.Seed(1234);
    for (uint32_t value : first) EXPECT_EQ(rng.GetInt(), value);
}

TEST(RNG, GeneratorsMadeInTheSameSecondAgree)
{
    // Retry when a second boundary falls between the two constructions.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int32_t before = Zelk::GetTime();
        RNG a;
        RNG b;
        // Equal readings before and after show that both constructors saw the same second, which
        // then seeds the reference by hand.
        if (Zelk::GetTime() != before) continue;
        RNG reference;
        reference.Seed(static_cast<uint32_t>(before));
        for (int i = 0; i < 5; ++i) {
            uint32_t expected = reference.GetInt();
            EXPECT_EQ(a.GetInt(), expected);
            EXPECT_EQ(b.GetInt(), expected);
        }
        return;
    }
    FAIL() << "clock kept crossing second boundaries";
}

TEST(RNG, UnseededGeneratorsTakeTheRunSeedUntilItIsCleared)
{
    RNG::SetRunSeed(7);
    RNG a;
    RNG reference;
    reference.Seed(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.GetInt(), reference.GetInt());
    uint32_t seed = 0;
    EXPECT_TRUE(RNG::GetRunSeed(seed));
    EXPECT_EQ(seed, 7u);

    RNG::ClearRunSeed();
    EXPECT_FALSE(RNG::GetRunSeed(seed));
    // Back to the clock: a fresh seed is the clock's seconds again.
    const int32_t before = Zelk::GetTime();
    const uint32_t fresh = RNG::FreshSeed();
    // The clock may tick between the two calls, so the next second is accepted too.
    EXPECT_TRUE(fresh == static_cast<uint32_t>(before) || fresh == static_cast<uint32_t>(before + 1));
}

TEST(RNG, DoublesAreTheIntegersScaledBelowOne)
{
    RNG ints;
    RNG doubles;
    ints.Seed(77);
    doubles.Seed(77);
    for (int i = 0; i < 1000; ++i) {
        double d = doubles.GetDouble();
        // Exact equality holds because a double stores any 32-bit integer exactly and dividing by
        // 2^32 changes only the exponent. The largest draw gives 4294967295 / 4294967296, still
        // below one.
        EXPECT_EQ(d, ints.GetInt() / 4294967296.0);
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
}

TEST(Crc32, IsTheComplementOfTheStandardChecksum)
{
    struct Case {
        const char* text;
        uint32_t expected;
    };
    // The result is the CRC register without the final inversion, so empty input returns the
    // initial all-ones value.
    const Case cases[] = {
        {"", 0xFFFFFFFFu},
        {"abc", 0xCADBBE3Du},
        {"123456789", ~0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", ~0x414FA339u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zelk::Crc32(c.text, std::strlen(c.text)), c.expected) << c.text;
    }
    EXPECT_EQ(Zelk::Crc32(nullptr, 0), 0xFFFFFFFFu);
    const unsigned char zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(Zelk::Crc32(zeros, 4), ~0x2144DF1Cu);
}
