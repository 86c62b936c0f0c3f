/*
 * Checks the Blowfish class against known answers and pins down its rules for keys and buffers.
 * Test data is written as hex text: the helpers turn it into bytes, reverse the bytes of each
 * half, run the cipher in place, reverse them again and return hex for comparison. The tests share
 * only the constant initial tables, and each makes its own cipher objects, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "blowfish/Blowfish.h"
#include "blowfish/BlowfishTables.h"

namespace {

// Takes two digits per byte; a single digit left at the end is dropped, so "F0E" gives just F0.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(const std::vector<uint8_t>& bytes)
{
    // Capital letters, because results are compared as text with vectors written in capitals.
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += DIGITS[b >> 4];
        hex += DIGITS[b & 15];
    }
    return hex;
}

// Published vectors are written most significant byte first; the buffer
// interface reads each 4-byte half least significant byte first.
void SwapHalves(std::vector<uint8_t>& block)
{
    // 0123456789ABCDEF becomes 67452301EFCDAB89, and a second pass restores it, which is why one
    // function serves before and after the cipher.
    for (size_t at = 0; at + 4 <= block.size(); at += 4) {
        std::swap(block[at], block[at + 3]);
        std::swap(block[at + 1], block[at + 2]);
    }
}

// The hex must amount to whole 8-byte blocks. For any other length EncryptBuffer changes nothing
// and the input would come back as the result.
std::string EncryptTextbook(Blowfish& bf, const std::string& plainHex)
{
    std::vector<uint8_t> block = FromHex(plainHex);
    SwapHalves(block);
    bf.EncryptBuffer(block.data(), block.size());
    SwapHalves(block);
    return ToHex(block);
}

std::string DecryptTextbook(Blowfish& bf, const std::string& cipherHex)
{
    std::vector<uint8_t> block = FromHex(cipherHex);
    SwapHalves(block);
    bf.DecryptBuffer(block.data(), block.size());
    SwapHalves(block);
    return ToHex(block);
}

struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

} // namespace

// Checks the first and the last entry of both tables, 18 subkeys and four boxes of 256, so entries
// lost or shifted in between show up at the far end.
TEST(Blowfish, InitialTablesAreTheDigitsOfPi)
{
    EXPECT_EQ(BLOWFISH_INITIAL_P[0], 0x243F6A88u);
    EXPECT_EQ(BLOWFISH_INITIAL_P[1], 0x85A308D3u);
    EXPECT_EQ(BLOWFISH_INITIAL_P[17], 0x8979FB1Bu);
    EXPECT_EQ(BLOWFISH_INITIAL_S[0][0], 0xD1310BA6u);
    EXPECT_EQ(BLOWFISH_INITIAL_S[3][255], 0x3AC372E6u);
}

TEST(Blowfish, PublishedVectorsThroughTheHalfByteOrder)
{
    // Eric Young's 8-byte-key set and the variable-length-key set.
    static const Vector VECTORS[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
        {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210",
         "05044B62FA52D080"},
    };
    for (const Vector& v : VECTORS) {
        SCOPED_TRACE(v.key);
        // Key bytes are used in the order written; only the data blocks need their halves
        // reversed.
        std::vector<uint8_t> key = FromHex(v.key);
        Blowfish bf;
        bf.SetKey(key.data(), key.size());
        EXPECT_EQ(EncryptTextbook(bf, v.plain), v.cipher);
        // Uses the same object without setting the key again, so encrypting must leave the key
        // schedule unchanged.
        EXPECT_EQ(DecryptTextbook(bf, v.cipher), v.plain);
    }
}

TEST(Blowfish, TextKeysAreTheirBytes)
{
    Blowfish bf;
    bf.SetKey("abcdefghijklmnopqrstuvwxyz");
    std::vector<uint8_t> block(8);
    // Copies the eight letters without the terminating zero, which makes exactly one block.
    std::memcpy(block.data(), "BLOWFISH", 8);
    EXPECT_EQ(EncryptTextbook(bf, ToHex(block)), "324ED0FEF413A203");

    bf.SetKey("Who is John Galt?");
    EXPECT_EQ(EncryptTextbook(bf, "FEDCBA9876543210"), "CC91732B8022F684");
}

TEST(Blowfish, BuffersOfWholeBlocksOnly)
{
    Blowfish bf;
    bf.SetKey("key");
    const std::vector<uint8_t> plain = FromHex("000102030405060708090A0B0C0D0E0F1011121314151617");

    // 12 and 23 contain one and two whole blocks, yet the buffer must stay untouched: a size that
    // is not a multiple of 8 is refused as a whole, without handling the leading blocks.
    for (size_t size : {size_t(0), size_t(7), size_t(12), size_t(23)}) {
        std::vector<uint8_t> buffer = plain;
        bf.EncryptBuffer(buffer.data(), size);
        EXPECT_EQ(buffer, plain) << size;
        bf.DecryptBuffer(buffer.data(), size);
        EXPECT_EQ(buffer, plain) << size;
    }

    // ECB: equal blocks encipher equally, and each block round-trips.
    std::vector<uint8_t> buffer = FromHex("41414141414141414141414141414141");
    bf.EncryptBuffer(buffer.data(), buffer.size());
    EXPECT_NE(buffer, FromHex("41414141414141414141414141414141"));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 8, buffer.begin() + 8));
    bf.DecryptBuffer(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, FromHex("41414141414141414141414141414141"));
}

TEST(Blowfish, EmptyKeyKeepsTheInitialTables)
{
    Blowfish fresh;
    Blowfish emptyKey;
    // Setting a real key first shows that an empty key puts the initial tables back and does not
    // merely keep the current ones.
    emptyKey.SetKey("x");
    emptyKey.SetKey("");
    Blowfish nullKey;
    // The cast makes the null pointer a text key; it must act like the empty one.
    nullKey.SetKey(static_cast<const char*>(nullptr));

    const std::string plain = "0011223344556677";
    const std::string expected = EncryptTextbook(fresh, plain);
    EXPECT_NE(expected, plain);
    EXPECT_EQ(EncryptTextbook(emptyKey, plain), expected);
    EXPECT_EQ(EncryptTextbook(nullKey, plain), expected);
    EXPECT_EQ(DecryptTextbook(emptyKey, expected), plain);
}

// Setting a key mixes it into the tables, so starting from those left by "first" would give a
// different result from "second" alone.
TEST(Blowfish, RekeyingStartsFromTheInitialTables)
{
    Blowfish once;
    once.SetKey("second");
    Blowfish twice;
    twice.SetKey("first");
    twice.SetKey("second");
    EXPECT_EQ(EncryptTextbook(twice, "0011223344556677"), EncryptTextbook(once, "0011223344556677"));
}

// The key is XORed into 18 subkeys of 4 bytes, which uses 72 bytes; a shorter key is repeated to
// fill them.
TEST(Blowfish, KeyBytesPastTheSeventySecondHaveNoEffect)
{
    std::string key72(72, 'k');
    // Breaks the uniformity: with 72 equal letters, a key cut off too early and repeated would
    // give the same subkeys, and the cut would go unnoticed.
    key72[0] = 'a';
    Blowfish shortKey;
    shortKey.SetKey(key72.c_str());
    Blowfish longKey;
    longKey.SetKey((key72 + "anything after").c_str());
    Blowfish differentKey;
    // Changes only the last byte that counts, at index 71, to show that the limit is not lower.
    differentKey.SetKey((key72.substr(0, 71) + "z").c_str());

    const std::string plain = "0011223344556677";
    EXPECT_EQ(EncryptTextbook(longKey, plain), EncryptTextbook(shortKey, plain));
    EXPECT_NE(EncryptTextbook(differentKey, plain), EncryptTextbook(shortKey, plain));
}
