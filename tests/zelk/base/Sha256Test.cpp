/*
 * SHA-256 is checked through both ways of using it: the one-shot Of calls and an object fed by
 * Update and closed by Finish. Published digests anchor the one-shot form, which then serves as
 * the reference for the piecewise one. Hex and ParseHex convert between a digest and its text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "zelk/base/Sha256.h"

using Zelk::Sha256;

TEST(Sha256, MatchesTheStandardVectors)
{
    struct Case {
        std::string message;
        const char* digest;
    };
    // The 56-byte message leaves no room for the length field in its first block, so padding
    // spills into a second. The million-byte one runs through many blocks.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    EXPECT_TRUE(Sha256::Available());
    for (const Case& c : cases) {
        Sha256::Digest digest{};
        EXPECT_TRUE(Sha256::Of(c.message.data(), c.message.size(), digest));
        EXPECT_EQ(Sha256::Hex(digest), c.digest) << c.message.size() << " bytes";
        EXPECT_EQ(Sha256::Of(c.message.data(), c.message.size()), digest);
    }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole)
{
    // Lengths around the 55/56/64-byte padding edges, fed in uneven pieces.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        std::vector<uint8_t> bytes(length);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = uint8_t(i * 37 + 11);
        const Sha256::Digest whole = Sha256::Of(bytes.data(), bytes.size());
        Sha256 hash;
        // Steps grow as 1, 3, 7, 15, 31, and the last piece is cut to what remains: 55 bytes go in
        // as 1, 3, 7, 15 and 29.
        for (size_t at = 0, step = 1; at < length; at += step, step = step * 2 + 1)
            hash.Update(bytes.data() + at, std::min(step, length - at));
        Sha256::Digest digest{};
        EXPECT_TRUE(hash.Finish(digest));
        EXPECT_EQ(digest, whole) << length;
        // The object starts again after Finish.
        hash.Update(bytes.data(), bytes.size());
        EXPECT_TRUE(hash.Finish(digest));
        EXPECT_EQ(digest, whole) << length;
    }
}

TEST(Sha256, HexRoundTripsAndRefusesWhatIsNotADigest)
{
    const Sha256::Digest digest = Sha256::Of("abc", 3);
    Sha256::Digest parsed{};
    ASSERT_TRUE(Sha256::ParseHex(Sha256::Hex(digest), parsed));
    EXPECT_EQ(parsed, digest);
    std::string upper = Sha256::Hex(digest);
    for (char& c : upper)
        c = char(toupper(c));
    ASSERT_TRUE(Sha256::ParseHex(upper, parsed));
    EXPECT_EQ(parsed, digest);
    // Three inputs have the wrong length. The other two have 64 characters but end in one that is
    // not a hex digit, and the trailing space is one that a lenient number parser would let
    // through.
    for (const std::string& bad : {std::string(), std::string(63, 'a'), std::string(65, 'a'),
                                   std::string(63, 'a') + "g", std::string(63, '0') + " "})
        EXPECT_FALSE(Sha256::ParseHex(bad, parsed)) << bad;
}
